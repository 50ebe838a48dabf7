#pragma once

#include "signal/filter/CoefficientFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace bench {

// The committed coefficient files of the source tree the benchmark was built from (ORV_SOURCE_DIR
// overrides it), so a benchmark started from any folder filters for real. Without a usable file
// the benchmark ends with a message: timed without its high-pass and low-pass sections it would
// report work it never did.
inline std::filesystem::path coefficientFolder()
{
    const char* source = std::getenv("ORV_SOURCE_DIR");
    const auto folder = std::filesystem::path(source != nullptr ? source : ORV_SOURCE_TREE) / "resources" / "Orvcoef";
    for (const char* name : { "LP.txt", "HP.txt", "IHP.txt", "IIHP.txt" }) {
        if (!CoefficientFile::lookup(folder / name, 1.0f, true)) {
            std::fprintf(stderr, "no usable coefficient file %s\n", (folder / name).c_str());
            std::exit(EXIT_FAILURE);
        }
    }
    return folder;
}

} // namespace bench
