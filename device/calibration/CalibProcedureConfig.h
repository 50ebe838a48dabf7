#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "device/calibration/KeyValueMap.h"

// One calibration procedure: the sensor and how it converts, the input and its unit, the filters,
// how long to settle and measure, what the display shows and the expected output. It travels as
// key/value text: the lines of "calib.cfg" and the items of the station's settings packet.
struct CalibProcedureConfig {
    struct Sensor {
        std::wstring file; // sensitivities file; empty: the fixed sensitivity
        double sensitivity = 1.0;
        std::wstring unit = L"mV";
    };
    struct Board {
        int32_t fsc = 32768;
        uint8_t channel = 0; // unit index x AC channels per unit + input index
        bool icp = false;
        bool turnOffHipass = false;
        bool operator==(const Board&) const = default;
    };
    struct Filters {
        bool useDcCanceler = false;
        bool useFir = false;
        double hp = 0.0;
        double lp = 0.0;
        bool useEnvelope = false;
    };
    struct Proc {
        int32_t settlingLen = 65536;
        uint32_t measLen = 32768;
        uint32_t measCnt = 5; // 1: measure continuously
        int32_t useSettlingHann = 0; // 0 none, 1 over settlingLen, 2 over half of it
        uint32_t viewPeriods = 4;
    };
    struct View {
        // The main quantity of the display and the report; any other value is the RMS level.
        static constexpr int32_t frequency = 1;
        int32_t view = 0;
        bool exportCsv = false;
        std::wstring csvPath;
    };
    struct Output {
        double value = 0.0;
        std::wstring unit = L"mV";
        double tolerance = 10.0;
        double maxDvt = 0.1;
    };

    // Tick count of the last change; records with equal stamps count as equal.
    uint32_t stamp = 0;
    Sensor sensor;
    Board board;
    Filters filters;
    Proc proc;
    View view;
    Output output;
};

// The serial line to the station.
struct CommSettings {
    std::string descriptor; // the USB-serial adapter's description
    uint32_t baud = 0;
    // "USB Serial Converter" at 115200 baud.
    static CommSettings pageDefaults();
};

// The groups "meas" (sensor, board, filters, proc), "orv" (the view) and "output" under the prefix,
// as the station's settings packet names them; the stamp is not read.
void readCalibProcedureConfig(const KeyValueMap& map, const std::wstring& prefix, CalibProcedureConfig& config);

// The calibration page's settings file "calib.cfg": sections "[connection]", "[device]",
// "[output]" and "[orv]". Reading keeps what a missing file, section or key does not give.
// The CSV report the calibration page appends to: a relative name, as the station may set it, lies
// in the data folder; an absolute path, which the page's own dialog gives, stands as it is.
std::filesystem::path calibReportFile(const std::filesystem::path& dataFolder, const std::wstring& csvPath);

bool writeCalibFile(const std::filesystem::path& file, const CalibProcedureConfig& config, const CommSettings& comm);
bool readCalibFile(const std::filesystem::path& file, CalibProcedureConfig& config, CommSettings& comm);
