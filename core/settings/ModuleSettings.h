#pragma once

// Settings of the log, the displays, the online board, the multiplexer and several modules, as
// the main settings file and the profiles keep them. One process-wide record each.

#include <cstdint>
#include <vector>

#include "core/measure/SensorAC.h"

struct LogSettings {
    bool logDataHeads = false;
    bool logData = false;
    bool logOpcSaves = false;
};

namespace k6200 {
struct GraphViewSettings;
}

// The spectrum display defaults a new measurement's graph starts from.
struct SpecSettings {
    int32_t detect = 0;
    int32_t metricX = 0;
    int32_t metricY = 0;
    bool usePeakList = false;
    int32_t graphLines = 0;

    void clear() { *this = SpecSettings(); }
    void applyTo(k6200::GraphViewSettings& view) const;
};

struct RunupGlobals {
    int32_t maxMemorySize = 1000;
    int32_t timeUnit = 0;
    int32_t length = 0;
    int32_t trendAxe = 0;
    int32_t onlineTrendMinutes = 0;
};

struct OnlineBoardSettings {
    int32_t port = -1;
    int32_t wdt = 10000;
    bool keepVals = false;
};

struct MultiplexerSettings {
    int32_t port = -1; // negative: no multiplexer
    bool checkIcp = true;
};

struct SpeedCheckSettings {
    bool use = false;
    uint8_t channel = 0;
    double expectedSpeedHz = 50.0;
    int32_t tolerancePercent = 5;
    double resolutionHz = 0.5;
};

struct WavExportSettings {
    int32_t rangeType = 1; // scaling mode
    double rangeValue = 1.5; // full-scale volts for scaling mode 0
    std::vector<double> gains = std::vector<double>(4, 1.0); // a gain of 0 leaves the channel out
    bool mixer = false;
};

// Bounds that keep every scaled WAV sample finite. A gain is allowed up to wavGainLimit either way;
// a range value of 0 or less stands for automatic scaling, above 0 it lies within the two bounds.
inline constexpr double wavGainLimit = 1e6;
inline constexpr double wavRangeMinimum = 1e-3;
inline constexpr double wavRangeMaximum = 1e3;
bool isAllowedWavGain(double gain);
bool isAllowedWavRange(double value);

struct UltrasoundSettings {
    int32_t dbMin = 0;
    int32_t dbMax = 120;
    k6200::SensorAC sensor = defaultSensor();

    static k6200::SensorAC defaultSensor();
};

struct BumpTestSettings {
    uint8_t channel = 0;
    uint8_t hits = 4;
    int32_t pretrigPercent = 25;
    int32_t trigLevelPercent = 25;
};

struct ModuleSettings {
    LogSettings log;
    SpecSettings spec;
    RunupGlobals runup;
    uint8_t moravChannel = 0;
    uint8_t lubriChannel = 0;
    OnlineBoardSettings onlineBoard;
    MultiplexerSettings multiplexer;
    SpeedCheckSettings speedCheck;
    WavExportSettings wavExport;
    UltrasoundSettings ultrasound;
    BumpTestSettings bumpTest;

    static ModuleSettings& live();
};
