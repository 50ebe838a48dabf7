#pragma once

// The viewer's rules besides the status reply: its mode from the settings file, the state of the
// server's service and the buttons it allows, and the log line under the lists.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace monitor {

// "R2616_Monitor.ini" in the program's folder makes the viewer watch-only: it watches the server
// its key "Server" of section "Setup" names and offers no action. Without it the viewer runs on
// the monitoring computer itself, against "localhost".
struct MonitorSettings {
    std::wstring server = L"localhost";
    bool watchOnly = false;
    // The PC edition that "Run Kestrel Unit" starts: the instrument program beside the viewer.
    std::filesystem::path unitProgram;

    static MonitorSettings load(const std::filesystem::path& programFolder);
    // The window caption: in watch-only mode the caption and the server name.
    std::wstring caption(const std::wstring& base) const;
    // The server's name as the resolver takes it (UTF-8).
    std::string host() const;
};

// Bits of the service's state: 1 running, 2 stopped, 4 may be started, 8 starts automatically or on
// demand; 0 when the service is not installed.
enum ServiceBits : uint8_t { ServiceRunning = 1, ServiceStopped = 2, ServiceStartable = 4, ServiceOnDemand = 8 };

// The bits from what the service manager reports of the unit: its file state ("enabled",
// "disabled", "static", "masked", ...; empty or "not-found" when not installed) and its active
// state ("active", "inactive", "failed", "activating", "deactivating", "reloading").
uint8_t serviceStateBits(const std::string& unitFileState, const std::string& activeState);

struct ButtonStates {
    bool start = false;
    bool stop = false;
    bool runKestrelUnit = false;
    bool operator==(const ButtonStates&) const = default;
};

// The buttons in local mode; nothing (they keep their state) when the service state is 0.
std::optional<ButtonStates> buttonRules(uint8_t serviceBits, bool analyserRunning);

// The log line: "%H:%M:%S " of the local time and the text.
std::wstring logLine(const std::tm& local, const std::wstring& text);

} // namespace monitor
