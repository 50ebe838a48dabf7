/*
 * Checks the viewer's settings, the service state with its button rules, and the layout of a log
 * line. The settings test rewrites one file in a temporary folder and loads it anew after each
 * change. In the service test the bits computed from a pair of systemd states go straight into the
 * button rules, so each row of the table covers both steps.
 */
#include "monitor/model/MonitorState.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/TempDir.h"

namespace {

using monitor::ButtonStates;

TEST(MonitorState, SettingsFileMakesTheViewerWatchOnly)
{
    testing_support::TempDir dir;
    // The folder is still empty, so these are the values used without a settings file.
    const auto local = monitor::MonitorSettings::load(dir.path());
    EXPECT_FALSE(local.watchOnly);
    EXPECT_EQ(local.server, L"localhost");
    EXPECT_EQ(local.caption(L"R2616 Server Monitor"), L"R2616 Server Monitor");
    EXPECT_EQ(local.unitProgram, dir / "Orv");

    // The unnamed stream closes at the end of the statement, so the text is on disk before load
    // reads it.
    std::ofstream(dir / "R2616_Monitor.ini") << "[Setup]\r\nServer=plant-pc\r\n";
    const auto remote = monitor::MonitorSettings::load(dir.path());
    EXPECT_TRUE(remote.watchOnly);
    EXPECT_EQ(remote.server, L"plant-pc");
    EXPECT_EQ(remote.caption(L"R2616 Server Monitor"), L"R2616 Server Monitor - plant-pc");

    // A name beyond Latin-1 reaches the resolver whole, as UTF-8, not narrowed unit by unit.
    std::ofstream(dir / "R2616_Monitor.ini") << "[Setup]\r\nServer=st\xC3\xA4tion-\xE2\x82\xAC\r\n";
    EXPECT_EQ(monitor::MonitorSettings::load(dir.path()).host(), "st\xC3\xA4tion-\xE2\x82\xAC");

    // A file without the Setup section falls back to the same server as no file.
    std::ofstream(dir / "R2616_Monitor.ini") << "[Other]\r\n";
    EXPECT_EQ(monitor::MonitorSettings::load(dir.path()).server, L"localhost");
}

TEST(MonitorState, ServiceStateAndButtons)
{
    struct Case {
        const char* fileState;
        const char* activeState;
        uint8_t bits;
        std::optional<ButtonStates> buttons;
    };
    // Bit 1 goes with a running service and bit 2 with a stopped one. An activating unit has
    // neither, giving 12 and no usable button, while a masked one has bit 2 without 8 and 4.
    const Case cases[] = {
        { "", "inactive", 0, std::nullopt },
        { "not-found", "inactive", 0, std::nullopt },
        { "enabled", "active", 8 | 4 | 1, ButtonStates { false, true, false } },
        { "enabled", "inactive", 8 | 4 | 2, ButtonStates { true, false, true } },
        { "disabled", "failed", 8 | 4 | 2, ButtonStates { true, false, true } },
        { "static", "deactivating", 8 | 4 | 2, ButtonStates { true, false, true } },
        { "enabled", "activating", 8 | 4, ButtonStates { false, false, false } },
        { "masked", "inactive", 2, ButtonStates { true, false, true } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fileState) + "/" + c.activeState);
        const uint8_t bits = monitor::serviceStateBits(c.fileState, c.activeState);
        EXPECT_EQ(bits, c.bits);
        EXPECT_EQ(monitor::buttonRules(bits, false), c.buttons);
    }
    // The analyser running disables all three.
    EXPECT_EQ(monitor::buttonRules(8 | 4 | 1, true), (ButtonStates { false, false, false }));
    EXPECT_EQ(monitor::buttonRules(8 | 4 | 2, true), (ButtonStates { false, false, false }));
}

TEST(MonitorState, LogLineHasTheTimeFirst)
{
    // Single-digit values show that each field is padded to two digits.
    std::tm time {};
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 1;
    EXPECT_EQ(monitor::logLine(time, L"Status updated"), L"09:05:01 Status updated");
}

} // namespace
