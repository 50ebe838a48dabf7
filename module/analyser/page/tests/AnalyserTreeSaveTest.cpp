#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "module/analyser/page/tests/AnalyserScenarioSupport.h"
#include "testing/FileSizeLimit.h"
#include "testing/TempDir.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CSelectDialog.h"

using namespace analyser_testing;
using guitest::pressKey;
using guitest::processEvents;

// A project whose tree finds no room on the disc when it is closed says so with the write error
// instead of closing as saved, and keeps the tree it had on the disc.
TEST(AnalyserTreeSave, ATreeWithoutRoomOnClosingIsReported)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewLevel1, { typeText(L"Line") }));
    pressKey(vk::Return);
    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(L"Motor") }));
    const std::filesystem::path tree = s.dataFolder() / "Orvanalyser" / "Line" / "script";
    const std::vector<unsigned char> before = testing_support::readBytes(tree);

    std::vector<std::wstring> messages;
    {
        const guitest::DialogAnswerer answerer = guitest::answerMessages(messages);
        const testing_support::FileSizeLimit full(16);
        pressKey(vk::Escape);
        processEvents();
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), L"Writting error");
    ASSERT_NE(page->list(), nullptr);
    EXPECT_EQ(page->list()->id(), ScreenModulAnalyser::ProjectList) << "closed all the same";
    EXPECT_EQ(testing_support::readBytes(tree), before) << "the tree on the disc as it was";
}
