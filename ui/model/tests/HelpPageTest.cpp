/*
 * Checks the search for help.htm, which tries the folder of the language, then eng, then the last
 * folder by name. One help folder is filled step by step from the last resort to the first choice,
 * so each added page must win over the one found before.
 */
#include "ui/model/HelpPage.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/TempDir.h"

namespace {

void writePage(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "help.htm") << "<html></html>";
}

} // namespace

TEST(HelpPage, TheLanguagePageElseEnglishElseTheLastFolderElseNone)
{
    testing_support::TempDir dir;
    const std::filesystem::path help = dir.path() / "Help";
    EXPECT_FALSE(findHelpPage(help, L"CZE")) << "no help folder";
    std::filesystem::create_directories(help / "aaa");
    std::filesystem::create_directories(help / "zzz");
    EXPECT_FALSE(findHelpPage(help, L"CZE")) << "folders without pages";
    writePage(help / "ger");
    writePage(help / "aaa");
    EXPECT_FALSE(findHelpPage(help, L"CZE")) << "the last folder has no page";
    // Now ger is the last folder and wins over aaa, which has a page too.
    std::filesystem::remove(help / "zzz");
    EXPECT_EQ(findHelpPage(help, L"CZE"), help / "ger" / "help.htm");
    writePage(help / "eng");
    EXPECT_EQ(findHelpPage(help, L"CZE"), help / "eng" / "help.htm");
    writePage(help / "CZE");
    EXPECT_EQ(findHelpPage(help, L"CZE"), help / "CZE" / "help.htm");
}
