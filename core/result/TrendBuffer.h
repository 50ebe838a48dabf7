#pragma once

// A bounded history of one result buffer's values: one row per result with its time stamp, its
// seconds since the trend's origin, the machine speed and one value per column, with running
// extremes for the trend graphs. It has no lock of its own: its result buffer's lock covers it.
// Arrays are allocated once per configuration; a full trend drops capacity - keep rows at once.

#include <cstdint>
#include <string>
#include <vector>

#include "core/units/Unit.h"
#include "core/util/FileTime.h"

struct ResultHeader;

class TrendBuffer {
public:
    TrendBuffer() = default;

    // Live trends: the first row pushed afterwards takes the trend clock's start as origin.
    // keep >= capacity allocates keep + 1 rows; 0 columns leaves the trend unallocated.
    void configure(uint32_t keep, uint32_t capacity, uint32_t columns);
    // History trends, whose origin the caller chooses.
    void configureWithOrigin(uint32_t keep, uint32_t capacity, uint32_t columns, FILETIME origin);
    // Forgets the rows; arrays and extremes stay.
    void clear() { rowCount_ = 0; }
    void free();

    // Appends a row stamped with the result's time and speed; the caller then fills its columns
    // with setValue. An unallocated trend takes no rows.
    void pushRow(const ResultHeader& header);
    // Into the row pushed last; column must be below the column count.
    void setValue(uint32_t column, double value);
    void removeFirst(uint32_t count);

    // The visible time window of a trend graph. The caller keeps the four window values between
    // calls (zero for a new span). A span of 0 or less covers the whole trend; a positive span
    // scrolls by a third of itself once the newest row passes the right edge, and rows that
    // scroll out on the left are dropped.
    void window(FILETIME& start, FILETIME& end, double& startSeconds, double& endSeconds, int64_t span);

    void allocateMarks();
    // Marks the newest row stamped with time, when marks exist.
    void markRow(FILETIME time);

    uint32_t columnCount() const { return columnCount_; }
    uint32_t rowCount() const { return rowCount_; }
    uint32_t lastRow() const { return lastRow_; }
    uint32_t keep() const { return keep_; }
    uint32_t capacity() const { return capacity_; }
    FILETIME origin() const { return origin_; }

    const FILETIME* times() const { return times_.data(); }
    const double* seconds() const { return seconds_.data(); }
    const double* speeds() const { return speeds_.data(); }
    const double* column(uint32_t i) const { return columns_[i].data(); }
    double columnMinimum(uint32_t i) const { return columnMinima_[i]; }
    double columnMaximum(uint32_t i) const { return columnMaxima_[i]; }
    double speedMinimum() const { return speedMinimum_; }
    double speedMaximum() const { return speedMaximum_; }
    // Null until allocateMarks.
    const uint8_t* marks() const { return marks_.empty() ? nullptr : marks_.data(); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const k6200::Unit& unit() const { return unit_; }
    void setUnit(const k6200::Unit& unit) { unit_ = unit; }

private:
    double secondsFromOrigin(const FILETIME& time) const { return fileTimeDiffSeconds(time, origin_); }
    void recomputeExtremes();

    bool restartPending_ = false;
    uint32_t columnCount_ = 0;
    FILETIME origin_;
    std::vector<FILETIME> times_;
    std::vector<double> seconds_;
    std::vector<double> speeds_;
    std::vector<std::vector<double>> columns_;
    std::vector<double> columnMinima_;
    std::vector<double> columnMaxima_;
    std::vector<uint8_t> marks_;
    double speedMinimum_ = 0.0;
    double speedMaximum_ = 0.0;
    std::string name_;
    k6200::Unit unit_;
    uint32_t rowCount_ = 0;
    uint32_t lastRow_ = 0;
    uint32_t keep_ = 0;
    uint32_t capacity_ = 0;
};
