/*
 * Drives the deflection-shape page with simulated key presses inside a main window and checks both
 * the page's state and the files it leaves behind. The page can only open while its factory is
 * registered for ModuleWex, so each test registers it first and removes it at the end. The long
 * test follows one mesh through its whole life: a file on the data disc, a project in the data
 * folder, stored results, an animation, and a reopened project. Its steps build on each other, so
 * a changed key press early on alters what later checks see.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths/PathTable.h"
#include "core/project/MeasurementSet.h"
#include "core/project/NodeContent.h"
#include "core/settings/GlobalSettings.h"
#include "module/wex/model/Record.h"
#include "module/wex/model/WexMesh.h"
#include "module/wex/page/ScreenModulWEX.h"
#include "module/wex/page/WexDialog.h"
#include "platform/FsPath.h"
#include "testing/GuiTestSupport.h"
#include "testing/WaitUntil.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/ScreenLauncher.h"
#include "ui/windows/CSelectDialog.h"

using namespace guitest;
namespace fs = std::filesystem;

namespace {

// A box with a direction along x at each of its eight corners, numbered 1 to 8.
WexMesh boxMesh()
{
    // The three bits of i pick the corner: bit 1 gives x, bit 2 gives y and bit 4 gives z. For i =
    // 5 that is x = 0.6, y = 0 and z = 0.3, named "F".
    WexMesh mesh;
    const char* names[] = { "A", "B", "C", "D", "E", "F", "G", "H" };
    for (int i = 0; i < 8; ++i) {
        mesh.vertices.push_back({ names[i], 0.6 * (i & 1), 0.4 * ((i >> 1) & 1), 0.3 * ((i >> 2) & 1) });
        mesh.directions.push_back({ i + 1, names[i], 0, 0 });
    }
    for (int i = 0; i < 8; ++i) {
        // An edge joins two corners that differ in a single bit, and is added only from the corner
        // where that bit is clear, so none appears twice. Corner 5 (binary 101) adds just the edge
        // to 7, "F" to "H"; the box gets 12 edges.
        for (const int bit : { 1, 2, 4 }) {
            if ((i & bit) == 0) {
                mesh.edges.push_back({ names[i], names[i | bit] });
            }
        }
    }
    return mesh;
}

// The window member is built before the constructor body registers the page, which suffices here
// because the tests open the page later by key. The destructor unregisters it while the window
// still exists.
class ScreenModulWEXTest : public ::testing::Test {
protected:
    ScreenModulWEXTest()
    {
        COrvDlg::registerModulePage(ModuleWex, [](const std::wstring& project) { return new ScreenModulWEX(project); });
    }
    ~ScreenModulWEXTest() override { COrvDlg::registerModulePage(ModuleWex, nullptr); }

    fs::path disc() const { return platform::fsPath(k6200::PathTable::current().discFolder); }
    fs::path root() const { return fs::path(platform::fsPath(k6200::PathTable::current().dataFolder)) / "Orvwex"; }
    // Call this only while the module's page is the current one: the cast gives null for any other
    // page, and the result is dereferenced unchecked.
    ScreenModulWEX& page() { return *dynamic_cast<ScreenModulWEX*>(fixture.window().currentPage()); }

    MainWindowFixture fixture;
};

// The module has no launcher icon: F8 while F10 is held opens it from the launcher.
void openFromLauncher()
{
    // F10 must go down before F8 and be released after it, since F8 alone opens the global menu.
    keyDown(vk::F10);
    pressKey(vk::F8);
    keyUp(vk::F10);
    processEvents();
}

} // namespace

TEST_F(ScreenModulWEXTest, TheLauncherOpensItWithF8WhileF10IsHeld)
{
    ASSERT_NE(fixture.window().launcher(), nullptr);
    // Alone, F8 is the global menu.
    pressKey(vk::F8);
    // Asserted rather than expected, because the next line dereferences the launcher.
    ASSERT_NE(fixture.window().launcher(), nullptr);
    EXPECT_NE(fixture.window().launcher()->menu(), nullptr);
    pressKey(vk::Escape);
    EXPECT_EQ(fixture.window().launcher()->menu(), nullptr);

    openFromLauncher();
    auto* wex = dynamic_cast<ScreenModulWEX*>(fixture.window().currentPage());
    ASSERT_NE(wex, nullptr);
    ASSERT_NE(wex->list(), nullptr) << "it starts on its project list";
    EXPECT_EQ(wex->list()->id(), ScreenModulProject::projectListId);

    // F9 goes back to the launcher.
    pressKey(vk::F9);
    processEvents();
    EXPECT_NE(fixture.window().launcher(), nullptr);
}

TEST(ScreenModulWEXStart, TheOpenSettingStartsTheProgramOnIt)
{
    // The setting opens the page while the window is being built, so registration has to come
    // first; the class fixture would register too late. Locals are destroyed in reverse order, so
    // the window is gone before the page is unregistered.
    struct Registered {
        Registered()
        {
            COrvDlg::registerModulePage(ModuleWex, [](const std::wstring& project) { return new ScreenModulWEX(project); });
        }
        ~Registered() { COrvDlg::registerModulePage(ModuleWex, nullptr); }
    } registered;
    MainWindowFixture fixture(800, 600, [](GlobalSettings& settings) { settings.open = L"wex"; });
    auto* wex = dynamic_cast<ScreenModulWEX*>(fixture.window().currentPage());
    ASSERT_NE(wex, nullptr);
    EXPECT_NE(wex->list(), nullptr);
    pressKey(vk::F9);
    processEvents();
    EXPECT_NE(fixture.window().launcher(), nullptr) << "going back shows the launcher";
}

TEST_F(ScreenModulWEXTest, AnImportedMeshIsOpenedViewedAndItsShapeAnimated)
{
    fs::create_directories(disc() / "Orvwex");
    // The mesh has to be on the disc before the module opens, because opening it is what triggers
    // the import.
    ASSERT_TRUE(writeMeshFile(boxMesh(), platform::widePath(disc() / "Orvwex" / "pump.wex")));
    openFromLauncher();
    ScreenModulWEX& wex = page();
    ASSERT_NE(wex.list(), nullptr);
    EXPECT_EQ(wex.list()->selectedText(), L"pump");
    EXPECT_TRUE(fs::exists(root() / "pump" / "mesh"));
    EXPECT_FALSE(fs::exists(disc() / "Orvwex" / "pump.wex")) << "the import moves the mesh";

    // Enter opens it: the project files are written next to the mesh, and its settings asked for.
    {
        // The answerer can be called again for a dialog it has already handled; the flag keeps
        // Left from being pressed twice.
        bool asked = false;
        DialogAnswerer answerer([&](QWidget& dialog) {
            if (dynamic_cast<WexDialog*>(&dialog) != nullptr && !asked) {
                asked = true;
                pressKey(vk::Left);
            }
        });
        pressKey(vk::Return);
        processEvents();
        EXPECT_TRUE(asked);
    }
    ASSERT_NE(wex.meshView(), nullptr);
    EXPECT_EQ(wex.currentProject(), L"pump");
    EXPECT_TRUE(fs::exists(root() / "pump" / "script"));
    EXPECT_TRUE(fs::exists(root() / "pump" / "wex"));
    EXPECT_EQ(wex.meshView()->view().mesh().vertices.size(), 8u);
    EXPECT_EQ(wex.meshView()->selectedDirection(), 1);

    // Point mode: Down moves the cursor to a neighbour, Enter takes its direction.
    pressKey(vk::Down);
    EXPECT_TRUE(wex.meshView()->cursorMoved());
    pressKey(vk::Return);
    // Direction 2 sits on corner "B", which shares an edge with "A", the corner of direction 1
    // where the cursor started.
    EXPECT_EQ(wex.meshView()->selectedDirection(), 2);
    // Zoom, then rotate.
    pressKey(vk::Tab);
    // The scale is read just before the key, so the check holds whatever scale the window size
    // produced.
    const double scale = wex.meshView()->view().camera().scale;
    pressKey(vk::Up);
    EXPECT_DOUBLE_EQ(wex.meshView()->view().camera().scale, scale * 1.5);
    pressKey(vk::Tab);
    pressKey(vk::Tab);
    EXPECT_EQ(wex.arrowMode(), 3);
    const double azimuth = wex.meshView()->view().camera().azimuth;
    pressKey(vk::Left);
    EXPECT_DOUBLE_EQ(wex.meshView()->view().camera().azimuth, azimuth + 0.1);

    // F3 asks for a direction number.
    {
        DialogAnswerer answerer([](QWidget& dialog) {
            if (auto* editor = dynamic_cast<CTextEditDlg*>(&dialog)) {
                editor->entryField().setText(QStringLiteral("7"));
                pressKey(vk::Return);
            }
        });
        pressKey(vk::F3);
        processEvents();
    }
    EXPECT_EQ(wex.meshView()->selectedDirection(), 7);

    // Without results there is nothing to animate; with two stored results F2 animates them.
    pressKey(vk::F2);
    EXPECT_FALSE(wex.meshView()->isAnimating());
    wex::Project& project = wex.project();
    // This is a copy: changing its parameters has no effect on the project until setDefinition
    // hands it back. It must happen before the results are built, as they take their length and
    // parameters from it.
    k6200::MeasurementRecord definition = project.definition();
    definition.params = k6200::MeasParams(k6200::DataTypeAps);
    project.setDefinition(definition);
    for (const int direction : { 2, 3 }) {
        wex::RecordOrda result(definition.params.getDataLength());
        result.params() = definition.params;
        result.header().nodeId = 2;
        result.header().dataLength = static_cast<uint32_t>(definition.params.getDataLength());
        result.header().speed = 20.0;
        // Both directions get the same amplitude, with phases of 0 and 90 degrees, so they move a
        // quarter of a cycle apart.
        result.array(0)[0] = 0.003;
        result.array(1)[0] = direction == 2 ? 0.0 : 90.0;
        // No reference spectrum is passed, so only directions 2 and 3 count as measured, which the
        // reopened project confirms at the end.
        project.storeResult(direction, result, nullptr, k6200::MeasurementSet {});
    }
    pressKey(vk::F2);
    ASSERT_TRUE(wex.meshView()->isAnimating());
    // The animation advances by timer events, so the wait has to keep processing events or the
    // time would stay at zero.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return wex.meshView()->view().time() > 0;
    }));
    pressKey(vk::F2);
    EXPECT_FALSE(wex.meshView()->isAnimating());

    // Esc closes it back to the list; the changed project is announced on the data disc.
    pressKey(vk::Escape);
    processEvents();
    EXPECT_EQ(wex.meshView(), nullptr);
    ASSERT_NE(wex.list(), nullptr);
    EXPECT_EQ(wex.list()->selectedText(), L"pump");
    EXPECT_TRUE(fs::exists(disc() / "Orvwex" / "pump" / "script.orv"));
    // A separate project object reads the folder again, so these checks cover what was written to
    // disk, including direction 7 chosen through F3, and not the page's memory.
    wex::Project reopened;
    reopened.open(platform::widePath(root() / "pump"));
    EXPECT_EQ(reopened.viewSettings().currentDirection, 7);
    EXPECT_EQ(reopened.measuredDirections(), (std::set<int> { 2, 3 }));
}
