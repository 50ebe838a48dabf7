#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/notices/NoticesReader.h"
#include "core/project/ProjectAnalyser.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/page/tests/AnalyserScenarioSupport.h"
#include "platform/FsPath.h"
#include "testing/SourceDir.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "ui/dialogs/MyDialogNotes.h"
#include "ui/dialogs/MyDialogNotices.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CSelectDialog.h"

using namespace analyser_testing;
using guitest::pressKey;
using guitest::processEvents;

namespace {

// In the notes dialog: Add, the note typed in the notices dialog, then OK. The keys run from a
// timer of their own so that the answerer is free for the notices dialog that Add opens.
std::vector<std::function<void(QWidget&)>> addNote(std::wstring text)
{
    return {
        [](QWidget& dialog) {
            ASSERT_NE(dynamic_cast<MyDialogNotes*>(&dialog), nullptr) << "not the notes dialog";
            QTimer::singleShot(0, [] {
                pressKey(vk::F5);
                pressKey(vk::Return);
            });
        },
        [text](QWidget& dialog) {
            auto* notice = dynamic_cast<MyDialogNotices*>(&dialog);
            ASSERT_NE(notice, nullptr) << "not the notices dialog";
            notice->entryField().setText(QString::fromStdWString(text));
            pressKey(vk::Return);
        },
    };
}

template <typename... More>
std::vector<std::function<void(QWidget&)>> then(std::vector<std::function<void(QWidget&)>> first, More... more)
{
    (first.push_back(more), ...);
    return first;
}

// The texts of the notes in the notices file.
std::vector<std::string> notesIn(const std::filesystem::path& file)
{
    NoticeList notes;
    std::vector<std::string> texts;
    if (NoticesReader().read(platform::widePath(file), notes)) {
        for (const auto& note : notes.items) {
            texts.push_back(note.text);
        }
    }
    return texts;
}

std::filesystem::path noticesFile(const std::filesystem::path& project, uint32_t id)
{
    char name[32];
    std::snprintf(name, sizeof name, "Notices_%05u.txt", id);
    return project / "notices" / name;
}

bool hasResults(const std::filesystem::path& project)
{
    const std::filesystem::path data = project / "data";
    if (!std::filesystem::is_directory(data)) {
        return false;
    }
    for (const auto& file : std::filesystem::directory_iterator(data)) {
        if (file.is_regular_file() && file.file_size() > 0) {
            return true;
        }
    }
    return false;
}


} // namespace

// Notes on a project (from the project list), on a tree item (from its level) and on the open
// set (from its graphs), each in the notices file of its node.
TEST(AnalyserNotes, AProjectATreeItemAndASetKeepTheirNotes)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewLevel1, { typeText(L"Line") }));
    const std::filesystem::path project = s.dataFolder() / "Orvanalyser" / "Line";

    // The project's notes; a change asks to copy the project to the data disc.
    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.Notices, then(addNote(L"Belt worn"), press(vk::Return), letRun())));
    k6200::ProjectAnalyser stored;
    ASSERT_EQ(stored.open(platform::widePath(s.dataFolder() / "Orvanalyser"), L"Line"), 0);
    const uint32_t top = stored.nodes.front()->id;
    stored.clear();
    EXPECT_EQ(notesIn(noticesFile(project, top)), std::vector<std::string> { "Belt worn" });
    EXPECT_TRUE(std::filesystem::exists(noticesFile(s.discFolder() / "Orvanalyser" / "Line", top)))
        << "Yes copied the project to the disc";
    ASSERT_NE(page->list(), nullptr);
    EXPECT_EQ(page->list()->selectedText(), L"Line:");
    EXPECT_NE(page->list()->item(0).valueText, L"L1") << "the notes are marked";

    // A set of the machine level and its notes, asked nothing more.
    pressKey(vk::Return);
    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(L"Motor") }));
    ASSERT_NE(page->list(), nullptr);
    const auto motor = static_cast<uint32_t>(page->list()->selectedItemId());
    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.Notices, addNote(L"Bolt loose")));
    EXPECT_EQ(notesIn(noticesFile(project, motor)), std::vector<std::string> { "Bolt loose" });
    ASSERT_NE(page->list(), nullptr);
    EXPECT_EQ(static_cast<uint32_t>(page->list()->selectedItemId()), motor) << "the same item stays selected";

    // The set opened with Enter: its notes from the graphs' menu, beside the former ones.
    pressKey(vk::Return);
    ASSERT_NE(page->graphs(), nullptr);
    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.Notices, addNote(L"Guard refitted")));
    EXPECT_EQ(notesIn(noticesFile(project, motor)), (std::vector<std::string> { "Bolt loose", "Guard refitted" }));
}

// Sets go over to the run-up module without their results: a one-set project from the project
// list, the sets of a machine from its level, and back from the run-up to the analyser.
TEST(AnalyserCopies, SetsGoOverBetweenTheAnalyserAndTheRunup)
{
    AnalyserScenario s;
    std::filesystem::create_directories(s.dataFolder() / "Orvanalyser");
    std::filesystem::copy(testing_support::sampleFolder() / "Orvanalyser/Sample", s.dataFolder() / "Orvanalyser/Sample",
        std::filesystem::copy_options::recursive);
    // A stored result beside the set.
    std::filesystem::create_directories(s.dataFolder() / "Orvanalyser/Sample/data");
    std::ofstream(s.dataFolder() / "Orvanalyser/Sample/data/Data_00002.bin") << std::string(200, 'x');
    const std::filesystem::path runup = s.dataFolder() / "Orvrunup";
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();

    ASSERT_EQ(page->list()->selectedText(), L"Sample:");
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.ExportToRunup, { letRun() }));
    EXPECT_TRUE(std::filesystem::exists(runup / "Sample" / "script"));
    EXPECT_FALSE(hasResults(runup / "Sample")) << "the set, not its results";

    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewLevel1, { typeText(L"Line") }));
    pressKey(vk::Return);
    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(L"Motor") }));
    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(L"Fan") }));
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.ExportToRunup, { letRun() }));
    EXPECT_TRUE(std::filesystem::exists(runup / "Fan" / "script")) << "the selected set";
    EXPECT_FALSE(std::filesystem::exists(runup / "Motor"));
    k6200::ProjectAnalyser fan;
    ASSERT_EQ(fan.open(platform::widePath(runup), L"Fan"), 0);
    ASSERT_FALSE(fan.nodes.empty());
    EXPECT_EQ(fan.nodes.front()->kind(), k6200::NodeMeasPlace) << "a project that is one set";
    fan.clear();

    s.pressAnswering(vk::F9, {});
    s.pressAnswering(vk::F9, {});
    s.openFromLauncher(ModuleRunup);
    page = s.page();
    ASSERT_NE(page->list(), nullptr);
    ASSERT_EQ(page->list()->selectedIndex(), 0);
    ASSERT_EQ(page->list()->selectedText().rfind(L"Fan", 0), 0u) << "the sets in name order";
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.ExportToAnalyzer, { letRun() }));
    EXPECT_TRUE(std::filesystem::exists(s.dataFolder() / "Orvanalyser" / "Fan" / "script"));
}
