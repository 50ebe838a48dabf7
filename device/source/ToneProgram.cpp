/*
 * Turns lines of three numbers into a tone that glides linearly from one entry's values to the
 * next. parse reads the file and hands its text to parseText, which takes over the new entries
 * once the last line has been read, resets the tone to zero and opens the first segment. next then
 * gives one frequency and amplitude pair per call and moves to the following entry when the
 * segment's samples are used up. Before a successful parse it returns zeros.
 */
#include "device/source/ToneProgram.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/RegularFile.h"

namespace {

void skipBlanks(const char*& at, const char* end)
{
    // std::from_chars does not skip leading white space itself. A line feed is not in the list
    // because the text has been split at it before.
    while (at != end && (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\v' || *at == '\f')) {
        ++at;
    }
}

// A number after optional white space; false when none stands there.
template <typename Number> bool readNumber(const char*& at, const char* end, Number& value)
{
    skipBlanks(at, end);
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc()) {
        return false;
    }
    at = next;
    return true;
}

bool parseLine(const std::string& line, ToneEntry& entry)
{
    const char* at = line.data();
    const char* end = at + line.size();
    // Text after the third number is ignored, so "1000 100 1 x" is a valid entry.
    return readNumber(at, end, entry.durationMs) && readNumber(at, end, entry.frequency)
        && readNumber(at, end, entry.amplitude);
}

} // namespace

bool ToneProgram::parse(const std::filesystem::path& file, double rate, std::string& error)
{
    std::string text;
    const int failure = platform::readRegularFile(file, maxFileBytes, text);
    if (failure != 0) {
        error = "error reading line 1";
        if (failure != ENOENT) {
            error += " (" + platform::readFailureText(failure, maxFileBytes) + ")";
        }
        return false;
    }
    return parseText(text, rate, error);
}

bool ToneProgram::parseText(const std::string& text, double rate, std::string& error)
{
    std::vector<ToneEntry> entries;
    size_t lineStart = 0;
    int lineNumber = 1;
    while (lineStart < text.size() || entries.empty()) {
        const size_t lineEnd = text.find('\n', lineStart);
        const std::string line
            = text.substr(lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
        ToneEntry entry;
        if (!parseLine(line, entry)) {
            // A file without a single entry would leave the tone nothing to play.
            error = "error reading line " + std::to_string(lineNumber);
            return false;
        }
        entries.push_back(entry);
        if (lineEnd == std::string::npos) {
            break;
        }
        lineStart = lineEnd + 1;
        ++lineNumber;
    }
    entries_ = std::move(entries);
    rate_ = rate;
    entry_ = 0;
    frequency_ = 0.0;
    amplitude_ = 0.0;
    frequencyStep_ = 0.0;
    amplitudeStep_ = 0.0;
    startSegment();
    return true;
}

void ToneProgram::startSegment()
{
    sampleInSegment_ = 0;
    const ToneEntry& entry = entries_[entry_];
    const double samples = entry.durationMs / 1000.0 * rate_;
    // Clamped to the int32 range: a large negative duration takes effect at once like a short one.
    segmentLength_ = static_cast<int32_t>(std::clamp(std::isnan(samples) ? 0.0 : samples,
        double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
    // A shorter segment gets no steps: next finds it used up and takes the entry's values at once.
    // One millisecond at 256 samples a second is 0.256 samples, cut to 0.
    if (segmentLength_ >= 1) {
        startFrequency_ = frequency_;
        startAmplitude_ = amplitude_;
        frequencyStep_ = (entry.frequency - startFrequency_) / segmentLength_;
        amplitudeStep_ = (entry.amplitude - startAmplitude_) / segmentLength_;
    }
}

std::pair<double, double> ToneProgram::next()
{
    // Entries shorter than a sample take effect at once; when every entry is that short the
    // tone holds the values reached instead of searching the list forever.
    for (size_t skipped = 0; sampleInSegment_ >= segmentLength_; ++skipped) {
        if (skipped == entries_.size()) {
            return { frequency_, amplitude_ };
        }
        // Takes the entry's exact values, so rounding in the steps does not carry over into the
        // next glide.
        frequency_ = entries_[entry_].frequency;
        amplitude_ = entries_[entry_].amplitude;
        entry_ = (entry_ + 1) % entries_.size();
        startSegment();
    }
    // A glide from 0 to 100 in four samples gives 0, 25, 50 and 75; 100 itself is where the next
    // glide starts.
    const double frequency = startFrequency_ + sampleInSegment_ * frequencyStep_;
    const double amplitude = startAmplitude_ + sampleInSegment_ * amplitudeStep_;
    ++sampleInSegment_;
    return { frequency, amplitude };
}
