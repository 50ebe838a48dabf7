// The calibration page's settings file "calib.cfg". Whatever a file gives, the settings written
// from it must read back as themselves once the text form has rounded them.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/textfile/TextFileLines.h"
#include "device/calibration/CalibProcedureConfig.h"
#include "fuzz/FuzzTarget.h"
#include "testing/TempDir.h"

namespace {

// The lines the settings write as, or nothing when they cannot be written and read.
std::vector<std::wstring> rewritten(const std::filesystem::path& file, CalibProcedureConfig& config, CommSettings& comm)
{
    std::vector<std::wstring> lines;
    if (!writeCalibFile(file, config, comm) || !readCalibFile(file, config, comm)
        || !readTextFile(file, lines, 1024 * 1024)) {
        std::fprintf(stderr, "settings that were read cannot be written and read again\n");
        std::abort();
    }
    return lines;
}

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    const auto file = folder / "calib.cfg";
    testing_support::writeBytes(file, { input.begin(), input.end() });
    CalibProcedureConfig config;
    CommSettings comm = CommSettings::pageDefaults();
    if (!readCalibFile(file, config, comm)) {
        return;
    }
    // The first writing rounds numbers to their text form; from then on nothing may change.
    rewritten(file, config, comm);
    const std::vector<std::wstring> once = rewritten(file, config, comm);
    if (rewritten(file, config, comm) != once) {
        std::fprintf(stderr, "settings do not read back as written\n");
        std::abort();
    }
}

const fuzz::Registration registration("CalibSettingsFile", run);

} // namespace
