/*
 * Converts the record of a program's FFT planning to text and back, and works out the path where
 * that text is kept. The text runs heading, FFTW version, processor, checksum, then the planned
 * lengths one to a line, then FFTW's own text. The writer appends these in that order and the
 * reader takes them off the front in the same order, so a change to one needs the same change to
 * the other. Nothing here opens a file.
 */
#include "signal/fft/FftWisdomFile.h"

#include "core/paths/PathTable.h"
#include "platform/FsPath.h"
#include "platform/ProcessorModel.h"

#include <fftw3.h>
#include <fmt/format.h>
#include <zlib.h>

#include <charconv>
#include <cstdlib>

namespace {

constexpr std::string_view heading = "Orv FFT wisdom 2";

// FFTW aborts the program on wisdom it cannot make sense of, so only text this system wrote whole
// may reach it: the file holds a CRC-32 of the lines after the checksum's.
std::string checksumLine(std::string_view text)
{
    // Padded to eight digits because the reader compares text, not numbers: a CRC of 0x1a2b is
    // written as 00001a2b.
    return fmt::format("{:08x}", crc32_z(0L, reinterpret_cast<const Bytef*>(text.data()), text.size()));
}

// These names go into the file and parsePlanned looks them up again, so a new kind needs a name of
// its own here and a place in that list.
std::string_view kindName(FftKind kind)
{
    return kind == FftKind::RealForward ? "r2c" : "split";
}

// The next line of text without its line end; text moves past it.
std::string_view takeLine(std::string_view& text)
{
    const auto end = text.find('\n');
    // Without a line end, end is npos and substr takes all that is left.
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

// Reads one line such as "r2c 4096" into { RealForward, 4096 }.
std::optional<FftPlanKey> parsePlanned(std::string_view line)
{
    const auto space = line.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view name = line.substr(0, space);
    const std::string_view digits = line.substr(space + 1);
    int n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The number must reach the end of the line, so "4096x" is refused, as are a number too large
    // for int and a length below 1.
    if (error != std::errc() || end != digits.data() + digits.size() || n < 1) {
        return std::nullopt;
    }
    for (FftKind kind : { FftKind::RealForward, FftKind::ComplexForward }) {
        if (name == kindName(kind)) {
            return FftPlanKey { kind, n };
        }
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path defaultFftWisdomFile()
{
    const std::filesystem::path program = platform::fsPath(k6200::runningProgramFile()).filename();
    if (program.empty()) {
        return {};
    }
    std::filesystem::path cache;
    // A relative XDG_CACHE_HOME is not a cache folder: ~/.cache stands in for it.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg == '/') {
        cache = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        cache = std::filesystem::path(home) / ".cache";
    } else {
        return {};
    }
    return cache / program / "fftw-wisdom";
}

std::string fftWisdomText(const FftWisdom& wisdom)
{
    std::string text(heading);
    text += '\n';
    text += fftw_version;
    text += '\n';
    // The reader compares a single line, so the model must not contain a line break.
    text += platform::processorModel();
    text += '\n';
    std::string checked;
    for (const auto& [kind, n] : wisdom.planned) {
        checked += kindName(kind);
        checked += ' ';
        checked += std::to_string(n);
        checked += '\n';
    }
    checked += wisdom.fftwWisdom;
    text += checksumLine(checked);
    text += '\n';
    return text + checked;
}

std::optional<FftWisdom> parseFftWisdom(std::string_view text, std::string& why)
{
    if (takeLine(text) != heading) {
        why = "not an FFT wisdom file of this system";
        return std::nullopt;
    }
    if (takeLine(text) != fftw_version) {
        why = "written with another FFTW version";
        return std::nullopt;
    }
    if (takeLine(text) != platform::processorModel()) {
        why = "written on another processor";
        return std::nullopt;
    }
    const std::string_view checksum = takeLine(text);
    // With four lines taken off, text is exactly what the writer summed, so the check has to come
    // before the loop below takes more.
    if (checksum != checksumLine(text)) {
        why = "damaged: its checksum does not match";
        return std::nullopt;
    }
    FftWisdom wisdom;
    // FFTW's text opens with a parenthesis and a planned line with a kind name, so the first
    // character tells where the list ends.
    while (!text.empty() && text.front() != '(') {
        const auto planned = parsePlanned(takeLine(text));
        if (!planned) {
            why = "damaged list of planned lengths";
            return std::nullopt;
        }
        wisdom.planned.insert(*planned);
    }
    if (text.empty()) {
        why = "no FFTW wisdom";
        return std::nullopt;
    }
    wisdom.fftwWisdom = text;
    return wisdom;
}
