/*
 * Builds each library test's editor page in a host window, on its own temporary data folder, with
 * an output device that fails to open. The other helpers act as the user would: they write files
 * into that folder, compose tone files byte by byte, and drive the Load list and the Save button.
 * The preview counter is emptied once the window is active, so every test counts previews from
 * zero. DistinctTone and SameTone give the tests a known tone and an exact comparison.
 */
#include "LibraryFixture.h"

#include "DataFolder.h"
#include "Globals.h"
#include "OfflineDevice.h"
#include "TonePreviewEvent.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QLineEdit>
#include <QTest>

void LibraryTest::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    // The page takes the data folder from this global; TearDown empties it again.
    g_strDatFolder = Folder().toStdString();
    g_nPolyphony = 4;
    SetSampleRate(44100);
    g_nThreads = 1;

    OfflineDeviceOptions options;
    options.bFailOpen = true;
    auto pOutput = std::make_shared<COfflineOutput>(options);
    m_pPage = std::make_unique<CVelmoraDialog>(&m_host, [pOutput]
                                               { return std::make_unique<COfflineDevice>(pOutput); });
    m_pPage->m_pTone = &m_tone;
    m_pPage->move(0, 40);
    // The filter counts preview events delivered to the page; TakePreviews reads that count and
    // resets it.
    m_pPage->installEventFilter(&m_previews);
    m_pPage->Create(&m_host);
    // The host is 40 pixels taller than the page, which sits 40 pixels down.
    m_host.resize(m_pPage->width(), m_pPage->height() + 40);
    m_host.show();
    m_host.activateWindow();
    // Keyboard input and clicks reach the page only once its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_host));
    // Drops the previews posted while the page was being created.
    TakePreviews();
}

void LibraryTest::TearDown()
{
    m_pPage->OnCancel();
    m_pPage.reset();
    g_strDatFolder.clear();
}

void LibraryTest::WriteFile(const QString& strFile, const QByteArray& bytes) const
{
    QFile file(PathOf(strFile));
    // A failed assertion here ends only this helper, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << strFile.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray LibraryTest::ReadFile(const QString& strFile) const
{
    QFile file(PathOf(strFile));
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void LibraryTest::WriteToneFile(const QString& strFile, const CTone& tone) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    out << quint8(3) << qint32(tone.m_nAlgorithm) << qint32(tone.m_nOctave) << tone.m_dPitch << tone.m_dVolume
        << tone.m_dPan;
    for (const ToneOperator& op : tone.m_op)
        out << qint32(op.m_nWave) << op.m_dFreq << op.m_dLevel << op.m_dPhase << op.m_dDuty;
    for (const EnvParams& env : {tone.m_ampEnv, tone.m_modEnv})
        out << env.m_dAttack << env.m_dDecay << env.m_dSustain << env.m_dRelease;
    out << tone.m_dMod1Lv << tone.m_dMod2Lv;
    // 1 version byte, 8 bytes for two ints, 24 bytes for three doubles, 36 bytes per operator, 64
    // bytes for both envelopes and 16 for the two levels: with four operators, 1+8+24+144+64+16 =
    // 257.
    ASSERT_EQ(bytes.size(), 257);
    WriteFile(strFile, bytes);
}

QStringList LibraryTest::OpenList()
{
    LoadList()->showPopup();
    // Opening the popup makes the page rebuild the list; this lets that rebuild run.
    QCoreApplication::processEvents();
    LoadList()->hidePopup();
    return Entries();
}

QStringList LibraryTest::Entries() const
{
    QStringList entries;
    for (int i = 0; i < LoadList()->count(); ++i)
        entries << LoadList()->itemText(i);
    return entries;
}

std::optional<QString> LibraryTest::Selected() const
{
    if (LoadList()->currentIndex() < 0)
        return std::nullopt;
    return LoadList()->currentText();
}

void LibraryTest::Choose(const QString& strName, const std::function<void()>& afterOpening)
{
    LoadList()->showPopup();
    QCoreApplication::processEvents();
    if (afterOpening)
        afterOpening();
    // Exact and case-sensitive, so "Lead" never matches "lead" and "*reset*" never matches
    // "*RESET*".
    const int nIndex = LoadList()->findText(strName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(nIndex, 0) << "no entry " << strName.toStdString();
    QAbstractItemView* pView = LoadList()->view();
    const QRect rect = pView->visualRect(pView->model()->index(nIndex, 0));
    // Clicks the centre of the entry in the open popup, so the choice takes the same activation
    // path as a user's click.
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, rect.center());
    QCoreApplication::processEvents();
}

int LibraryTest::TakePreviews()
{
    // Delivers only the page's pending preview events, now, so that the filter counts them.
    QCoreApplication::sendPostedEvents(m_pPage.get(), WM_TONE_PREVIEW);
    const int nCount = m_previews.m_nCount;
    m_previews.m_nCount = 0;
    return nCount;
}

void LibraryTest::SaveAs(const QString& strName)
{
    NameBox()->setText(strName);
    QTest::mouseClick(m_pPage->Controls().Button(1062), Qt::LeftButton);
}

void PrintTo(const QString& str, std::ostream* pOut)
{
    *pOut << '"' << str.toStdString() << '"';
}

CTone DistinctTone()
{
    CTone tone;
    tone.m_nAlgorithm = 2;
    tone.m_nOctave = 4;
    tone.m_dPitch = 37.0;
    tone.m_dVolume = 0.5;
    tone.m_dPan = -0.25;
    for (int i = 0; i < kOperatorCount; ++i)
    {
        ToneOperator& op = tone.m_op[i];
        op.m_nWave = i + 1;
        // For example, operator 2 gets frequency 3, level 25, phase 0.5 and duty 0.375.
        op.m_dFreq = i == 0 ? 1.0 : 1.0 + i;
        op.m_dLevel = i == 0 ? 1.0 : 12.5 * i;
        op.m_dPhase = 0.25 * i;
        op.m_dDuty = 0.125 * (i + 1);
    }
    tone.m_ampEnv = {0.5, 0.25, 0.75, 0.125};
    tone.m_modEnv = {0.375, 0.625, 0.5, 0.875};
    tone.m_dMod1Lv = 0.5;
    tone.m_dMod2Lv = -0.25;
    return tone;
}

bool SameTone(const CTone& a, const CTone& b)
{
    auto sameEnv = [](const EnvParams& x, const EnvParams& y)
    {
        return x.m_dAttack == y.m_dAttack && x.m_dDecay == y.m_dDecay && x.m_dSustain == y.m_dSustain &&
               x.m_dRelease == y.m_dRelease;
    };
    for (int i = 0; i < kOperatorCount; ++i)
    {
        const ToneOperator& x = a.m_op[i];
        const ToneOperator& y = b.m_op[i];
        if (x.m_nWave != y.m_nWave || x.m_dFreq != y.m_dFreq || x.m_dLevel != y.m_dLevel ||
            x.m_dPhase != y.m_dPhase || x.m_dDuty != y.m_dDuty)
            return false;
    }
    // Compares with ==, which holds only because DistinctTone uses exact binary fractions.
    return a.m_nAlgorithm == b.m_nAlgorithm && a.m_nOctave == b.m_nOctave && a.m_dPitch == b.m_dPitch &&
           a.m_dVolume == b.m_dVolume && a.m_dPan == b.m_dPan && sameEnv(a.m_ampEnv, b.m_ampEnv) &&
           sameEnv(a.m_modEnv, b.m_modEnv) && a.m_dMod1Lv == b.m_dMod1Lv && a.m_dMod2Lv == b.m_dMod2Lv;
}
