/*
 * Turns a calibration result into one line of text and adds such a line to a report file so that a
 * failed attempt leaves no partial line behind. line() does no file work; append() writes the text
 * exactly as given, and takes back its own change when the write or a sync fails.
 */
#include "module/calibration/model/CalibReport.h"

#include <cstdint>
#include <system_error>

#include "core/stream/StreamFile.h"
#include "core/util/Printf.h"
#include "platform/FileReplace.h"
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
    std::error_code error;
    // Asked before openAppend, which can itself create the file; the answer later decides between
    // removing the file and cutting it back to its earlier length.
    const bool created = !std::filesystem::exists(file, error);
    k6200::StreamFile report;
    if (!report.openAppend(file)) {
        return false;
    }
    const int64_t start = report.tell();
    // Written only once it is on the disc, with the file's name when this line made the file.
    if (report.writeWhole(line.data(), static_cast<uint32_t>(line.size())) && report.sync()
        && (!created || platform::syncFolderOf(file))) {
        return true;
    }
    if (created) {
        std::filesystem::remove(file, error);
    } else {
        report.setLength(start);
    }
    return false;
}

} // namespace calibReport
