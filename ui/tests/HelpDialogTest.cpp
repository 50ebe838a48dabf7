/*
 * Runs the help viewer on small pages written into the test's help folder and checks which page is
 * shown after each key. showHelp blocks until the viewer closes, so the keys are queued beforehand
 * and the pages seen are collected for comparison afterwards. A second test leaves the folder
 * without pages and expects a message instead.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "platform/FsPath.h"
#include "testing/GuiTestSupport.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/HtmlDlg.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/VirtualKeys.h"

using namespace guitest;

namespace {

class HelpDialogTest : public ::testing::Test {
protected:
    // Runs after the fixture member is built, so it has the last word on the language. No test
    // writes Czech pages, which forces the fallback.
    HelpDialogTest() { GlobalSettings::live().language = L"CZE"; }

    static std::filesystem::path helpFolder() { return platform::fsPath(k6200::PathTable::current().helpFolder); }
    static void writeFile(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Keeps only the file name of the page shown; the folder it came from is not compared.
    static std::string fileOf(const SimpleBrowser& browser)
    {
        return std::filesystem::path(browser.source().toLocalFile().toStdString()).filename().string();
    }

    MainWindowFixture fixture;
};

} // namespace

TEST_F(HelpDialogTest, MissingLanguagePageFallsBackToEnglishAndLinksStayOnTheInstrument)
{
    writeFile(helpFolder() / "eng" / "help.htm",
        "<html><body><h1>Help</h1><p><a href=\"measuring.htm\">Measuring</a></p>"
        "<p><a href=\"http://example.com/manual\">Manual on the web</a></p></body></html>");
    writeFile(helpFolder() / "eng" / "measuring.htm", "<html><body><h1>Measuring</h1></body></html>");
    std::vector<std::string> seen;
    // A count that cannot occur, so a run in which the keys never got their turn fails.
    int refused = -1;
    whenLoopRuns([&] {
        auto& help = dynamic_cast<HtmlDlg&>(*keyrouting::modalDialog());
        SimpleBrowser& browser = help.browser();
        seen.push_back(fileOf(browser));
        pressKey(vk::Tab);
        pressKey(vk::Return);
        seen.push_back(fileOf(browser));
        // F10 goes back to the page before, here help.htm.
        pressKey(vk::F10);
        seen.push_back(fileOf(browser));
        // After going back the links are counted from the start again, so two Tabs reach the
        // second one, the web address.
        pressKey(vk::Tab);
        pressKey(vk::Tab);
        pressKey(vk::Return);
        // The refused link leaves help.htm in place, hence its second entry in a row.
        seen.push_back(fileOf(browser));
        // Read before the direct call below, so that the 1 expected counts the link alone.
        refused = browser.refusedCount();
        EXPECT_FALSE(browser.navigate(QUrl(QStringLiteral("https://example.com/"))));
        pressKey(vk::F3);
        pressKey(vk::Escape); // nothing else ends the run
    });
    EXPECT_TRUE(showHelp());
    EXPECT_EQ(seen, (std::vector<std::string> { "help.htm", "measuring.htm", "help.htm", "help.htm" }));
    EXPECT_EQ(refused, 1);
}

TEST_F(HelpDialogTest, WithoutAnyPageHelpSaysSo)
{
    // A language folder without pages, and not the one chosen, must not count as help.
    std::filesystem::create_directories(helpFolder() / "ger");
    std::wstring said;
    DialogAnswerer answer([&said](QWidget& open) {
        if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            said = message->mainText();
            pressKey(vk::Return);
        }
    });
    // No viewer opens in this case; the result is false once the message has been closed.
    EXPECT_FALSE(showHelp());
    EXPECT_EQ(said, L"No help pages are installed");
}
