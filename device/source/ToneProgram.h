#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// One line of a demo file: glide to this frequency and amplitude over this many milliseconds.
struct ToneEntry {
    int32_t durationMs = 0;
    double frequency = 0.0;
    // 1.0 gives an RMS of 1000 sample units.
    double amplitude = 0.0;
};

// The tone of one demo file: frequency and amplitude glide linearly from one entry's values to
// the next over the next entry's duration, and the file repeats endlessly.
class ToneProgram {
public:
    // A demo file holds a few lines of three numbers; a larger file is not read.
    static constexpr size_t maxFileBytes = 1024 * 1024;

    // Reads the file; on failure error tells why ("error reading line " and the line counted from
    // 1, for a file that is there but cannot be read with the reason after it) and the program is
    // unchanged. A final line feed ends the file without an empty entry. Only a regular file of at
    // most maxFileBytes is read.
    bool parse(const std::filesystem::path& file, double rate, std::string& error);
    // The same from text already read.
    bool parseText(const std::string& text, double rate, std::string& error);

    // The frequency and amplitude of the next sample.
    std::pair<double, double> next();

    const std::vector<ToneEntry>& entries() const { return entries_; }

private:
    void startSegment();

    std::vector<ToneEntry> entries_;
    double rate_ = 0.0;
    size_t entry_ = 0;
    int32_t sampleInSegment_ = 0;
    int32_t segmentLength_ = 0;
    double startFrequency_ = 0.0;
    double frequencyStep_ = 0.0;
    double startAmplitude_ = 0.0;
    double amplitudeStep_ = 0.0;
    double frequency_ = 0.0;
    double amplitude_ = 0.0;
};
