// The libFuzzer entry of a target executable, which links exactly one target file.

#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Target target = [] {
        if (fuzz::targets().size() != 1) {
            std::fprintf(stderr, "a fuzz executable links exactly one target\n");
            std::abort();
        }
        return fuzz::targets().begin()->second;
    }();
    target(fuzz::Input(data, size));
    return 0;
}
