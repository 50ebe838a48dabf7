// A measurement node's result file, indexed by the node's result buffer of the kind the first
// byte picks; then stored results are shown one by one, the history trend is rebuilt, and the file
// is opened for appending, which walks its records to cut off a torn one at the end or to move
// damage behind them apart.

#include <algorithm>
#include <mutex>

#include "core/project/NodeFiles.h"
#include "fuzz/FuzzMeasurement.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

constexpr uint32_t resultsShown = 16;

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
        platform::fsPath(k6200::dataFilePath(fuzz::FuzzMeasurement::nodeId, folderPath)), { file.begin(), file.end() });

    k6200::DataBuffer& buffer = *measurement.buffer;
    std::lock_guard guard(buffer);
    buffer.openDataFile(folderPath);
    const uint32_t count = buffer.getResultCount();
    for (uint32_t i = 0; i < std::min(count, resultsShown); ++i) {
        buffer.selectStoredResult(i);
    }
    if (count > 0) {
        buffer.rebuildHistory(buffer.getResultEntry(0)->header.timeStamp);
    }
    buffer.closeFile();
    buffer.openAppend(folderPath);
    buffer.closeFile();
}

const fuzz::Registration registration("ResultFile", run);

} // namespace
