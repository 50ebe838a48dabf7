// A demo tone file at one of the demo source's sample rates (the first byte picks it), played
// for a while.

#include <string>

#include "device/source/ToneProgram.h"
#include "fuzz/FuzzTarget.h"

namespace {

constexpr int samplesPlayed = 4096;

void run(fuzz::Input input)
{
    if (input.empty()) {
        return;
    }
    static const double rates[] = { 32768.0, 65536.0, 196608.0 };
    ToneProgram program;
    std::string error;
    if (!program.parseText(std::string(input.begin() + 1, input.end()), fuzz::pick(rates, input[0]), error)) {
        return;
    }
    for (int i = 0; i < samplesPlayed; ++i) {
        program.next();
    }
}

const fuzz::Registration registration("DemoTone", run);

} // namespace
