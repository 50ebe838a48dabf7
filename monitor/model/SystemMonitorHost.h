#pragma once

#include "monitor/model/MonitorHost.h"

namespace monitor {

// The computer itself: the service is systemd's unit "R2616_Server.service", the analyser a
// process of this user named "R2616_SignalAnalyser".
class SystemMonitorHost : public MonitorHost {
public:
    static constexpr const char* serviceUnit = "R2616_Server.service";
    static constexpr const char* analyserName = "R2616_SignalAnalyser";

    uint8_t serviceState() override;
    bool analyserRunning() override;
    void startService() override;
    void stopService() override;
    void runUnitProgram(const std::filesystem::path& program) override;
};

} // namespace monitor
