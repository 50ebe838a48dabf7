#pragma once

#include <cstdint>
#include <string_view>

// The codes that the result buffers and data processors report when a measurement cannot be set
// up. The user sees the texts of the language section "BufferError"; the log and the command-line
// engine print these names.
enum BufferError : int32_t {
    BUFFER_ERROR_OK = 0,
    BUFFER_ERROR_UNKNOWN_DATA_TYPE = 1,
    BUFFER_ERROR_MEAS_SETTINGS = 2,
    BUFFER_ERROR_CHANNELS_SETTINGS = 3,
    BUFFER_ERROR_SENSOR_SETTINGS = 4,
    BUFFER_ERROR_SENSOR_ANGLES = 5,
    BUFFER_ERROR_TRIGGER_SETTINGS = 6,
    BUFFER_ERROR_IMPROPER_FREQ_RANGES = 7,
    BUFFER_ERROR_MORE_CHANNELS_OR_IMPROPER_FREQ_RANGES = 8,
    BUFFER_ERROR_SIGNAL_SETTINGS = 9,
    BUFFER_ERROR_UNKNOWN = 10,
};

inline constexpr int32_t bufferErrorCount = 11;

// The name of a code; codes outside 0 .. 10 are named as BUFFER_ERROR_UNKNOWN.
std::string_view bufferErrorName(int32_t code);
