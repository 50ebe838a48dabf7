#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/paths/PathTable.h"
#include "core/project/ProjectAnalyser.h"
#include "core/stream/InterfaceError.h"
#include "module/analyser/page/tests/AnalyserScenarioSupport.h"
#include "platform/FsPath.h"
#include "testing/FileSizeLimit.h"
#include "testing/ReadOnlyFolder.h"
#include "testing/TempDir.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CSelectDialog.h"

using namespace analyser_testing;
using guitest::pressKey;
using guitest::processEvents;

namespace {

// The main and detail texts of a message box.
using Message = std::pair<std::wstring, std::wstring>;

// Answers a message box with Yes (a box with OK alone takes it as OK), noting its texts.
std::function<void(QWidget&)> noteAndAnswerYes(std::vector<Message>& messages)
{
    return [&messages](QWidget& open) {
        if (auto* box = dynamic_cast<CMsgDlg*>(&open)) {
            messages.emplace_back(box->mainText(), box->detailText());
            box->endIfRunning(static_cast<int>(answer::Yes));
        }
    };
}

} // namespace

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

// An item added to the tree that the disc does not take is told with the write error at once; the
// list shows the item, and the tree on the disc stays whole as it was.
TEST(AnalyserTreeSave, AnAddedItemTheDiscDoesNotTakeShowsTheWriteError)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewLevel1, { typeText(L"Line") }));
    pressKey(vk::Return);
    const std::filesystem::path tree = s.dataFolder() / "Orvanalyser" / "Line" / "script";
    const std::vector<unsigned char> before = testing_support::readBytes(tree);

    std::vector<Message> messages;
    {
        const testing_support::FileSizeLimit full(16);
        ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(L"Motor"), noteAndAnswerYes(messages) }));
    }
    EXPECT_EQ(messages, std::vector<Message> { Message(L"Writting error", L"") });
    ASSERT_NE(page->list(), nullptr);
    ASSERT_EQ(page->list()->count(), 1);
    EXPECT_EQ(page->list()->item(0).label, L"Motor");
    EXPECT_EQ(testing_support::readBytes(tree), before);
}

// Clear Data on a point whose data folder the disc will not change shows the write error, and the
// point keeps its results.
TEST(AnalyserTreeSave, ClearingDataTheDiscKeepsShowsTheWriteError)
{
    AnalyserScenario s;
    ASSERT_TRUE(s.makeRouteWithSpectrum(L"Round"));
    ScreenModulAnalyser* page = s.page();
    ASSERT_NE(page->list(), nullptr);
    ASSERT_EQ(page->list()->count(), 1);

    // A result of S, as a store leaves it.
    const std::wstring root = page->mode().localFolder(k6200::PathTable::current().dataFolder);
    k6200::ProjectAnalyser onDisc;
    ASSERT_EQ(onDisc.open(root, L"Round"), 0);
    const k6200::TreeNode* measurement = onDisc.nodes.back().get();
    ASSERT_EQ(measurement->nameText(), "S");
    const std::filesystem::path data = platform::fsPath(root) / "Round" / "data";
    const std::filesystem::path result = data / ("Data_0000" + std::to_string(measurement->id) + ".bin");
    std::filesystem::create_directories(data);
    testing_support::writeBytes(result, { 1 });

    std::vector<Message> messages;
    {
        const testing_support::ReadOnlyFolder readOnly(data);
        ASSERT_TRUE(s.choose(
            vk::F5, MenuProjectTexts.ClearData, { noteAndAnswerYes(messages), noteAndAnswerYes(messages) }));
    }
    ASSERT_EQ(messages.size(), 2u) << "the question, then the error";
    EXPECT_EQ(messages[1], Message(L"Cannot clear item", interfaceErrorText(InterfaceError::Write)));
    EXPECT_TRUE(std::filesystem::exists(result));
}
