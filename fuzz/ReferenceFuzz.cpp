// A measurement node's reference file, read by the node's result buffer of the kind the first
// byte picks.

#include <mutex>

#include "core/project/NodeFiles.h"
#include "fuzz/FuzzMeasurement.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

void run(fuzz::Input input)
{
    if (input.empty()) {
        return;
    }
    fuzz::FuzzMeasurement measurement(input[0]);
    if (!measurement.buffer) {
        return;
    }
    testing_support::TempDir folder;
    const std::wstring folderPath = platform::widePath(folder.path());
    const auto file = input.subspan(1);
    testing_support::writeBytes(
        platform::fsPath(k6200::refFilePath(fuzz::FuzzMeasurement::nodeId, folderPath)), { file.begin(), file.end() });

    std::lock_guard guard(*measurement.buffer);
    measurement.buffer->loadReference(folderPath);
}

const fuzz::Registration registration("Reference", run);

} // namespace
