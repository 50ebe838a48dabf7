/*
 * Drives the modal About box with key presses. Running the box blocks until it closes, so the
 * steps are queued with whenLoopRuns beforehand, and they must close the box or the test would not
 * go on.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/paths/PathTable.h"
#include "platform/FsPath.h"
#include "testing/GuiTestSupport.h"
#include "ui/dialogs/AboutDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/VirtualKeys.h"

using namespace guitest;

TEST(AboutDialogTest, ShowsTheDataDiscAndF3CopiesTheLogsOntoIt)
{
    MainWindowFixture fixture;
    const std::filesystem::path disc = platform::fsPath(screenDataDisc().dataDiscPath());
    ASSERT_FALSE(disc.empty());
    std::filesystem::create_directories(disc);
    const std::filesystem::path logs = platform::fsPath(k6200::PathTable::current().logFolder);
    std::filesystem::create_directories(logs);
    // F3 needs a log to copy; the test later looks only for the file's name under log on the disc,
    // not for its text.
    std::ofstream(logs / "Orv_(2).txt") << "an older log";
    std::wstring discFree;
    bool running = false;
    whenLoopRuns([&] {
        auto& about = dynamic_cast<AboutDlg&>(*keyrouting::modalDialog());
        // Value and running state are read while the box is open, as there is no modal box to ask
        // once showAbout has returned.
        discFree = about.valueText(6);
        pressKey(vk::F3);
        running = about.isRunning();
        pressKey(vk::Return);
    });
    showAbout();
    EXPECT_NE(discFree, L"-");
    EXPECT_TRUE(running) << "F3 exports and leaves the box open";
    EXPECT_TRUE(std::filesystem::exists(disc / "log" / "Orv_(2).txt"));
}

TEST(AboutDialogTest, EnterAndEscCloseIt)
{
    MainWindowFixture fixture;
    // Each key gets a box of its own, so Escape is tried on one that Return has not touched.
    for (const uint32_t key : { vk::Return, vk::Escape }) {
        AboutDlg about;
        bool stayedOpen = false;
        whenLoopRuns([&] {
            pressKey(key);
            // A box the key left open is closed with Enter, so the test goes on.
            whenLoopRuns([&] {
                if (keyrouting::modalDialog() == &about) {
                    stayedOpen = true;
                    pressKey(vk::Return);
                }
            });
        });
        about.runModal();
        processEvents(); // the look after the key, while the box of this round still exists
        EXPECT_FALSE(stayedOpen) << key;
    }
}
