#include "module/calibration/model/CalibReport.h"

#include <cstdint>

#include "core/stream/StreamFile.h"
#include "core/util/Printf.h"
#include "signal/detect/VectorStatistics.h"

namespace calibReport {

std::string line(const CalibProcedureConfig& config, const KpResult& result)
{
    std::string text;
    auto put = [&text](double value) { text += printfText("%g;", value); };
    if (config.view.view == CalibProcedureConfig::View::frequency) {
        for (double frequency : result.frequencies) {
            put(frequency);
        }
    } else {
        put(median(result.frequencies));
        for (double value : result.values) {
            put(value);
        }
    }
    return text + "\n";
}

bool append(const std::filesystem::path& file, const std::string& line)
{
    k6200::StreamFile report;
    return report.openAppend(file) && report.writeWhole(line.data(), static_cast<uint32_t>(line.size()));
}

} // namespace calibReport
