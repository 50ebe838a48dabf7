/*
 * Decides in which mode the viewer runs and which buttons it may offer. The two strings reported
 * for the service become numbers, serviceStateBits() turns these into ServiceBits, and
 * buttonRules() combines the bits with the analyser's state. Nothing is kept between calls.
 */
#include "monitor/model/MonitorState.h"

#include <fmt/format.h>

#include "platform/Profile.h"
#include "platform/WideFormat.h"
#include "platform/WideText.h"

namespace monitor {

namespace {

// The start type and current state in the service manager's old numbering, which the bits test.
uint32_t startType(const std::string& unitFileState)
{
    if (unitFileState.empty() || unitFileState == "not-found") {
        return 0;
    }
    if (unitFileState == "enabled" || unitFileState == "enabled-runtime") {
        return 2; // automatic
    }
    if (unitFileState == "masked" || unitFileState == "masked-runtime") {
        return 4; // disabled
    }
    // Any other state, such as "disabled" or "static", counts as installed and startable.
    return 3; // on demand
}

uint32_t currentState(const std::string& activeState)
{
    if (activeState == "active" || activeState == "reloading") {
        return 4; // running
    }
    if (activeState == "activating") {
        return 2; // start pending
    }
    if (activeState == "deactivating") {
        return 3; // stop pending
    }
    return 1; // stopped
}

} // namespace

MonitorSettings MonitorSettings::load(const std::filesystem::path& programFolder)
{
    MonitorSettings settings;
    settings.unitProgram = programFolder / "Orv";
    const auto file = programFolder / "R2616_Monitor.ini";
    std::error_code error;
    // This overload does not throw, so a file that cannot be examined counts as absent. A file
    // without the key still sets watch-only mode, with "localhost" as the server.
    if (std::filesystem::is_regular_file(file, error)) {
        settings.watchOnly = true;
        settings.server = platform::readProfileString(file, L"Setup", L"Server", L"localhost").substr(0, 511);
    }
    return settings;
}

std::wstring MonitorSettings::caption(const std::wstring& base) const
{
    return watchOnly ? base + L" - " + server : base;
}

std::string MonitorSettings::host() const { return platform::toUtf8(server); }

uint8_t serviceStateBits(const std::string& unitFileState, const std::string& activeState)
{
    const uint32_t type = startType(unitFileState);
    if (type == 0) {
        return 0;
    }
    uint8_t bits = 0;
    // Types 2 and 3 pass this test and the next, type 4 passes neither. "enabled" with "active"
    // gives 8 + 4 + 1 = 13.
    if ((type & 2) != 0) {
        bits |= ServiceOnDemand;
    }
    if ((type & 3) != 0) {
        bits |= ServiceStartable;
    }
    const uint32_t state = currentState(activeState);
    // State 2, start pending, sets neither bit, so buttonRules() then enables no button.
    if ((state & 4) != 0) {
        bits |= ServiceRunning;
    } else if ((state & 1) != 0) {
        bits |= ServiceStopped;
    }
    return bits;
}

std::optional<ButtonStates> buttonRules(uint8_t serviceBits, bool analyserRunning)
{
    if (serviceBits == 0) {
        return std::nullopt;
    }
    const bool stopped = (serviceBits & ServiceStopped) != 0 && !analyserRunning;
    const bool running = (serviceBits & ServiceRunning) != 0 && !analyserRunning;
    // In member order: start, stop, run unit. Bits 13 enable Stop alone, and a running analyser
    // disables all three.
    return ButtonStates { stopped, running, stopped };
}

std::wstring logLine(const std::tm& local, const std::wstring& text)
{
    return fmt::format(L"{:02}:{:02}:{:02} ", local.tm_hour, local.tm_min, local.tm_sec) + text;
}

} // namespace monitor
