#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bearing/BearingConversion.h"
#include "core/bearing/BearingDatabaseError.h"
#include "core/measure/BearingRecord.h"

namespace k6200 {
class Stream;
}

// The bearing catalogue "bdx01.orv": the bearings the user picks a measuring point's bearing from,
// kept sorted by name. The file is never edited on the instrument; it is built from the text
// table "BearTable.csv" or replaced by a finished file, both brought on the data disc.
// A failing operation returns false and leaves its code (BearingDatabaseError) in error();
// the records then hold what was read up to the failure.
class BearingDatabase {
public:
    static constexpr uint32_t magic = 0x52414542; // the bytes "BEAR"
    static constexpr uint32_t fileVersion = 2;
    // Longest piece of a text table line taken at once, with its terminator; a longer line's rest
    // is read as the next line.
    static constexpr size_t lineCapacity = 1024;

    size_t count() const { return records_.size(); }
    const k6200::BearingRecord& at(size_t index) const { return records_[index]; }
    int32_t error() const { return error_; }
    // The version of the file last read.
    uint32_t version() const { return version_; }

    // The first record whose name equals name ignoring case; null when there is none.
    const k6200::BearingRecord* find(const std::wstring& name) const;

    // Replaces the records with the file's, after recovering an installation cut short.
    bool load(std::wstring_view path);
    // Writes the records, reads them back to check them, and only then replaces the file through
    // the safe replace: a failed save leaves the old catalogue as it was.
    bool save(std::wstring_view path);
    // Puts a catalogue file over target, once it has read as a sound catalogue; a crash during the
    // copy leaves the old target or the new one.
    bool install(std::wstring_view source, std::wstring_view target);
    // Appends the bearings of a text table. On failure line holds the line that could not be read.
    bool importCsv(std::wstring_view path, std::wstring& line);
    // Builds the catalogue file from a text table; report tells how it went.
    bool ConvertCsv(std::wstring_view csvPath, std::wstring_view databasePath, BearingConversion& report);

private:
    bool fail(int32_t code);
    bool read(k6200::Stream& stream);
    bool write(k6200::Stream& stream) const;
    // False when the stream does not hold exactly these records.
    bool verify(k6200::Stream& stream) const;
    bool importLine(const std::wstring& line);
    void sortByName();

    std::vector<k6200::BearingRecord> records_;
    int32_t error_ = BearingDatabaseError::Unknown;
    uint32_t version_ = 0;
};
