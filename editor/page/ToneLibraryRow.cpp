// The tone library row of the editor page: the Load list (1061), the name box (1063) and "Save"
// (1062). Tones are saved to and loaded from the files of the data folder in force.

#include "VelmoraDialog.h"

#include "DataFolder.h"
#include "LiveTones.h"
#include "LoadList.h"
#include "NoCase.h"
#include "SerializeTone.h"
#include "ToneLibrary.h"
#include "UserPrompts.h"
#include "Utf8Path.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int kLoadList = 1061;
constexpr int kSaveButton = 1062;

// The Load list's entry that is no file: choosing it resets the edited tone.
constexpr char kStrReset[] = "*RESET*";
constexpr char kStrNoSaveName[] = "ウィンドウ上部の入力欄でファイル名を指定してください。";
constexpr char kStrOverwrite[] = "上書きしますか？";

// The index of the entry to select again after a rebuild: the one spelled exactly as before, else
// the first that differs only in letter case; -1 when nothing was selected or the name is gone.
int RememberedIndex(const std::vector<std::string>& names, const std::optional<std::string>& remembered)
{
    if (!remembered)
        return -1;
    int nNoCase = -1;
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
    {
        const std::string& strName = names[static_cast<size_t>(i)];
        if (strName == *remembered)
            return i;
        if (nNoCase < 0 && EqualsNoCase(strName, *remembered))
            nNoCase = i;
    }
    return nNoCase;
}

// The file a Load list entry stands for: the entry's name followed by the extension in the letter
// case the folder has it, as the listing matched it. So Lead.VELMORADAT, listed as Lead, is found
// also where file names are case-sensitive, and x.Velmoradat.Velmoradat, listed as x.Velmoradat, is
// not mistaken for x.Velmoradat. The spelling of g_strDatExt wins, then the first other one in byte
// order; with none, g_strDatExt's spelling names the file.
std::filesystem::path ListedFilePath(const std::filesystem::path& folder, const std::string& strName)
{
    const std::filesystem::path exact = ToneFilePath(folder, strName + g_strDatExt);
    if (PathExists(exact))
        return exact;
    std::optional<std::string> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string strFile = Utf8FromPath(it->path().filename());
        if (strFile.size() == strName.size() + g_strDatExt.size() && strFile.starts_with(strName) &&
            EndsWithNoCase(strFile, g_strDatExt) && (!found || strFile < *found))
            found = strFile;
    }
    return found ? ToneFilePath(folder, *found) : exact;
}

// The file a typed name is saved to: the name as typed when it ends with the extension (in any
// letter case), else the file of the list entry of that name.
std::filesystem::path TypedFilePath(const std::filesystem::path& folder, const std::string& strName)
{
    return EndsWithNoCase(strName, g_strDatExt) ? ToneFilePath(folder, strName)
                                                : ListedFilePath(folder, strName);
}

// The file of strName (a list entry when bListed, else a typed name) in the data folder in force.
// Nothing when there is no such file name: no folder is set (the name would land in the file
// system's root), or the name holds a folder separator (the file would land outside the folder,
// where the library never lists it).
std::optional<std::filesystem::path> LibraryFilePath(const QString& strName, bool bListed)
{
    if (g_strDatFolder.empty() || strName.contains(QLatin1Char('/')))
        return std::nullopt;
#ifdef _WIN32
    if (strName.contains(QLatin1Char('\\')))
        return std::nullopt;
#endif
    const std::string strUtf8 = strName.toStdString();
    return bListed ? ListedFilePath(DatFolderPath(), strUtf8) : TypedFilePath(DatFolderPath(), strUtf8);
}

// Reads the file of list entry strName into tone, or writes tone to the file of the typed name
// strName (bStore). On failure shows the message of the tone files over pParent and returns false.
bool TransferToneFile(QWidget* pParent, bool bStore, const QString& strName, CTone& tone)
{
    const std::optional<std::filesystem::path> path = LibraryFilePath(strName, !bStore);
    ToneFileError error;
    if (!path)
        error.m_strMessage = kStrFileCannotOpen;
    else if (SerializeTone(bStore, *path, tone, &error))
        return true;
    ShowMessage(pParent, QString::fromStdString(error.m_strMessage));
    return false;
}
} // namespace

void CVelmoraDialog::ConnectLibraryRow()
{
    connect(m_controls.ItemAs<CLoadList>(kLoadList), &CLoadList::DropDown, this,
            &CVelmoraDialog::OnLoadDropDown);
    // Only the user's choices come as activations; entries selected by the page send nothing.
    connect(m_pLoadList, &QComboBox::activated, this, &CVelmoraDialog::OnLoadSelChange);
    connect(m_controls.Button(kSaveButton), &QAbstractButton::clicked, this, &CVelmoraDialog::OnSave);
}

void CVelmoraDialog::OnLoadDropDown()
{
    m_bFillingLoadList = 1;
    std::optional<std::string> remembered;
    if (m_pLoadList->currentIndex() >= 0)
        remembered = m_pLoadList->currentText().toStdString();

    std::vector<std::string> names = ListToneNames(DatFolderPath());
    names.emplace_back(kStrReset);
    SortToneNames(names);

    m_pLoadList->clear();
    for (const std::string& strName : names)
        m_pLoadList->addItem(QString::fromStdString(strName));
    // The first entry added to an empty list became the selected one; the remembered name decides.
    m_pLoadList->setCurrentIndex(RememberedIndex(names, remembered));
    m_bFillingLoadList = 0;
}

void CVelmoraDialog::OnLoadSelChange()
{
    if (m_bFillingLoadList != 0 || m_pLoadList->currentIndex() < 0)
        return;
    const QString strName = m_pLoadList->currentText();
    if (strName == QLatin1String(kStrReset))
    {
        {
            std::lock_guard<std::mutex> lock(g_toneLock);
            *m_pTone = CTone();
        }
        RefreshControls();
        RequestPreview();
        m_pLoadList->setCurrentIndex(-1);
        return;
    }

    // A failed read leaves the edited tone as it was and the entry selected.
    CTone tone;
    if (!TransferToneFile(this, false, strName, tone))
        return;
    {
        std::lock_guard<std::mutex> lock(g_toneLock);
        *m_pTone = tone;
    }
    RequestPreview();
    RefreshControls();
}

void CVelmoraDialog::OnSave()
{
    const QString strName = m_pSaveName->text();
    if (strName.isEmpty())
    {
        ShowMessage(this, QString::fromUtf8(kStrNoSaveName));
        return;
    }
    const std::optional<std::filesystem::path> path = LibraryFilePath(strName, false);
    if (path && PathExists(*path) && !AskYesNo(this, QString::fromUtf8(kStrOverwrite)))
        return;

    CTone tone;
    {
        std::lock_guard<std::mutex> lock(g_toneLock);
        tone = *m_pTone;
    }
    TransferToneFile(this, true, strName, tone);
}
