// The tone library's file operations on the data folder: listing, names, existence and the
// clean-up after a delete request.

#include "ToneLibrary.h"
#include "DataFolder.h"
#include "DeleteToneFiles.h"
#include "NoCase.h"
#include "SerializeTone.h"
#include "TempFolder.h"
#include "Utf8Path.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The fixture gives each test a fresh temporary folder as the tone folder. MakeFile writes the
// single byte 0x03; what a file holds does not matter to the listing and deletion tests.
class ToneLibraryTest : public testing::Test
{
protected:
    void MakeFile(const std::string& strName) { WriteAllBytes(m_folder.Path() / strName, {0x03}); }

    // Names are sorted bytewise so the comparison does not depend on the order ListToneNames
    // returns them in.
    std::vector<std::string> SortedNames() const
    {
        std::vector<std::string> names = ListToneNames(m_folder.Path());
        std::sort(names.begin(), names.end());
        return names;
    }

    CTempFolder m_folder;
};

TEST(DataFolder, ExtensionIsVelmoradatAndFolderStartsEmpty)
{
    EXPECT_EQ(g_strDatExt, ".Velmoradat");
    // An empty data folder string is the starting state; UsesTheDataFolderInForce puts it back
    // after changing it.
    EXPECT_EQ(g_strDatFolder, "");
}

TEST_F(ToneLibraryTest, ListsFilesAndFoldersEndingWithTheExtensionInAnyCase)
{
    MakeFile("bass.Velmoradat");
    MakeFile("Lead.VELMORADAT");
    MakeFile("x.Velmoradatx");
    MakeFile("notes.txt");
    MakeFile("Velmoradat");
    MakeFile(".Velmoradat");
    std::filesystem::create_directory(m_folder.Path() / "y.Velmoradat");
    std::filesystem::create_directory(m_folder.Path() / "plain");
    // The extension is cut off and the rest is kept in its own case, so ".Velmoradat" lists as ""
    // and the folder "y.Velmoradat" as "y". "Velmoradat" has no dot before the letters and is left
    // out, like "x.Velmoradatx". Bytewise order puts "Lead" before "bass".
    EXPECT_EQ(SortedNames(), (std::vector<std::string>{"", "Lead", "bass", "y"}));
}

TEST_F(ToneLibraryTest, AnEmptyOrMissingFolderListsNothing)
{
    EXPECT_TRUE(ListToneNames(m_folder.Path()).empty());
    // A missing folder and a path naming a plain file both give an empty list rather than an
    // error.
    EXPECT_TRUE(ListToneNames(m_folder.Path() / "gone").empty());
    MakeFile("file");
    EXPECT_TRUE(ListToneNames(m_folder.Path() / "file").empty());
}

TEST_F(ToneLibraryTest, UsesTheDataFolderInForce)
{
    MakeFile("organ.Velmoradat");
    // g_strDatFolder is global. It is set to the fixture folder in UTF-8 and cleared at the end,
    // and since EXPECT failures do not stop the test, the clear still runs.
    g_strDatFolder = Utf8FromPath(m_folder.Path());
    EXPECT_EQ(DatFolderPath(), m_folder.Path());
    EXPECT_EQ(ListToneNames(DatFolderPath()), std::vector<std::string>{"organ"});
    g_strDatFolder.clear();
}

TEST_F(ToneLibraryTest, ASavedNameComesBackInTheListAndLoads)
{
    const std::string strName = "ピアノ \\ 1"; // UTF-8; a backslash is an ordinary character here
    CTone tone;
    tone.m_nAlgorithm = 4;
    ASSERT_TRUE(SerializeTone(true, *ToneFilePath(m_folder.Path(), strName), tone));
    // The listing must give the name back exactly as saved, space and all, without the extension
    // that ToneFilePath added.
    EXPECT_EQ(ListToneNames(m_folder.Path()), std::vector<std::string>{strName});

    CTone loaded;
    ASSERT_TRUE(SerializeTone(false, *ToneFilePath(m_folder.Path(), strName), loaded));
    EXPECT_EQ(loaded.m_nAlgorithm, 4);
}

TEST(ToneNames, SortIgnoresLetterCaseWithResetAmongThem)
{
    std::vector<std::string> names = {"piano", "Lead", "*RESET*", "bass", "Bass", "10", "organ", "LEAD2", ""};
    // Letters compare without case. "Bass" and "bass" tie and come out upper-case first, and
    // "*RESET*" sorts by its '*' (0x2A) ahead of the digit '1' (0x31).
    SortToneNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"", "*RESET*", "10", "Bass", "bass", "Lead", "LEAD2", "organ",
                                               "piano"}));
}

TEST(ToneNames, CaseInsensitiveComparisonsTouchOnlyAsciiLetters)
{
    EXPECT_TRUE(EqualsNoCase("Lead", "lEAD"));
    EXPECT_FALSE(EqualsNoCase("Lead", "Lead "));
    EXPECT_FALSE(EqualsNoCase("[", "{")); // 0x5B and 0x7B differ by the case bit but are not letters
    EXPECT_TRUE(EndsWithNoCase("a.VELMORADAT", ".Velmoradat"));
    EXPECT_FALSE(EndsWithNoCase("Velmoradat", ".Velmoradat"));
    EXPECT_FALSE(LessNoCase("bass", "Bass") && LessNoCase("Bass", "bass"));
    // '_' is 0x5F and 'a' is 0x61, so this holds only when letters are folded to lower case;
    // folded to upper case, 'A' (0x41) would come first.
    EXPECT_TRUE(LessNoCase("_x", "a"));
}

struct FileNameCase
{
    const char* m_szTyped;
    const char* m_szFile;
};

class ToneFileNameTest : public testing::TestWithParam<FileNameCase>
{
};

TEST_P(ToneFileNameTest, AppendsTheExtensionUnlessTyped)
{
    // The extension is appended unless the name already ends with it in any case. Spaces are kept,
    // an empty name becomes just the extension, and "Velmoradat" without a dot still gets the
    // extension added.
    EXPECT_EQ(ToneFileName(GetParam().m_szTyped), GetParam().m_szFile);
}

INSTANTIATE_TEST_SUITE_P(Names, ToneFileNameTest,
                         testing::Values(FileNameCase{"piano", "piano.Velmoradat"},
                                         FileNameCase{"piano.velmoradat", "piano.velmoradat"},
                                         FileNameCase{"PIANO.VELMORADAT", "PIANO.VELMORADAT"},
                                         FileNameCase{"piano.Velmoradatx", "piano.Velmoradatx.Velmoradat"},
                                         FileNameCase{"Velmoradat", "Velmoradat.Velmoradat"},
                                         FileNameCase{" piano ", " piano .Velmoradat"},
                                         FileNameCase{"", ".Velmoradat"},
                                         FileNameCase{".Velmoradat", ".Velmoradat"},
                                         FileNameCase{"ピアノ", "ピアノ.Velmoradat"}),
                         [](const testing::TestParamInfo<FileNameCase>& paramInfo)
                         { return "Case" + std::to_string(paramInfo.index); });

TEST(ToneFilePath, IsTheFolderASeparatorAndTheFileName)
{
    const std::filesystem::path folder = std::filesystem::path("data") / "Velmora";
    EXPECT_EQ(*ToneFilePath(folder, "piano"), folder / "piano.Velmoradat");
    EXPECT_EQ(*ToneFilePath(folder, "piano.velmoradat"), folder / "piano.velmoradat");
}

// Names that would reach a file outside the folder, or in a folder below it, name no file at all.
TEST(ToneFilePath, ANameWithASeparatorOrNoFolderNamesNoFile)
{
    const std::filesystem::path folder = std::filesystem::path("data") / "Velmora";
    for (const char* szName : {"../x", "/etc/x", "sub/x", "..//x.Velmoradat", "x/", "/"})
    {
        EXPECT_FALSE(ToneFilePath(folder, szName)) << szName;
        EXPECT_FALSE(ListedToneFilePath(folder, szName)) << szName;
        EXPECT_FALSE(TypedToneFilePath(folder, szName)) << szName;
    }
    // An empty folder path means no data folder is set, and it yields no path either.
    EXPECT_FALSE(ToneFilePath({}, "piano")) << "no folder set";
    EXPECT_FALSE(TypedToneFilePath({}, "piano"));
    // Dots alone stay a file name in the folder once the extension is on them.
    EXPECT_EQ(ToneFilePath(folder, ".."), folder / "...Velmoradat");
#ifndef _WIN32
    // Outside Windows a backslash is an ordinary character, so this is a file name inside the
    // folder. On Windows it is a separator and the name is refused.
    EXPECT_EQ(ToneFilePath(folder, "..\\x"), folder / "..\\x.Velmoradat");
#else
    EXPECT_FALSE(ToneFilePath(folder, "..\\x"));
#endif
}

// Which file a listed entry or a typed name stands for, given the files in the folder.
struct NameRuleCase
{
    const char* m_szName;
    std::vector<std::string> m_files; // in the folder beforehand
    const char* m_szEntry;            // the Load list entry or the typed name
    bool m_bTyped;
    const char* m_szFile; // the file it stands for
};

// Typed names: an exact match wins; otherwise a file differing only in extension case is found;
// otherwise the name as typed, with the extension added if missing, names a new file. The part
// before the extension is matched with case. Listed entries are names with the extension cut off,
// so "x.Velmoradat" stands for "x.Velmoradat.Velmoradat". The usual spelling is preferred, and a
// gone file falls back to the name plus the usual extension.
const NameRuleCase kNameRuleCases[] = {
    {"PlainNameNewFile", {}, "piano", true, "piano.Velmoradat"},
    {"TypedExtensionNewFileAsTyped", {}, "piano.velmoradat", true, "piano.velmoradat"},
    {"TypedExtensionFindsTheFileInOtherCase",
     {"piano.Velmoradat"},
     "piano.velmoradat",
     true,
     "piano.Velmoradat"},
    {"TypedUpperExtensionFindsIt", {"piano.Velmoradat"}, "piano.VELMORADAT", true, "piano.Velmoradat"},
    {"TypedExactSpellingWins",
     {"piano.Velmoradat", "piano.velmoradat"},
     "piano.velmoradat",
     true,
     "piano.velmoradat"},
    {"TypedPlainNameFindsAnOddExtension", {"Lead.VELMORADAT"}, "Lead", true, "Lead.VELMORADAT"},
    {"NameCaseStillMatters", {"piano.Velmoradat"}, "Piano.velmoradat", true, "Piano.velmoradat"},
    {"ListedOddExtension", {"Lead.VELMORADAT"}, "Lead", false, "Lead.VELMORADAT"},
    {"ListedPrefersTheUsualSpelling", {"a.VELMORADAT", "a.Velmoradat"}, "a", false, "a.Velmoradat"},
    {"ListedNameEndingWithTheExtension",
     {"x.Velmoradat", "x.Velmoradat.Velmoradat"},
     "x.Velmoradat",
     false,
     "x.Velmoradat.Velmoradat"},
    {"ListedGoneFile", {}, "gone", false, "gone.Velmoradat"},
};

class NameRuleTest : public ToneLibraryTest, public testing::WithParamInterface<NameRuleCase>
{
};

TEST_P(NameRuleTest, NamesTheFileOfTheLibrary)
{
    const NameRuleCase& c = GetParam();
    for (const std::string& strFile : c.m_files)
        MakeFile(strFile);
    // m_bTyped picks which function resolves the entry. Either way a path must come back, and it
    // must lie directly in the folder.
    const std::optional<std::filesystem::path> path = c.m_bTyped
                                                          ? TypedToneFilePath(m_folder.Path(), c.m_szEntry)
                                                          : ListedToneFilePath(m_folder.Path(), c.m_szEntry);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, m_folder.Path() / c.m_szFile);
}

INSTANTIATE_TEST_SUITE_P(Names, NameRuleTest, testing::ValuesIn(kNameRuleCases),
                         [](const testing::TestParamInfo<NameRuleCase>& caseInfo)
                         { return std::string(caseInfo.param.m_szName); });

TEST_F(ToneLibraryTest, ExistenceCoversFilesFoldersAndLinks)
{
    MakeFile("a.Velmoradat");
    std::filesystem::create_directory(m_folder.Path() / "d.Velmoradat");
    std::filesystem::create_symlink(m_folder.Path() / "nowhere", m_folder.Path() / "l.Velmoradat");
    EXPECT_TRUE(PathExists(m_folder.Path() / "a.Velmoradat"));
    EXPECT_TRUE(PathExists(m_folder.Path() / "d.Velmoradat"));
    // A link whose target is missing still counts as existing, so the check looks at the entry
    // itself.
    EXPECT_TRUE(PathExists(m_folder.Path() / "l.Velmoradat"));
    EXPECT_FALSE(PathExists(m_folder.Path() / "b.Velmoradat"));
    // A missing parent folder gives false rather than an error.
    EXPECT_FALSE(PathExists(m_folder.Path() / "gone" / "b.Velmoradat"));
}

TEST_F(ToneLibraryTest, CleanUpDeletesOnlyToneFilesAndKeepsAFolderThatIsNotEmpty)
{
    MakeFile("a.Velmoradat");
    MakeFile("B.VELMORADAT");
    MakeFile("notes.txt");
    MakeFile("x.Velmoradatx");
    // The extension match ignores case, so B.VELMORADAT goes, but it must be a true ending, so
    // x.Velmoradatx stays. The files left over keep the folder from being removed.
    DeleteToneFiles(m_folder.Path());
    EXPECT_EQ(FolderEntries(m_folder.Path()), (std::vector<std::string>{"notes.txt", "x.Velmoradatx"}));
}

TEST_F(ToneLibraryTest, CleanUpRemovesAFolderThatHeldOnlyToneFiles)
{
    const std::filesystem::path folder = m_folder.Path() / "Velmora";
    std::filesystem::create_directory(folder);
    for (const char* szName : {"a.Velmoradat", "B.VELMORADAT", ".Velmoradat"})
        WriteAllBytes(folder / szName, {0x03});
    // The folder holds only tone files, one of them named by the extension alone. Once they are
    // deleted, the empty folder itself is removed, but its parent is not.
    DeleteToneFiles(folder);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path()));
}

TEST_F(ToneLibraryTest, CleanUpLeavesSubFoldersEvenWithTheExtension)
{
    const std::filesystem::path sub = m_folder.Path() / "y.Velmoradat";
    std::filesystem::create_directory(sub);
    MakeFile("a.Velmoradat");
    // A folder named with the extension is not deleted. Because it remains, the outer folder is
    // not empty and stays.
    DeleteToneFiles(m_folder.Path());
    EXPECT_EQ(FolderEntries(m_folder.Path()), std::vector<std::string>{"y.Velmoradat"});
}

TEST_F(ToneLibraryTest, CleanUpOfAMissingFolderOrAFileDoesNothing)
{
    // Neither a missing path nor a path naming a plain file throws or deletes anything; the file
    // "data" is left in place.
    DeleteToneFiles(m_folder.Path() / "gone");
    MakeFile("data");
    DeleteToneFiles(m_folder.Path() / "data");
    EXPECT_EQ(FolderEntries(m_folder.Path()), std::vector<std::string>{"data"});
}
} // namespace
