/*
 * Gathers the names of the records that hold data once, in the constructor, then hands them to the
 * opener one per openNext call. The current batch is owned by a function-local static, so
 * setRunning destroys the batch it replaces and pointers from running become invalid.
 */
#include "core/records/RecordBatch.h"

#include "core/files/DirListing.h"
#include "core/records/ProjectRecorder.h"
#include "core/stream/InterfaceError.h"
#include "core/textfile/StringUtils.h"

namespace k6200 {

namespace {

std::unique_ptr<RecordBatch>& runningBatch()
{
    static std::unique_ptr<RecordBatch> batch;
    return batch;
}

} // namespace

RecordBatch* RecordBatch::running()
{
    return runningBatch().get();
}

void RecordBatch::setRunning(std::unique_ptr<RecordBatch> batch)
{
    runningBatch() = std::move(batch);
}

RecordBatch::RecordBatch(std::wstring recorderFolder, RecordOpener openRecord)
    : folder_(std::move(recorderFolder))
    , openRecord_(std::move(openRecord))
{
    std::vector<DirEntry> entries;
    listDirectory(entries, folder_, L"*");
    for (const DirEntry& entry : entries) {
        ProjectRecorder record;
        if (record.open(folder_, entry.name) == InterfaceError::NoError && record.hasData()) {
            names_.push_back(entry.name);
        }
        record.close();
    }
    sortStringList(names_);
}

bool RecordBatch::openNext()
{
    // A stop leaves nextIndex_ where it is, so a further call would go on with the next name.
    if (stopRequested_ || nextIndex_ >= names_.size()) {
        stopRequested_ = false;
        return false;
    }
    openRecord_(folder_, names_[nextIndex_++]);
    return true;
}

} // namespace k6200
