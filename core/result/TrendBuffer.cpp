/*
 * Keeps the rows in parallel arrays where one index means one row, so a drop has to shift each of
 * them alike. The arrays stay at full capacity and rowCount_ says how much of them counts. After
 * configure, each result is one pushRow followed by its setValue calls. A full trend or a
 * scrolling window drops the oldest rows and then recomputes the extremes of the rest.
 */
#include "core/result/TrendBuffer.h"

#include <algorithm>

#include "core/result/ResultHeader.h"
#include "core/result/TrendClock.h"
#include "core/util/NoValue.h"

namespace {

// The start values are inverted, so the first real value becomes both minimum and maximum.
constexpr double kMinimumStart = kNoValue;
constexpr double kMaximumStart = -kNoValue;
// The window of a one-row trend: 1 ms.
constexpr int64_t kSingleRowSpan = 10000;

// NaN compares false too, so it stays out of the extremes just as kNoValue does.
bool isValue(double value) { return value < kNoValue; }

void widen(double value, double& minimum, double& maximum)
{
    if (isValue(value)) {
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
}

// Shifts the kept rows to the front and leaves the vector's size alone. The ranges may overlap,
// which a forward move allows because the target lies before the source.
template <typename T> void dropFront(std::vector<T>& rows, uint32_t count, uint32_t remaining)
{
    std::move(rows.begin() + count, rows.begin() + count + remaining, rows.begin());
}

} // namespace

void TrendBuffer::free()
{
    times_ = {};
    seconds_ = {};
    speeds_ = {};
    columns_ = {};
    columnMinima_ = {};
    columnMaxima_ = {};
    marks_ = {};
    columnCount_ = 0;
    rowCount_ = 0;
    lastRow_ = 0;
    keep_ = 0;
    capacity_ = 0;
}

void TrendBuffer::configure(uint32_t keep, uint32_t capacity, uint32_t columns)
{
    free();
    restartPending_ = true;
    columnCount_ = columns;
    if (columns == 0) {
        return;
    }
    keep_ = keep;
    // Keeps capacity above keep, so dropping capacity - keep rows frees at least one slot: keep
    // 100 with capacity 100 allocates 101.
    capacity_ = keep >= capacity ? keep + 1 : capacity;
    times_.assign(capacity_, FILETIME {});
    seconds_.assign(capacity_, 0.0);
    speeds_.assign(capacity_, 0.0);
    columns_.assign(columns, std::vector<double>(capacity_, 0.0));
    columnMinima_.assign(columns, kMinimumStart);
    columnMaxima_.assign(columns, kMaximumStart);
    speedMinimum_ = kMinimumStart;
    speedMaximum_ = kMaximumStart;
    unit_ = k6200::Unit {};
}

void TrendBuffer::configureWithOrigin(uint32_t keep, uint32_t capacity, uint32_t columns, FILETIME origin)
{
    configure(keep, capacity, columns);
    origin_ = origin;
    // Has to follow configure, which sets the flag; left set, the first pushRow would replace the
    // origin with the trend clock's start.
    restartPending_ = false;
}

void TrendBuffer::pushRow(const ResultHeader& header)
{
    if (capacity_ == 0) {
        return;
    }
    if (rowCount_ >= capacity_) {
        // With capacity 120 and keep 100, the push after the 120th row drops 20 rows, so the
        // arrays are shifted once per 20 results and not on each one.
        removeFirst(capacity_ - keep_);
    }
    if (restartPending_) {
        origin_ = TrendClock::instance().start();
        restartPending_ = false;
    }
    uint32_t row = rowCount_;
    times_[row] = header.timeStamp;
    seconds_[row] = secondsFromOrigin(header.timeStamp);
    speeds_[row] = header.speed;
    if (!marks_.empty()) {
        marks_[row] = 0;
    }
    widen(header.speed, speedMinimum_, speedMaximum_);
    lastRow_ = row;
    rowCount_ = row + 1;
}

void TrendBuffer::setValue(uint32_t column, double value)
{
    // Belongs right after pushRow: removeFirst shifts the rows but does not adjust lastRow_.
    columns_[column][lastRow_] = value;
    widen(value, columnMinima_[column], columnMaxima_[column]);
}

void TrendBuffer::removeFirst(uint32_t count)
{
    if (count >= rowCount_) {
        rowCount_ = 0;
        return;
    }
    uint32_t remaining = rowCount_ - count;
    rowCount_ = remaining;
    dropFront(times_, count, remaining);
    dropFront(seconds_, count, remaining);
    dropFront(speeds_, count, remaining);
    if (!marks_.empty()) {
        dropFront(marks_, count, remaining);
    }
    for (auto& column : columns_) {
        dropFront(column, count, remaining);
    }
    // widen can only extend the extremes, and a dropped row may have held one of them.
    recomputeExtremes();
}

void TrendBuffer::recomputeExtremes()
{
    speedMinimum_ = kMinimumStart;
    speedMaximum_ = kMaximumStart;
    for (uint32_t row = 0; row < rowCount_; ++row) {
        widen(speeds_[row], speedMinimum_, speedMaximum_);
    }
    for (uint32_t c = 0; c < columnCount_; ++c) {
        columnMinima_[c] = kMinimumStart;
        columnMaxima_[c] = kMaximumStart;
        for (uint32_t row = 0; row < rowCount_; ++row) {
            widen(columns_[c][row], columnMinima_[c], columnMaxima_[c]);
        }
    }
}

void TrendBuffer::window(FILETIME& start, FILETIME& end, double& startSeconds, double& endSeconds, int64_t span)
{
    if (rowCount_ == 0) {
        return;
    }
    const FILETIME newest = times_[rowCount_ - 1];
    if (span <= 0) {
        start = times_[0];
        startSeconds = seconds_[0];
        if (rowCount_ == 1) {
            end = fileTimeFromTicks(fileTimeTicks(start) + kSingleRowSpan);
            endSeconds = secondsFromOrigin(end);
        } else {
            end = newest;
            endSeconds = seconds_[rowCount_ - 1];
        }
        return;
    }
    if (fileTimeLess(end, newest)) {
        if (endSeconds == 0.0) {
            // Never placed: the window starts at the origin.
            start = origin_;
            end = fileTimeFromTicks(fileTimeTicks(origin_) + span);
        }
        // Whole thirds of the span until the newest row is inside, counted rather than looped,
        // and at least one tick each so a span below three ticks cannot stall.
        const int64_t step = std::max<int64_t>(span / 3, 1);
        // For a span of 30 s and the newest row at 47 s, a window of 0 to 30 s is 17 s behind.
        // Rounded up, that is two steps of 10 s, giving 20 to 50 s. A newest row at 5 s leaves a
        // freshly placed window where it is.
        const int64_t behind = fileTimeDiff(newest, end);
        if (behind > 0) {
            end = fileTimeFromTicks(fileTimeTicks(end) + (behind + step - 1) / step * step);
            start = fileTimeFromTicks(fileTimeTicks(end) - span);
        }
        startSeconds = secondsFromOrigin(start);
        endSeconds = secondsFromOrigin(end);
    }
    if (fileTimeGreater(start, times_[0])) {
        uint32_t firstVisible = 0;
        while (firstVisible < rowCount_ && fileTimeLess(times_[firstVisible], start)) {
            ++firstVisible;
        }
        // The count stops at the first row inside the window, so this relies on rows being pushed
        // in time order.
        removeFirst(firstVisible);
    }
}

// Call it after configure, which discards the marks.
void TrendBuffer::allocateMarks() { marks_.assign(capacity_, 0); }

void TrendBuffer::markRow(FILETIME time)
{
    if (marks_.empty()) {
        return;
    }
    for (uint32_t row = rowCount_; row-- > 0;) {
        if (fileTimeEqual(times_[row], time)) {
            marks_[row] = 1;
            return;
        }
    }
}
