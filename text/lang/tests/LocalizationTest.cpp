/*
 * Checks what a load does beyond replacing texts: it sets the code page and the process locale,
 * refuses files that hold no language and leaves a log line about them. The last test covers
 * writing the English file. All of them work on Localization::instance() with the application's
 * own sections, so the effects of one load are still there at the next within a test, and several
 * tests rely on that. The fixture's TearDown clears them before the next test.
 */
#include "text/lang/Localization.h"

#include "core/util/CodePageText.h"
#include "testing/FileSizeLimit.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "text/lang/tests/LanguageTestSupport.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/LocalizationTexts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using LocalizationTest = text_testing::ApplicationTextsTest;

// Leading blanks and a plus sign are accepted, and the number ends at the first other character,
// so "  1251 cyrillic" gives 1251. Zero, a word or an empty text gives 1252.
TEST_F(LocalizationTest, CodePageFromTheLanguageFile)
{
    struct Case {
        std::wstring_view text;
        uint32_t codePage;
    };
    for (const Case& c : std::initializer_list<Case>{
             {L"1250", 1250},
             {L"  1251 cyrillic", 1251},
             {L"+65001", 65001},
             {L"0", 1252},
             {L"none", 1252},
             {L"", 1252},
         }) {
        load(std::wstring(L"[Localization]\nCodePageNum=") + std::wstring(c.text) + L"\n");
        EXPECT_EQ(languageCodePage(), c.codePage) << std::string(c.text.begin(), c.text.end());
    }
}

// The first load sets 1250 so that the second has something to undo; without it the default would
// prove nothing.
TEST_F(LocalizationTest, FileWithoutLocalizationSectionGivesTheDefaultCodePage)
{
    load(L"[Localization]\nCodePageNum=1250\n");
    load(L"[Common]\nYes=ano\n");
    EXPECT_EQ(languageCodePage(), 1252u);
}

// Unlike a file without the section, a missing file leaves the code page in force alone. The text
// CodePageNum is back at "1252" while languageCodePage() still gives 1250, so the two may differ
// after a failed load.
TEST_F(LocalizationTest, MissingFileRestoresEnglishButKeepsCodePageAndLocale)
{
    load(L"[Localization]\nLocale=C.UTF-8\nCodePageNum=1250\n\n[Common]\nYes=ano\n");
    // Copied into a string, because a later setlocale call may overwrite the buffer the pointer
    // refers to.
    std::string locale = std::setlocale(LC_CTYPE, nullptr);

    Localization::instance().load(dir / "missing.txt");

    EXPECT_EQ(CommonTexts.Yes.str(), L"yes");
    EXPECT_EQ(LocalizationTexts.CodePageNum.str(), L"1252");
    EXPECT_EQ(languageCodePage(), 1250u);
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), locale);
}

// An empty file or a folder in the file's place is no language: English stays, and the log says why.
TEST_F(LocalizationTest, EmptyFileOrFolderIsRefusedWithALogLine)
{
    const std::filesystem::path empty = dir / "empty.txt";
    const std::filesystem::path folder = dir / "folder.txt";
    testing_support::writeBytes(empty, {});
    std::filesystem::create_directory(folder);
    for (const auto& [file, why] : { std::pair { empty, "empty" }, std::pair { folder, "a folder, not a file" } }) {
        // Sets a translation first, so that "yes" below shows that the refused load went back to
        // English.
        load(L"[Common]\nYes=ano\n");
        testing_support::LogCapture log;
        Localization::instance().load(file);
        EXPECT_EQ(CommonTexts.Yes.str(), L"yes");
        EXPECT_TRUE(log.contains("language file " + file.string() + " not read: " + why)) << log.text();
    }
}

// With another LC_NUMERIC the C library could write and expect a decimal comma, so only the other
// categories may follow the file. This also holds for a locale name the system does not know.
TEST_F(LocalizationTest, NumbersStayInTheCLocale)
{
    load(L"[Localization]\nLocale=C.UTF-8\n");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    load(L"[Localization]\nLocale=No Such Language\n");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

// The English file replaces an earlier one whole or not at all: a disc that fills up midway
// leaves the earlier file as it was and no part of the new one.
TEST_F(LocalizationTest, EnglishFileThatCannotBeWrittenWholeLeavesTheEarlierOne)
{
    const auto path = dir / "eng.txt";
    const std::vector<unsigned char> earlier { 0xFF, 0xFE, '[', 0, ']', 0 };
    testing_support::writeBytes(path, earlier);
    {
        // The English file is larger than 1000 bytes, as the last check confirms, so the write
        // fails partway. The limit ends with this block, before the second write.
        testing_support::FileSizeLimit full(1000);
        EXPECT_FALSE(Localization::instance().writeEnglishFile(path));
    }
    EXPECT_EQ(testing_support::readBytes(path), earlier);
    // The one entry is eng.txt itself; a second would be a partly written file left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing left beside it";

    ASSERT_TRUE(Localization::instance().writeEnglishFile(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}
