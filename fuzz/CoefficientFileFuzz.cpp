// A filter coefficient file, checked whole as the start checks it and searched for the cutoff
// that the first four bytes hold (a float), with or without clamping (the fifth byte).

#include <cstring>

#include "fuzz/FuzzTarget.h"
#include "signal/filter/CoefficientFile.h"
#include "testing/TempDir.h"

namespace {

constexpr size_t choiceBytes = 5;

void run(fuzz::Input input)
{
    if (input.size() < choiceBytes) {
        return;
    }
    float cutoff = 0.0f;
    std::memcpy(&cutoff, input.data(), sizeof cutoff);
    const bool clamp = (input[4] & 1) != 0;
    const auto file = input.subspan(choiceBytes);
    testing_support::TempDir folder;
    testing_support::writeBytes(folder / "LP.txt", { file.begin(), file.end() });
    CoefficientFile::isSound(folder / "LP.txt");
    if (const auto record = CoefficientFile::lookup(folder / "LP.txt", cutoff, clamp)) {
        CoefficientFile::dump(*record);
    }
}

const fuzz::Registration registration("CoefficientFile", run);

} // namespace
