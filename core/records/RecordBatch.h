#pragma once

// Replays every stored record of the recorder, one after the other, as the analyser's measuring
// unit, so that one measurement set-up is applied to all of them in turn.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace k6200 {

class RecordBatch {
public:
    // Opens a record of the folder as the replayed measuring unit. What it reports does not
    // matter to the batch: a record that fails to open still counts as done.
    using RecordOpener = std::function<bool(std::wstring_view folder, std::wstring_view name)>;

    // The records of the recorder folder whose "data" is not empty, in name order.
    RecordBatch(std::wstring recorderFolder, RecordOpener openRecord);

    // Opens the next record; false, and the stop request cleared, when the batch is over.
    bool openNext();
    // Ends the batch at the next openNext.
    void requestStop() { stopRequested_ = true; }

    // The batch being analysed, null when none: the choice that starts a batch sets it, the page
    // that measures the records ends it after the last one. User-interface thread only.
    static RecordBatch* running();
    static void setRunning(std::unique_ptr<RecordBatch> batch);

    const std::vector<std::wstring>& names() const { return names_; }
    size_t nextIndex() const { return nextIndex_; }

private:
    std::wstring folder_;
    RecordOpener openRecord_;
    std::vector<std::wstring> names_;
    size_t nextIndex_ = 0;
    bool stopRequested_ = false;
};

} // namespace k6200
