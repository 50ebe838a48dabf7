#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "device/calibration/CalibProcedureConfig.h"
#include "device/calibration/KpResult.h"
#include "device/ftdi/CommThreadStreamed.h"

class CommDevFtdi;
class KpEngine;

// Opens the station's line: the adapter by its description, the time-outs, 8 data bits, 1 stop
// bit, no parity, the baud rate. The first failing step is the thread's error; false then.
bool openCommPort(CommDevFtdi& device, CommThread& errorSink, const CommSettings& settings, uint32_t readMs, uint32_t writeMs);

// The calibration station's packets, apart from the line.
namespace kpProtocol {

// code, then ":" and the data when there is data, then ";".
std::string buildAnswer(char code, std::string_view data);
// The text between the packet's first ":" and the next ";".
std::string settingsText(std::string_view packet);
// Items key "=" value, separated by ",", read as UTF-8 into the settings; the stamp is new. The
// sensitivities and report files may only be named, not placed: a value with a folder in it is
// refused and the field keeps its value. False when something was refused.
bool parseSettingsText(std::string_view text, CalibProcedureConfig& config);
// A file name without any folder part.
bool isBareFileName(std::wstring_view name);

} // namespace kpProtocol

// Serves the station's line for one connection: the station sends one command packet at a time
// ("s" settings, "g" result, "X" start, "x" stop and end, "v" version, "n" name) and gets one
// answer for each. The engine is the page's; the thread only exchanges copies with it.
class KpThread : public CommThreadStreamed {
public:
    // The instrument's name that "n" answers with (8-bit text; empty unless set).
    KpThread(CommDev& device, KpEngine& engine, std::string name = {});
    ~KpThread() override;

    // One packet, answered on the line; the loop's work for each packet it takes.
    void servePacket(const std::string& packet);

protected:
    void run() override;

private:
    void sendAnswer(char code, std::string_view data = {});

    KpEngine& engine_;
    std::string name_;
    CalibProcedureConfig cfg_;
    KpResult lastResult_;
};
