/*
 * Turns an error code into its printable name by indexing a constant table, after codes outside it
 * are replaced by the unknown code.
 */
#include "core/config/BufferErrorNames.h"

#include <array>

namespace {

// Position is the code, so the order must match the enum.
constexpr std::array<std::string_view, bufferErrorCount> names = {
    "BUFFER_ERROR_OK",
    "BUFFER_ERROR_UNKNOWN_DATA_TYPE",
    "BUFFER_ERROR_MEAS_SETTINGS",
    "BUFFER_ERROR_CHANNELS_SETTINGS",
    "BUFFER_ERROR_SENSOR_SETTINGS",
    "BUFFER_ERROR_SENSOR_ANGLES",
    "BUFFER_ERROR_TRIGGER_SETTINGS",
    "BUFFER_ERROR_IMPROPER_FREQ_RANGES",
    "BUFFER_ERROR_MORE_CHANNELS_OR_IMPROPER_FREQ_RANGES",
    "BUFFER_ERROR_SIGNAL_SETTINGS",
    "BUFFER_ERROR_UNKNOWN",
};

} // namespace

std::string_view bufferErrorName(int32_t code)
{
    if (code < 0 || code >= bufferErrorCount) {
        code = BUFFER_ERROR_UNKNOWN;
    }
    return names[static_cast<size_t>(code)];
}
