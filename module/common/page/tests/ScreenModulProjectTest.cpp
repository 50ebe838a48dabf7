/*
 * The tests run ScreenModulProject inside a real main window, with real folders under the data
 * folder as projects. FolderPage is the smallest derived page, and its manager, FolderProjects,
 * does the folder work and logs what the page asks of it. The fixture registers a factory for the
 * page, open() has the window build it, and the tests then press keys and compare the list, the
 * menu, the logs and the disk. Projects are made before open() wherever the list has to show them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/FileCreation.h"
#include "core/files/PathText.h"
#include "core/paths/PathTable.h"
#include "core/project/ProjectManager.h"
#include "core/settings/GlobalSettings.h"
#include "module/common/page/ScreenModulProject.h"
#include "platform/FsPath.h"
#include "testing/GuiTestSupport.h"
#include "testing/TempDir.h"
#include "text/sections/MenuProjectTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CSelectDialog.h"

using namespace guitest;
namespace fs = std::filesystem;

namespace {

// Projects that are plain folders; a project "holds data" while it has a "data" folder.
class FolderProjects : public k6200::ProjectManagerForDirectories {
public:
    FolderProjects()
        : ProjectManagerForDirectories(screenDataDisc())
    {
    }
    bool offersFlashCopy() const override { return true; }
    bool offersExport() const override { return true; }
    int32_t createProject(const std::wstring&) override { return 0; }
    int32_t copyProject(const std::wstring&, const std::wstring& newName) override
    {
        // Any code other than 0 is a refusal: the copy test expects the "Item exists" message and
        // the name editor again after this 9.
        if (fs::exists(platform::fsPath(projectPath(newName)))) {
            return 9;
        }
        fs::create_directories(platform::fsPath(projectPath(newName)));
        return 0;
    }
    int32_t reworkProject(const std::wstring& name) override
    {
        // Only the data goes and the project folder stays. A project without a "data" folder
        // passes too, as remove_all takes a missing path as nothing to do.
        fs::remove_all(platform::fsPath(projectPath(name)) / "data");
        return 0;
    }
    // The menu test relies on this answer: Clear Data and Export Data are off for a single
    // selected project without data.
    bool isValidProject(const std::wstring& name) override { return fs::exists(platform::fsPath(projectPath(name)) / "data"); }
    void importFromFlash() override { importProjects(); }
    bool canExportData(const std::wstring& name) override { return isValidProject(name); }
    void exportProject(const std::vector<std::wstring>& names) override { exported.insert(exported.end(), names.begin(), names.end()); }
    bool canExportProject(const std::wstring&) override { return true; }
    int32_t deleteProject(const std::wstring& name) override
    {
        // Logged before the base class deletes the folder, so a test can tell a deletion through
        // the manager from one done past it.
        deleted.push_back(name);
        return ProjectManagerForDirectories::deleteProject(name);
    }
    void setCurrent(const std::wstring& name) override
    {
        // The base class still does its work after the logging, because one test looks for the
        // file that this leaves on the data disc.
        current.push_back(name);
        ProjectManagerForDirectories::setCurrent(name);
    }

    // These logs keep the order of the calls and are not emptied between steps, so an expected
    // value covers everything since the page was made.
    std::vector<std::wstring> exported;
    std::vector<std::wstring> current;
    std::vector<std::wstring> deleted;
};

// A page with no measurement of its own: it counts opens and closes, and the tests set its
// modified flag by hand.
class FolderPage : public ScreenModulProject {
public:
    explicit FolderPage(const std::wstring& start)
        : ScreenModulProject(start)
    {
        projects.rootFolder = k6200::pathJoin(k6200::PathTable::current().dataFolder, L"Orvtest");
        projects.moduleFolder = L"Orvtest";
        projects.listTitle = &MenuProjectTexts.ProjectList.str();
        // Has to wait for the constructor body: the base is built before the projects member, so
        // the manager does not exist yet in the initializer list.
        useManager(projects);
    }
    // Leaves while projects and the overrides here are still alive. By the time the base
    // destructor runs, the projects member is gone.
    ~FolderPage() override { onLeave(); }

    bool isProjectModified() const override { return modified; }
    bool openProject(const std::wstring& name) override
    {
        // Fails for a name without a folder, which is how a start project such as "gone" ends in
        // the list instead.
        return fs::is_directory(platform::fsPath(projects.projectPath(name)));
    }
    void onProjectOpened() override { ++opened; }
    void closeProject() override { ++closed; }
    void updateSoftKeys() override { setOpenMenuOrListKeys(); }
    void updateStatusBar() override { showListTitle(); }
    void stopMeasurement() override { }
    void onMeasurementFinished() override { }

    FolderProjects projects;
    bool modified = false;
    int opened = 0;
    int closed = 0;
};

// Set by the factory each time the window builds a page. It is not cleared when that page goes, so
// a reference from open() is good only until the next page replaces it.
FolderPage* lastPage = nullptr;

class ScreenModulProjectTest : public ::testing::Test {
protected:
    ScreenModulProjectTest()
    {
        COrvDlg::registerModulePage(ModuleWex, [](const std::wstring& start) { return lastPage = new FolderPage(start); });
    }
    // The registration belongs to the class and not to the window, so it would outlast this test
    // if it were not taken back.
    ~ScreenModulProjectTest() override { COrvDlg::registerModulePage(ModuleWex, nullptr); }

    fs::path root() const { return fs::path(platform::fsPath(k6200::PathTable::current().dataFolder)) / "Orvtest"; }
    // With data, "fan" becomes Orvtest/fan/data, and the parent folders are made on the way.
    // Folders that exist already are left as they are, so a second call can add data to a project
    // made earlier.
    void makeProjects(std::initializer_list<const char*> names, bool withData = false)
    {
        for (const char* name : names) {
            fs::create_directories(withData ? root() / name / "data" : root() / name);
        }
    }
    FolderPage& open(const std::wstring& start = {})
    {
        fixture.window().OpenModule(ModuleWex, start);
        // Lets the work the window has queued finish before a test looks at the page.
        processEvents();
        return *lastPage;
    }
    std::vector<std::wstring> rows(const FolderPage& page) const
    {
        std::vector<std::wstring> labels;
        // An open project leaves no list at all, and a list in its empty state counts as having no
        // rows. Both give an empty result.
        if (page.list() != nullptr && !page.list()->isEmptyState()) {
            for (int i = 0; i < page.list()->count(); ++i) {
                labels.push_back(page.list()->item(i).label);
            }
        }
        return labels;
    }
    void select(FolderPage& page, const std::wstring& name)
    {
        // The name must be a row that Down can reach, because the loop has no other way out.
        while (page.list()->selectedText() != name) {
            pressKey(vk::Down);
        }
    }
    std::vector<std::pair<std::wstring, bool>> menuItems(FolderPage& page)
    {
        // Opens the menu only to read it and closes it again with Escape, so no item is carried
        // out. Without a menu the result is empty.
        pressKey(vk::F5);
        std::vector<std::pair<std::wstring, bool>> items;
        for (int i = 0; page.menu() != nullptr && i < page.menu()->count(); ++i) {
            items.emplace_back(page.menu()->item(i).label, page.menu()->item(i).selectable);
        }
        pressKey(vk::Escape);
        return items;
    }

    MainWindowFixture fixture;
};

} // namespace

TEST_F(ScreenModulProjectTest, EnteringListsTheProjectsUnlessTheStartProjectOpens)
{
    makeProjects({ "pump", "fan", "Boiler" });
    // No project has this name, so opening it fails: the page shows the list, the current name
    // stays empty and onProjectOpened is not called.
    FolderPage& listed = open(L"gone");
    EXPECT_EQ(listed.currentProject(), L"");
    EXPECT_EQ(rows(listed), (std::vector<std::wstring> { L"Boiler", L"fan", L"pump" }));
    EXPECT_EQ(listed.opened, 0);

    FolderPage& started = open(L"fan");
    EXPECT_EQ(started.currentProject(), L"fan");
    EXPECT_EQ(started.title(), L"fan");
    EXPECT_EQ(started.opened, 1);
    // An open project takes the place of the list, so there is none to ask for rows.
    EXPECT_EQ(started.list(), nullptr);
}

// Follows one project through open, close, open again and a close with changes, then leaves the
// page from the list.
TEST_F(ScreenModulProjectTest, EnterOpensAndF9ClosesBackToTheListWithTheProjectSelected)
{
    makeProjects({ "alpha", "beta", "gamma" });
    FolderPage& page = open();
    select(page, L"beta");
    pressKey(vk::Return);
    processEvents();
    ASSERT_EQ(page.currentProject(), L"beta");
    EXPECT_EQ(page.list(), nullptr);
    EXPECT_EQ(page.opened, 1);

    // Unchanged: nothing is announced on the data disc.
    pressKey(vk::F9);
    processEvents();
    EXPECT_EQ(page.closed, 1);
    EXPECT_TRUE(page.projects.current.empty());
    ASSERT_NE(page.list(), nullptr);
    // The list is built anew on closing, so the selection has to be set again from the closed
    // project's name.
    EXPECT_EQ(page.list()->selectedText(), L"beta");

    // Changed, with the export question off: the project is announced on the data disc.
    pressKey(vk::Return);
    processEvents();
    // Stands for a change to the data: the page only asks isProjectModified when it closes the
    // project.
    page.modified = true;
    pressKey(vk::F9);
    processEvents();
    // The log was still empty after the first close, so this single entry comes from the second
    // one.
    EXPECT_EQ(page.projects.current, (std::vector<std::wstring> { L"beta" }));
    const fs::path disc = platform::fsPath(k6200::PathTable::current().discFolder);
    EXPECT_TRUE(fs::exists(disc / "Orvtest" / "beta" / "script.orv"));

    // F9 on the list leaves the page.
    pressKey(vk::F9);
    processEvents();
    EXPECT_NE(fixture.window().launcher(), nullptr);
}

TEST_F(ScreenModulProjectTest, TheExportQuestionOnCloseExportsOnYes)
{
    GlobalSettings::live().exportQuestion = true;
    makeProjects({ "pump" });
    FolderPage& page = open(L"pump");
    page.modified = true;
    std::vector<std::wstring> questions;
    // The answerer must exist before F9 raises the question. It notes the text and takes the
    // default answer with Return.
    DialogAnswerer answerer([&](QWidget& dialog) {
        if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
            questions.push_back(box->mainText());
            pressKey(vk::Return);
        }
    });
    pressKey(vk::F9);
    processEvents();
    EXPECT_EQ(questions, (std::vector<std::wstring> { L"Export pump to ORV_DISC?" }));
    EXPECT_EQ(page.projects.exported, (std::vector<std::wstring> { L"pump" }));
    // Answering yes does not replace the announcement: the project is exported and also made
    // current.
    EXPECT_EQ(page.projects.current, (std::vector<std::wstring> { L"pump" }));
}

TEST_F(ScreenModulProjectTest, TheMenuFollowsTheSelection)
{
    using Items = std::vector<std::pair<std::wstring, bool>>;
    // There is no project folder yet, so there is no selection and every item is shown but off.
    FolderPage& empty = open();
    EXPECT_EQ(menuItems(empty),
        (Items { { L"Copy", false }, { L"Rename", false }, { L"Delete", false }, { L"Clear Data", false },
            { L"Export Data", false }, { L"Export Project", false } }));

    makeProjects({ "pump", "fan" });
    // Adds data to "fan" alone. "pump" stays without, which gives one project of each kind.
    makeProjects({ "fan" }, true);
    // A new page is opened so that the list is read again with the projects just made.
    FolderPage& page = open();
    ASSERT_EQ(page.list()->selectedText(), L"fan");
    EXPECT_EQ(menuItems(page),
        (Items { { L"Copy", true }, { L"Rename", true }, { L"Delete", true }, { L"Clear Data", true },
            { L"Export Data", true }, { L"Export Project", true } }));
    // Moves from "fan" to "pump", which holds no data: only the two items that need data go off.
    pressKey(vk::Down);
    EXPECT_EQ(menuItems(page),
        (Items { { L"Copy", true }, { L"Rename", true }, { L"Delete", true }, { L"Clear Data", false },
            { L"Export Data", false }, { L"Export Project", true } }));

    // Both checked: one-project operations are off, Delete asks for the count.
    pressKey(vk::F3);
    pressKey(vk::Up);
    pressKey(vk::Down);
    // This only tells that something is checked. That both projects are is shown by the count in
    // the Delete question further down.
    ASSERT_TRUE(page.list()->hasCheckedItems());
    // Clear Data and Export Data are on although "pump" holds no data, since "fan" among the
    // checked projects does.
    EXPECT_EQ(menuItems(page),
        (Items { { L"Copy", false }, { L"Rename", false }, { L"Delete", true }, { L"Clear Data", true },
            { L"Export Data", true }, { L"Export Project", true } }));
    std::vector<std::wstring> questions;
    DialogAnswerer answerer([&](QWidget& dialog) {
        if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
            questions.push_back(box->mainText());
            pressKey(vk::Return);
        }
    });
    ASSERT_TRUE(chooseMenuItem(page, vk::F5, MenuProjectTexts.Delete.str()));
    EXPECT_EQ(questions, (std::vector<std::wstring> { L"Delete (2 items)?" }));
    EXPECT_FALSE(fs::exists(root() / "pump"));
    EXPECT_FALSE(fs::exists(root() / "fan"));
    // The manager gets one call for each project, in the order of the list.
    EXPECT_EQ(page.projects.deleted, (std::vector<std::wstring> { L"fan", L"pump" })) << "the manager deletes its projects";
    EXPECT_TRUE(rows(page).empty());
}

TEST_F(ScreenModulProjectTest, CopyAndRenameAskForANameUntilTheManagerTakesIt)
{
    makeProjects({ "pump_copy05", "pump_copy01", "other" });
    FolderPage& page = open();
    select(page, L"pump_copy05");
    std::vector<std::wstring> proposals;
    std::vector<std::wstring> messages;
    // Taken from the front, one for each time the editor opens: the first name exists already and
    // is refused, the second is free.
    std::vector<QString> answers { QStringLiteral("other"), QStringLiteral("pump2") };
    DialogAnswerer answerer([&](QWidget& dialog) {
        if (auto* editor = dynamic_cast<CTextEditDlg*>(&dialog)) {
            proposals.push_back(editor->entryField().text().toStdWString());
            // With no answers left the editor is cancelled, which the last part of this test uses.
            if (answers.empty()) {
                pressKey(vk::Escape);
                return;
            }
            editor->entryField().setText(answers.front());
            answers.erase(answers.begin());
            pressKey(vk::Return);
        } else if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
            messages.push_back(box->mainText());
            pressKey(vk::Return);
        }
    });
    ASSERT_TRUE(chooseMenuItem(page, vk::F5, MenuProjectTexts.Copy.str()));
    // The number of the source name is dropped and the first free one taken: for "pump_copy05", 01
    // exists and 02 is free. After the refusal the editor opens with the refused name, "other".
    EXPECT_EQ(proposals, (std::vector<std::wstring> { L"pump_copy02", L"other" }));
    EXPECT_EQ(messages, (std::vector<std::wstring> { L"Item exists" }));
    EXPECT_TRUE(fs::is_directory(root() / "pump2"));
    EXPECT_EQ(page.list()->selectedText(), L"pump2");
    // Only the copy that succeeded is announced, not the refused attempt.
    EXPECT_EQ(page.projects.current, (std::vector<std::wstring> { L"pump2" }));

    proposals.clear();
    messages.clear();
    answers = { QStringLiteral("pump3") };
    ASSERT_TRUE(chooseMenuItem(page, vk::F5, MenuProjectTexts.Rename.str()));
    // Unlike a copy, a rename starts from the present name, with no number added.
    EXPECT_EQ(proposals, (std::vector<std::wstring> { L"pump2" }));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(fs::exists(root() / "pump2"));
    EXPECT_TRUE(fs::is_directory(root() / "pump3"));
    EXPECT_EQ(page.list()->selectedText(), L"pump3");

    // Cancelling the editor changes nothing.
    proposals.clear();
    ASSERT_TRUE(chooseMenuItem(page, vk::F5, MenuProjectTexts.Rename.str()));
    EXPECT_EQ(proposals, (std::vector<std::wstring> { L"pump3" }));
    EXPECT_TRUE(fs::is_directory(root() / "pump3"));
}

TEST_F(ScreenModulProjectTest, ClearDataReworksTheSelectedProject)
{
    makeProjects({ "pump" }, true);
    FolderPage& page = open();
    std::vector<std::wstring> questions;
    DialogAnswerer answerer([&](QWidget& dialog) {
        if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
            questions.push_back(box->mainText());
            pressKey(vk::Return);
        }
    });
    ASSERT_TRUE(chooseMenuItem(page, vk::F5, MenuProjectTexts.ClearData.str()));
    EXPECT_EQ(questions, (std::vector<std::wstring> { L"Clear pump?" }));
    // The data folder is gone but the project is still there, still selected, and made current
    // because its content changed.
    EXPECT_FALSE(fs::exists(root() / "pump" / "data"));
    EXPECT_TRUE(fs::is_directory(root() / "pump"));
    EXPECT_EQ(page.projects.current, (std::vector<std::wstring> { L"pump" }));
    EXPECT_EQ(page.list()->selectedText(), L"pump");
}
