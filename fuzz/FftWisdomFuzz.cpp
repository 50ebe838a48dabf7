// The FFT wisdom file as a start reads it: a text that parses must be written back to the same
// text, or the next start would take in wisdom this one never checked.

#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzTarget.h"
#include "signal/fft/FftWisdomFile.h"

namespace {

void run(fuzz::Input input)
{
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    std::string why;
    const auto wisdom = parseFftWisdom(text, why);
    if (!wisdom) {
        return;
    }
    const std::string again = fftWisdomText(*wisdom);
    const auto reread = parseFftWisdom(again, why);
    if (!reread || reread->planned != wisdom->planned || reread->fftwWisdom != wisdom->fftwWisdom) {
        std::abort();
    }
}

const fuzz::Registration registration("FftWisdom", run);

} // namespace
