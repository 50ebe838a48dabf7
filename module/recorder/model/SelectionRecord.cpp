/*
 * Copies a range of blocks from an open record into a new one in two steps. create() checks the
 * name and writes an empty record under a temporary entry; save() opens that entry, fills it block
 * by block, closes it and then lets it take its name. save() gives false unless create() has made
 * the entry.
 */
#include "module/recorder/model/SelectionRecord.h"

#include <vector>

#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/PathText.h"
#include "core/project/Project.h"
#include "core/records/ProjectRecorder.h"
#include "core/stream/InterfaceError.h"

namespace recordlist {

namespace {

// The blocks first..last of one open record, with their preview records, into another, its header
// the source's and its start at the first block; true when every block was copied.
bool copyBlocks(k6200::ProjectRecorder& source, k6200::ProjectRecorder& target, int64_t first, int64_t last,
    const std::function<void()>& step)
{
    target.setHeader(&source.getHeader());
    // Moves the start on by the skipped blocks: with 1250000 ticks a block and first at 2, the
    // copy starts 2500000 ticks after the source.
    const FILETIME start = fileTimeFromTicks(
        fileTimeTicks(source.getStartTime()) + first * static_cast<int64_t>(source.getBlockDuration()));
    if (target.startRecording(source.getHeader().format, start) != InterfaceError::NoError) {
        return false;
    }
    bool ok = source.openDataForReading() == InterfaceError::NoError;
    // Kept apart from ok, which a later failure turns false, so that the clean-up below closes
    // just what was opened.
    const bool dataOpen = ok;
    ok = ok && source.openPreviewForReading() == InterfaceError::NoError;
    const bool previewOpen = ok;
    ok = ok && source.seekDataToBlock(first) && source.seekPreviewToRecord(first);
    std::vector<uint8_t> block(source.getBlockSize());
    std::vector<uint8_t> preview(source.getPreviewRecordSize());
    for (int64_t b = first; b <= last && ok; ++b) {
        ok = source.readData(block.data(), static_cast<uint32_t>(block.size())) == InterfaceError::NoError
            && source.readPreview(preview.data(), static_cast<uint32_t>(preview.size()))
            && target.writeData(block.data(), static_cast<uint32_t>(block.size()))
            && target.writePreview(preview.data(), static_cast<uint32_t>(preview.size()));
        // Runs for a block that failed too, so after an error the steps are one more than the
        // blocks copied.
        step();
    }
    if (previewOpen) {
        source.closePreview();
    }
    if (dataOpen) {
        source.closeData();
    }
    // The tail is written even after a failed block, as the call stands before ok; the result is
    // false all the same.
    return target.writeTail(source.getTail()) && ok;
}

} // namespace

SelectionRecord::SelectionRecord(std::wstring root, std::wstring name)
    : root_(std::move(root))
    , name_(std::move(name))
{
}

bool SelectionRecord::create()
{
    const std::wstring target = k6200::pathJoin(root_, name_);
    if (k6200::checkProjectAddress(root_, name_) != InterfaceError::NoError || !k6200::isCreatableName(target)
        || k6200::pathExists(target)) {
        return false;
    }
    entry_ = std::make_unique<k6200::FreshEntry>(target);
    k6200::ProjectRecorder record;
    record.root = root_;
    record.name = k6200::fileNameOf(entry_->path());
    // An empty record with its header, so that save() has something to open.
    return record.writeHeader() == InterfaceError::NoError;
}

bool SelectionRecord::save(
    k6200::ProjectRecorder& source, int64_t first, int64_t last, const std::function<void()>& step)
{
    if (!entry_ || !source.isOpen) {
        return false;
    }
    k6200::ProjectRecorder target;
    const bool copied = target.open(root_, k6200::fileNameOf(entry_->path())) == InterfaceError::NoError
        && copyBlocks(source, target, first, last, step);
    target.close();
    // Reached after the target is closed; a failed copy never gets as far as taking the name.
    return copied && entry_->addNew() == InterfaceError::NoError;
}

} // namespace recordlist
