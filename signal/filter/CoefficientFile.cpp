/*
 * Turns the text of a coefficient file into records and picks the one a filter design needs. The
 * text is cut into lines, counted lines are grouped by position into raw records, and numbers are
 * parsed only when a record is decoded, apart from the cutoff, which the search needs at once.
 * Parsed files sit in a cache shared by all threads under a mutex and are handed out as shared
 * pointers to const, so a lookup can go on reading its copy while another thread replaces the
 * entry. Failures come back as an empty optional, a null pointer or false.
 */
#include "signal/filter/CoefficientFile.h"

#include "core/util/Printf.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <string_view>
#include <vector>

namespace {

constexpr int linesPerRecord = 9;

bool startsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

bool continuesNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The numbers of a line: each starts at a digit or a sign and is read in fixed notation; whatever
// lies between numbers (semicolons, blanks, text) is skipped.
std::vector<double> numbersOf(const std::string& line)
{
    std::vector<double> numbers;
    size_t i = 0;
    while (i < line.size()) {
        if (!startsNumber(line[i])) {
            ++i;
            continue;
        }
        bool negative = false;
        // The sign is taken off by hand because from_chars accepts no leading plus.
        if (line[i] == '+' || line[i] == '-') {
            negative = line[i] == '-';
            ++i;
        }
        double value = 0.0;
        const char* first = line.data() + i;
        const char* last = line.data() + line.size();
        auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
        // A failed conversion, such as a lone sign or a value out of range, still yields a zero,
        // so the numbers after it keep their place in the row.
        if (error != std::errc()) {
            value = 0.0;
            end = first;
        }
        i = static_cast<size_t>(end - line.data());
        // Swallows what is left of a malformed number so that it does not count as another one:
        // "1.2.3" gives 1.2 alone. An exponent is not covered, so "1e-5" gives the two numbers 1
        // and -5; files must use plain decimals.
        while (i < line.size() && continuesNumber(line[i])) {
            ++i;
        }
        numbers.push_back(negative ? -value : value);
    }
    return numbers;
}

bool countsAsLine(const std::string& line, bool skipAnyWhiteSpace)
{
    if (line.empty() || line[0] == ' ' || line[0] == '\t') {
        return false;
    }
    return skipAnyWhiteSpace ? std::string_view("\r\v\f").find(line[0]) == std::string_view::npos : line[0] != '\0';
}

struct RawRecord {
    double cutoff = 0.0;
    std::vector<std::string> body; // up to eight lines after the cutoff
};

// Lines are assigned purely by position: one cutoff line, then eight body lines, then the next
// cutoff. A new record starts only when the previous one is full, so only the last can be
// incomplete, and one line too many or too few shifts all the records after it.
std::vector<RawRecord> readRecords(std::string_view text, bool skipAnyWhiteSpace)
{
    std::vector<RawRecord> records;
    std::string line;
    size_t begin = 0;
    while (begin < text.size()) {
        // Without a final newline find returns npos, which min turns into the text's end; begin
        // then passes the size and the loop stops.
        const size_t end = std::min(text.find('\n', begin), text.size());
        line.assign(text.substr(begin, end - begin));
        begin = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!countsAsLine(line, skipAnyWhiteSpace)) {
            continue;
        }
        if (records.empty() || records.back().body.size() == linesPerRecord - 1) {
            const auto numbers = numbersOf(line);
            records.push_back({ numbers.empty() ? 0.0 : numbers.front(), {} });
        } else {
            records.back().body.push_back(line);
        }
    }
    return records;
}

// A file's records as last read by one rule, kept with the text they were read from.
struct ReadFile {
    std::string text;
    std::vector<RawRecord> records;
};

// Every filter of a run looks its coefficients up in the same few files: each is read in full
// every time, so a changed file is never missed, but parsed again only when its text changed.
std::shared_ptr<const ReadFile> readFile(const std::filesystem::path& file, bool skipAnyWhiteSpace)
{
    std::string text;
    // Reading happens before the lock is taken, so slow file access does not hold up other
    // threads; comparing and parsing happen under it.
    if (platform::readRegularFile(file, CoefficientFile::maxFileBytes, text) != 0) {
        return nullptr;
    }
    static std::mutex lock;
    static std::map<std::pair<std::filesystem::path, bool>, std::shared_ptr<const ReadFile>> files;
    std::lock_guard guard(lock);
    // The rule is part of the key because the same text can split into different records under
    // each rule. A new key starts with a null pointer, which forces the first parse.
    auto& known = files[{ file, skipAnyWhiteSpace }];
    if (!known || known->text != text) {
        auto records = readRecords(text, skipAnyWhiteSpace);
        // The records own copies of their lines, so moving the text afterwards leaves them intact.
        known = std::make_shared<const ReadFile>(ReadFile { std::move(text), std::move(records) });
    }
    return known;
}

bool isComplete(const RawRecord& record)
{
    return record.body.size() == linesPerRecord - 1;
}

std::optional<CoefficientRecord> decode(const RawRecord& raw)
{
    if (!isComplete(raw)) {
        return std::nullopt;
    }
    CoefficientRecord record;
    record.cutoff = static_cast<float>(raw.cutoff);
    for (int section = 0; section < 5; ++section) {
        const auto numbers = numbersOf(raw.body[section]);
        if (numbers.size() < 6) {
            return std::nullopt;
        }
        for (int k = 0; k < 6; ++k) {
            record.taps[6 * section + k] = numbers[k];
        }
    }
    const auto inputGain = numbersOf(raw.body[6]);
    const auto outputGain = numbersOf(raw.body[7]);
    if (inputGain.empty() || outputGain.empty()) {
        return std::nullopt;
    }
    record.inputGain = inputGain.front();
    record.outputGain = outputGain.front();
    return record;
}

} // namespace

namespace CoefficientFile {

const char* highPassFile(int32_t order)
{
    switch (order) {
    case 0:
        return "HP.txt";
    case 1:
        return "IHP.txt";
    case 2:
        return "IIHP.txt";
    default:
        return nullptr;
    }
}

std::optional<CoefficientRecord> lookup(const std::filesystem::path& file, float wantedCutoff, bool clamp)
{
    return lookup(file, wantedCutoff, LookupRules { clamp, false, false });
}

// Walks the records upwards, keeping the cutoff before the current one, and stops at an exact
// match or at the first interval that holds the wanted value. This relies on ascending cutoffs.
std::optional<CoefficientRecord> lookup(const std::filesystem::path& file, double wantedCutoff, const LookupRules& rules)
{
    const auto read = readFile(file, rules.skipAnyWhiteSpace);
    if (!read) {
        return std::nullopt;
    }
    const std::vector<RawRecord>& records = read->records;
    // The comparison in the precision the caller asked for.
    const auto compared = [&](double value) {
        // Rounding both sides to float lets a request of 0.1f match a file entry of 0.1, which
        // differ when compared as doubles.
        return rules.doublePrecision ? value : static_cast<double>(static_cast<float>(value));
    };
    const double wanted = compared(wantedCutoff);
    double previous = 0.0;
    for (size_t i = 0; i < records.size(); ++i) {
        const double cutoff = compared(records[i].cutoff);
        if (cutoff == wanted) {
            return decode(records[i]);
        }
        if (previous <= wanted && wanted < cutoff) {
            // With cutoffs 10 and 20, a wanted 15 gives 5 >= 5 and takes 20, while 14 gives 4 >= 6
            // and takes 10. The test for a previous cutoff of 0 also covers the first record,
            // where i - 1 would lie outside the vector.
            if (previous == 0.0 || compared(wanted - previous) >= compared(cutoff - wanted)) {
                return decode(records[i]);
            }
            return decode(records[i - 1]);
        }
        previous = cutoff;
    }
    if (!rules.clamp) {
        return std::nullopt;
    }
    // Passes over a last record that was cut short. The record found can still decode to nothing
    // when a line lacks numbers.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (isComplete(*it)) {
            return decode(*it);
        }
    }
    return std::nullopt;
}

bool isSound(const std::filesystem::path& file)
{
    const auto read = readFile(file, false);
    // An empty list has to be refused here, since all_of is true for no records.
    if (!read || read->records.empty()) {
        return false;
    }
    return std::all_of(read->records.begin(), read->records.end(), [](const RawRecord& raw) {
        const std::optional<CoefficientRecord> record = decode(raw);
        if (!record) {
            return false;
        }
        for (int section = 0; section < 5; ++section) {
            // Index 3 of each row is a0, the divisor that BiquadCascade::setTaps refuses when it
            // is 0.
            if (record->taps[6 * section + 3] == 0.0) {
                return false;
            }
        }
        return true;
    });
}

std::string dump(const CoefficientRecord& record)
{
    std::string text = "coeficients:\n";
    for (int s = 0; s < 5; ++s) {
        const double* t = record.taps.data() + 6 * s;
        text += printfText("%.20f; %.20f; %.20f; %.20f; %.20f; %.20f\n", t[0], t[1], t[2], t[3], t[4], t[5]);
    }
    text += "scale:\n";
    // 17 significant digits are enough to restore a double exactly, so 25 lose nothing of the
    // gains.
    text += printfText("%.25g\n%.25g\n", record.inputGain, record.outputGain);
    return text;
}

} // namespace CoefficientFile
