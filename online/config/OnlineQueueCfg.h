#pragma once

// The online configuration: whether a run has an online link at all, the size of its result queue,
// where its server listens, and the regulator parameters of every measurement. "online.cfg" in the
// data folder holds [Queue], [Server] and the default [Regulator]; the project's
// "regulators_<project>.cfg" holds sections named by lists of measurement ids, each overriding the
// defaults for those measurements.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace k6200 {

struct RegulatorSettings {
    bool allReadings = false;
    int32_t shortDynamicMaxSamples = 4096;
    // Seconds.
    int64_t staticsIntervalSave = 21600;
    int64_t shortDynamicsIntervalSave = 21600;
    int64_t longDynamicsIntervalSave = 21600;
    int64_t intervalCheckChanges = 21600;
    int64_t intervalCheckRunups = 86400;
    bool adaptive = true;
    // Relative steps parted by ','; thresholds as "unit,number" pairs parted by ';'.
    std::wstring relativeSteps = L"0.05,0.1,0.2,0.5";
    std::wstring absoluteChange = L"µm,10;mm/s,0.1;g,0.1;mV,5";
    std::wstring minimumLevel = L"µm,100;mm/s,0.5;g,0.5;mV,100";
    int32_t nMaxAbs = 50;
    double nMaxRel = 0.15;
    double nMinRel = 0.3;
    double signsRel = 0.2;
    int32_t runupsMax = 5;
    int32_t runupsMin = 2;
    int32_t log = 0;
    int32_t summaryInterval = 3600; // seconds
};

class OnlineQueueCfg {
public:
    struct Section {
        std::vector<int32_t> ids;
        RegulatorSettings settings;
    };

    static OnlineQueueCfg& instance();

    RegulatorSettings defaults;
    std::vector<Section> sections;
    int32_t useQueue = 1;
    uint32_t optimalPacket = 50'000'000;
    uint32_t memoryPackets = 10;
    uint32_t filePackets = 200;
    std::wstring bindAddress;
    std::wstring allowedPeers;

    // Back to the defaults (the sections stay), then the keys "online.cfg" holds. A key that is
    // missing, empty or not a number keeps its value.
    void load(const std::filesystem::path& file);
    // Only then does a run get an online link.
    bool isQueueUsed() const { return useQueue > 1; }
    // Replaces the sections by those of a regulator file.
    void loadIds(const std::filesystem::path& file);
    // The settings of the first section listing the id; the defaults when none does.
    const RegulatorSettings& findSettings(int32_t id) const;
};

} // namespace k6200
