/*
 * Keeps bearing records in memory and moves them between a text table, a binary catalogue file and
 * the callers. Text comes in through importCsv and importLine, binary data through load and read;
 * both ways sort by name on success, which find and verify build on. save goes through write and
 * verify in memory before it touches the disk. ConvertCsv chains import, save and load on one
 * object, while install checks its source in a second one. A success does not reset error_, so the
 * code counts only after a false return.
 */
#include "core/bearing/BearingDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/export/SemicolonTokenizer.h"
#include "core/files/FileCopy.h"
#include "core/stream/Block.h"
#include "core/stream/StreamFile.h"
#include "core/textfile/TextFileLines.h"
#include "core/util/TextCompare.h"
#include "platform/CaseFold.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

using k6200::BearingRecord;

namespace {

// Longest name a text table may hold between its quotes, with the terminator; longer is a broken line.
constexpr size_t quotedNameCapacity = 511;

// Compares up to the first terminator or the end of the array, so a name that fills the array is
// not read past. Case is folded per character: "A" and "a" are equivalent, and "62042RS" comes
// before "6205" because '4' is below '5'.
bool nameBefore(const BearingRecord& a, const BearingRecord& b)
{
    return std::lexicographical_compare(std::begin(a.name), std::find(std::begin(a.name), std::end(a.name), L'\0'),
        std::begin(b.name), std::find(std::begin(b.name), std::end(b.name), L'\0'),
        [](wchar_t x, wchar_t y) { return platform::lowerCase(x) < platform::lowerCase(y); });
}

} // namespace

// Returns false so that a failing step can store its code and leave in one statement.
bool BearingDatabase::fail(int32_t code)
{
    error_ = code;
    return false;
}

// Scans from the front, so among names equal but for case the one that came first in the file
// wins. Blanks are not stripped here: a table's "6204 2RS" must be asked for as "62042RS". The
// pointer goes into records_ and does not outlive a load or an import.
const BearingRecord* BearingDatabase::find(const std::wstring& name) const
{
    for (const BearingRecord& record : records_) {
        if (wideTextEqualsNoCase(record.name, name.c_str())) {
            return &record;
        }
    }
    return nullptr;
}

// The sort has to be stable: sorting an already sorted list again then changes nothing, and verify
// can compare the re-read records position by position.
void BearingDatabase::sortByName()
{
    std::stable_sort(records_.begin(), records_.end(), nameBefore);
}

bool BearingDatabase::load(std::wstring_view path)
{
    // An installation cut short between its renames is finished or undone first.
    k6200::recoverSafeCopy(path);
    k6200::StreamFile file;
    if (!file.openRead(platform::fsPath(path))) {
        return fail(BearingDatabaseError::NotFound);
    }
    return read(file);
}

// On failure the records stay in file order, as the sort comes last.
bool BearingDatabase::read(k6200::Stream& stream)
{
    records_.clear();
    uint32_t fileMagic = 0;
    // A file too short for the magic counts as unreadable, one with four other bytes as no
    // catalogue.
    if (!stream.readU32(fileMagic)) {
        return fail(BearingDatabaseError::ReadFailed);
    }
    if (fileMagic != magic) {
        return fail(BearingDatabaseError::InvalidFile);
    }
    if (!stream.readU32(version_)) {
        return fail(BearingDatabaseError::ReadFailed);
    }
    // version_ is already stored here, so version() also tells the number of a refused file.
    if (version_ != fileVersion) {
        return fail(BearingDatabaseError::IncompatibleFile);
    }
    uint32_t expected = 0;
    k6200::BlockReader countBlock;
    if (!countBlock.begin(stream) || !countBlock.readU32(expected) || !countBlock.end()) {
        return fail(BearingDatabaseError::ReadFailed);
    }
    // The records run to the file's end; one that does not read ends them where it began.
    int64_t recordStart = stream.tell();
    // recordStart moves on after a successful read, so when the loop ends it marks the first byte
    // that belongs to no whole record.
    for (BearingRecord record; record.read(stream); recordStart = stream.tell()) {
        records_.push_back(record);
    }
    // With three stray bytes after the last record, recordStart stays 3 below the length and the
    // file is refused, even if the count is right.
    if (recordStart != stream.length()) {
        return fail(BearingDatabaseError::ReadFailed);
    }
    // Catches a file cut exactly between two records, where the test above sees a proper end.
    if (records_.size() != expected) {
        return fail(BearingDatabaseError::DamagedFile);
    }
    sortByName();
    return true;
}

bool BearingDatabase::write(k6200::Stream& stream) const
{
    k6200::BlockWriter countBlock;
    // The 8 is the size of the whole block: four bytes for the size field itself and four for the
    // count.
    if (!stream.writeU32(magic) || !stream.writeU32(fileVersion) || !countBlock.begin(stream, 8)
        || !stream.writeU32(static_cast<uint32_t>(records_.size())) || !countBlock.end()) {
        return false;
    }
    return std::all_of(records_.begin(), records_.end(), [&](const BearingRecord& r) { return r.write(stream); });
}

// Reads into a second object so that these records stay untouched. read sorts what it gets, so
// these must be in name order themselves to match. The counts are compared first because
// std::equal does not check the length of its second range.
bool BearingDatabase::verify(k6200::Stream& stream) const
{
    BearingDatabase written;
    return written.read(stream) && written.count() == count()
        && std::equal(records_.begin(), records_.end(), written.records_.begin(),
            [](const BearingRecord& a, const BearingRecord& b) { return a.equals(b); });
}

bool BearingDatabase::save(std::wstring_view path)
{
    // Magic, version and the 8-byte count block, then the records.
    uint32_t size = 16;
    // The memory stream has a fixed buffer, so the exact size is added up beforehand: one record
    // named "6204" takes 80 + 2 * 4 = 88 bytes, which makes 104 in total.
    for (const BearingRecord& record : records_) {
        size += record.blockSize();
    }
    std::vector<uint8_t> bytes(size);
    k6200::StreamMem stream;
    stream.attach(bytes.data(), size);
    if (!write(stream)) {
        return fail(BearingDatabaseError::WriteFailed);
    }
    // Writing left the position at the end; verify has to start at the magic.
    stream.rewind();
    if (!verify(stream)) {
        return fail(BearingDatabaseError::VerificationReading);
    }
    const std::filesystem::path file = platform::fsPath(path);
    if (!platform::replaceFile(file, { reinterpret_cast<const char*>(bytes.data()), bytes.size() })) {
        // A folder that is not there is told as such; any other failure is a failed write.
        std::error_code error;
        // The overload with an error code does not throw, and a failed query counts as a missing
        // folder.
        const bool folderExists = std::filesystem::is_directory(file.parent_path(), error);
        return fail(folderExists ? BearingDatabaseError::WriteFailed : BearingDatabaseError::NotFound);
    }
    return true;
}

bool BearingDatabase::install(std::wstring_view source, std::wstring_view target)
{
    // The whole file is checked, not only its head: a torn copy must not replace a sound catalogue.
    BearingDatabase candidate;
    // The candidate takes the records, so this object keeps its own and must load the target to
    // see the new ones. Only the error code is carried over.
    if (!candidate.load(source)) {
        return fail(candidate.error());
    }
    // Whatever stops the copy is reported as WriteFailed, the code by which
    // importBearingDatabaseFile knows to keep the source.
    if (k6200::copyFileSafely(source, target, nullptr) != InterfaceError::NoError) {
        return fail(BearingDatabaseError::WriteFailed);
    }
    return true;
}

// Takes eleven fields in a fixed order: number, quoted name, eight decimals, flags. The record is
// appended after the last one has been read, so a broken line leaves nothing behind.
bool BearingDatabase::importLine(const std::wstring& line)
{
    std::wstring buffer = line;
    SemicolonTokenizer tokenizer;
    tokenizer.init(buffer.data());
    BearingRecord record;
    int32_t number = 0;
    int32_t flags = 0;
    std::wstring name;
    if (!tokenizer.readInt(number) || !tokenizer.readQuoted(name, quotedNameCapacity)) {
        return false;
    }
    // The order of this list is the column order of the table.
    for (double* field : { &record.elements, &record.ballDiameter, &record.pitchDiameter, &record.contactAngle,
             &record.ftf, &record.bsf, &record.bpfo, &record.bpfi }) {
        // "nan" or "inf" is no dimension: the line is broken.
        if (!tokenizer.readDouble(*field) || !std::isfinite(*field)) {
            return false;
        }
    }
    if (!tokenizer.readInt(flags)) {
        return false;
    }
    // Designations are looked up without blanks ("6204 2RS" is "62042RS").
    std::erase(name, L' ');
    record.setName(name.c_str());
    record.number = static_cast<uint32_t>(number);
    record.flags = static_cast<uint32_t>(flags);
    records_.push_back(record);
    return true;
}

bool BearingDatabase::importCsv(std::wstring_view path, std::wstring& line)
{
    std::vector<std::wstring> lines;
    // A table of every bearing of a maker's catalogue takes some MB.
    constexpr size_t maxCsvBytes = 64 * 1024 * 1024;
    if (!readTextFile(platform::fsPath(path), lines, maxCsvBytes)) {
        return fail(BearingDatabaseError::NotFound);
    }
    constexpr size_t piece = lineCapacity - 1;
    for (const std::wstring& whole : lines) {
        // The test for offset 0 sends an empty line through once, so it is refused as broken
        // instead of being skipped. A line of 1046 characters is taken as pieces of 1023 and 23.
        for (size_t offset = 0; offset == 0 || offset < whole.size(); offset += piece) {
            // Set before parsing, so the caller gets the piece that failed.
            line = whole.substr(offset, piece);
            if (!importLine(line)) {
                return fail(BearingDatabaseError::DamagedFile);
            }
        }
    }
    sortByName();
    return true;
}

bool BearingDatabase::ConvertCsv(std::wstring_view csvPath, std::wstring_view databasePath, BearingConversion& report)
{
    // importCsv appends, so records from earlier use would otherwise end up in the new file.
    records_.clear();
    report = {};
    const auto failed = [&](BearingConversion::Stage stage) {
        report.stage = stage;
        report.error = error_;
        report.count = count();
        return false;
    };
    if (!importCsv(csvPath, report.line)) {
        return failed(BearingConversion::Stage::Reading);
    }
    if (!save(databasePath)) {
        return failed(BearingConversion::Stage::Writing);
    }
    // load can fail before read clears the records; without this the report would count the
    // imported ones as read back.
    records_.clear();
    if (!load(databasePath)) {
        return failed(BearingConversion::Stage::Loading);
    }
    // After a good import line still holds the last piece read.
    report.line.clear();
    report.count = count();
    return true;
}
