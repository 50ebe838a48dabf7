#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// One record of a coefficient file: a filter designed for 65536 Hz sampling.
struct CoefficientRecord {
    float cutoff = 0.0f; // Hz at 65536 Hz sampling
    std::array<double, 30> taps {}; // five sections of b0, b1, b2, a0, a1, a2
    double inputGain = 1.0;
    double outputGain = 1.0;
};

// The coefficient files "LP.txt", "HP.txt", "IHP.txt" and "IIHP.txt": records of nine counted
// lines in ascending order of cutoff (cutoff, five sections, an unread line, input gain, output
// gain). Blank lines, and lines starting with a blank, tab or NUL, do not count.
namespace CoefficientFile {

// The files the filter designs read: the low-pass file, and the high-pass file of an integration
// order (0 plain, 1 single, 2 double; none for another order).
inline constexpr const char* lowPassFile = "LP.txt";

// A file holds a few hundred records of some hundred bytes each; a larger file is not read (nor one
// that is no regular file), as one that is missing.
inline constexpr size_t maxFileBytes = 1024 * 1024;
const char* highPassFile(int32_t order);

// How a lookup reads the file and compares cutoffs.
struct LookupRules {
    // Above all records: the last complete record rather than none.
    bool clamp = true;
    // Cutoffs compared as double rather than float.
    bool doublePrecision = false;
    // Every line that begins with white space of any kind is skipped (not only blank, tab and NUL).
    bool skipAnyWhiteSpace = false;
};

// The record for the wanted cutoff: an exact match, else the nearer of the two records around it
// (a tie takes the higher), the first record below all of them, and with clamp the last complete
// record above all of them. Nothing when the file cannot be read, the chosen record is cut short
// or one of its section lines holds fewer than six numbers.
std::optional<CoefficientRecord> lookup(const std::filesystem::path& file, float wantedCutoff, bool clamp);
std::optional<CoefficientRecord> lookup(const std::filesystem::path& file, double wantedCutoff, const LookupRules& rules);

// The file can be read and holds records, each complete with its numbers and with no section the
// filter stages refuse (a0 of 0): a filter design finds its record in it, whatever the cutoff.
bool isSound(const std::filesystem::path& file);

// The record as the filter stages write it to the log.
std::string dump(const CoefficientRecord& record);

} // namespace CoefficientFile
