#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

enum class FftKind { RealForward, ComplexForward };
using FftPlanKey = std::pair<FftKind, int>;

// What the process keeps of its FFT planning between runs: the kinds and lengths whose plans were
// searched for, and FFTW's wisdom of the plans found. The file names the FFTW version and the
// processor it was made with, since a plan measured elsewhere proves nothing here.
struct FftWisdom {
    std::set<FftPlanKey> planned;
    std::string fftwWisdom; // FFTW's own text
};

// The file in the user's cache folder: $XDG_CACHE_HOME/<program>/fftw-wisdom, or under ~/.cache
// without it; empty when there is neither.
std::filesystem::path defaultFftWisdomFile();

// The file's text.
std::string fftWisdomText(const FftWisdom& wisdom);

// The wisdom of a file's text; nothing for a text that another program, another FFTW version or
// another processor wrote, or that differs in any byte from what fftWisdomText wrote (a checksum
// covers the lengths and FFTW's part), with the reason in why.
std::optional<FftWisdom> parseFftWisdom(std::string_view text, std::string& why);
