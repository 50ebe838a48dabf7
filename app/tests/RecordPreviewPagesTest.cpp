// Before Qt, whose "slots" the record layout uses as a name.
#include "core/records/tests/RecordFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/instrument/InstrumentState.h"
#include "core/records/RecordPlayer.h"
#include "core/settings/ModuleSettings.h"
#include "device/audio/AudioOutput.h"
#include "device/audio/tests/FakeSink.h"
#include "device/usb/UsbUnitTable.h"
#include "graph/CGraphUltrasound.h"
#include "graph/CGraphValues.h"
#include "graph/GraphFactory.h"
#include "graph/LayerWndRecPreview.h"
#include "module/bumptest/page/ScreenModulBumpTest.h"
#include "module/lubrication/page/ScreenModulLubri.h"
#include "module/faultexpert/page/ScreenModulMorav.h"
#include "module/stethoscope/page/ScreenModulStethoscope.h"
#include "module/ultrasound/page/ScreenModulUltrasound.h"
#include "module/lubrication/page/WndLubri.h"
#include "module/faultexpert/page/WndMorav.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MyStaticDisplay.h"

using namespace guitest;

namespace {

// A page of the table: how to make it, and the widget its view sits in below the preview.
struct PreviewPage {
    // Names the screenshot and, with its dashes erased, the test, so two rows must still differ
    // once the dashes are gone.
    const char* name;
    int module;
    // Returns a page made with `new`. The fixture keeps only a plain pointer to it and never
    // deletes it.
    std::function<ScreenModulDiagnostic*(FtdiDriver&, const UsbUnitTable&, audio_test::FakeSpeaker&)> make;
    // May return null; the test then skips the checks of where the view sits.
    std::function<QWidget*(ScreenModulDiagnostic&)> view;
    // The page shows the listening gain over Left and Right.
    bool listening = false;
};

// A record of 50 blocks on two inputs is the signal source.
class RecordPreviewPages : public ::testing::TestWithParam<PreviewPage> {
protected:
    // The record is written before openRecordUnit() reads it, and the page factory is registered
    // before the test opens the module. The factory notes the page it made in `page`, which stays
    // null until then.
    RecordPreviewPages()
    {
        testing_support::writeSawRecord(records.path(), L"run1", 50);
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(state.openRecordUnit(records.path().wstring(), L"run1", true));
        AudioOutput::setGain(0);
        registerGraphKinds(GraphFactory::instance());
        COrvDlg::registerModulePage(GetParam().module, [this](const std::wstring&) {
            page = GetParam().make(driver, table, speaker);
            return page;
        });
    }
    ~RecordPreviewPages() override
    {
        // The window leaves the page while driver, table and speaker still exist. They are
        // declared after the window's fixture and so destroyed before it; a page still open then
        // would have lost the objects it was made with.
        fixture.window().OpenModule(ModuleLauncher, {});
        processEvents();
        // The registered lambda captures this fixture and must not be left behind for the next
        // test.
        COrvDlg::registerModulePage(GetParam().module, nullptr);
        // Leaves the record as signal source while its folder still exists: the members, `records`
        // among them, are destroyed after this body.
        k6200::InstrumentState::instance().useHardwareUnits();
        AudioOutput::setGain(0);
    }
    static const SoftKeyEntry& key(int index) { return BtnWindows::instance().button(index)->entry(); }

    // Declared first and so destroyed last, after the window and everything that may have used the
    // record.
    testing_support::TempDir records;
    MainWindowFixture fixture;
    testing_support::EmulatedUnitDriver driver;
    UsbUnitTable table;
    audio_test::FakeSpeaker speaker;
    ScreenModulDiagnostic* page = nullptr;
};

} // namespace

// Follows one page through the life of its preview: opened inactive, made anew by a layout, given
// the arrows by F3, deprived of them by a second F3, and gone once the input is live. The player's
// position and channel show who received each arrow key.
TEST_P(RecordPreviewPages, F3GivesThePreviewTheArrows)
{
    {
        // The pages that open their settings with them: saved as they stand.
        DialogAnswerer settings([](QWidget&) { pressKey(vk::Left); });
        // The answerer has to exist before the page opens its settings, and the block ends its
        // life before Left is pressed for the preview further down.
        fixture.window().OpenModule(GetParam().module, {});
        processEvents();
    }
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(fixture.window().currentPage(), page);
    // Used only while the record is the signal source; after useHardwareUnits() below the test no
    // longer touches it.
    k6200::RecordPlayer& player = *k6200::InstrumentState::instance().recordPlayer();
    LayerWndRecPreview* preview = page->previewLayer();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isActive());
    EXPECT_EQ(preview->geometry().top(), page->statusBar()->bottomEdge());
    if (QWidget* view = GetParam().view(*page)) {
        // QRect::bottom() is the last row inside the rectangle, so + 1 would touch it and + 2
        // leaves one row free. A preview with top 20 and height 100 has bottom 119; row 120 is
        // free and the view starts at 121.
        EXPECT_EQ(view->geometry().top(), preview->geometry().bottom() + 2) << "the view one pixel below";
    }
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return !player.streams().isBusy();
    }));
    EXPECT_TRUE(key(softkeys::F3Key).enabled);
    EXPECT_EQ(key(softkeys::F3Key).labelText(), L"Record");
    // A layout makes the preview anew; the gain stays shown over the arrows.
    page->resize(page->size() - QSize(0, 1));
    processEvents();
    // The pointer fetched earlier belongs to the preview from before the layout and must not be
    // used any more.
    preview = page->previewLayer();
    ASSERT_NE(preview, nullptr);
    if (GetParam().listening) {
        EXPECT_FALSE(BtnWindows::instance().caption(1)->isHidden());
        EXPECT_EQ(BtnWindows::instance().caption(1)->text(), L"Volume");
    }
    saveForReview(fixture.window(), std::string(GetParam().name) + "-record-preview.png");

    // With the arrows the preview steps the play position and switches the channel.
    pressKey(vk::F3);
    EXPECT_TRUE(preview->isActive());
    EXPECT_EQ(BtnWindows::instance().caption(0)->text(), L"Cursor");
    // The reference for all later position checks: Right must go beyond it, Left must come back to
    // it exactly, and after the second F3 Right must leave it alone.
    const int64_t start = player.getPosition();
    pressKey(vk::Right);
    EXPECT_GT(player.getPosition(), start);
    pressKey(vk::Left);
    EXPECT_EQ(player.getPosition(), start);
    // Down is offered because the record has a second input; the channel goes from 0 to 1 and
    // back.
    EXPECT_TRUE(key(softkeys::DownKey).enabled);
    pressKey(vk::Down);
    EXPECT_EQ(player.getChannel(), 1);
    pressKey(vk::Up);
    EXPECT_EQ(player.getChannel(), 0);
    EXPECT_EQ(AudioOutput::gain(), 0) << "the arrows were the preview's alone";

    // F3 hands them back to the page; the position stays.
    pressKey(vk::F3);
    EXPECT_FALSE(preview->isActive());
    pressKey(vk::Right);
    EXPECT_EQ(player.getPosition(), start);

    // The live input: the preview goes.
    k6200::InstrumentState::instance().useHardwareUnits();
    // The source was switched on the state directly and not through the page, so the test tells
    // the page itself.
    page->onInputDeviceChanged();
    EXPECT_EQ(page->previewLayer(), nullptr);
    if (QWidget* view = GetParam().view(*page)) {
        // The view moves up to the edge where the preview began, the same one its top was compared
        // with above.
        EXPECT_EQ(view->geometry().top(), page->statusBar()->bottomEdge());
    }
}

// Each row's view casts statically to the class that the same row's make creates. The two must be
// changed together, since a wrong static_cast is not noticed at run time.
INSTANTIATE_TEST_SUITE_P(DiagnosticPages, RecordPreviewPages,
    ::testing::Values(
        PreviewPage { "lubrication", ModuleLubri,
            [](FtdiDriver& driver, const UsbUnitTable& table, audio_test::FakeSpeaker&) -> ScreenModulDiagnostic* {
                return new ScreenModulLubri(driver, table);
            },
            [](ScreenModulDiagnostic& page) -> QWidget* { return static_cast<ScreenModulLubri&>(page).window(); } },
        PreviewPage { "fault-source-expert", ModuleMorav,
            [](FtdiDriver& driver, const UsbUnitTable& table, audio_test::FakeSpeaker&) -> ScreenModulDiagnostic* {
                return new ScreenModulMorav(driver, table);
            },
            [](ScreenModulDiagnostic& page) -> QWidget* { return static_cast<ScreenModulMorav&>(page).window(); } },
        PreviewPage { "stethoscope", ModuleStethoscope,
            [](FtdiDriver& driver, const UsbUnitTable& table, audio_test::FakeSpeaker& speaker) -> ScreenModulDiagnostic* {
                return new ScreenModulStethoscope(driver, table, audio_test::fakeSinks(speaker), {});
            },
            [](ScreenModulDiagnostic& page) -> QWidget* { return static_cast<ScreenModulStethoscope&>(page).values(); },
            true },
        PreviewPage { "ultrasound", ModuleUltrasound,
            [](FtdiDriver& driver, const UsbUnitTable& table, audio_test::FakeSpeaker& speaker) -> ScreenModulDiagnostic* {
                return new ScreenModulUltrasound(driver, table, audio_test::fakeSinks(speaker), {});
            },
            [](ScreenModulDiagnostic& page) -> QWidget* {
                return static_cast<ScreenModulUltrasound&>(page).levelWidget();
            },
            true },
        PreviewPage { "bump-test", ModuleBumpTest,
            [](FtdiDriver& driver, const UsbUnitTable& table, audio_test::FakeSpeaker&) -> ScreenModulDiagnostic* {
                return new ScreenModulBumpTest(driver, table);
            },
            [](ScreenModulDiagnostic& page) -> QWidget* { return static_cast<ScreenModulBumpTest&>(page).values(); } }),
    [](const ::testing::TestParamInfo<PreviewPage>& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in a parameter name:
        // "fault-source-expert" becomes "faultsourceexpert".
        std::erase(name, '-');
        return name;
    });
