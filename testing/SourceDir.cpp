/*
 * Finds the source tree from the environment at each call, or from a path compiled in when the
 * variable is unset.
 */
#include "testing/SourceDir.h"

#include <cstdlib>

namespace testing_support {

std::filesystem::path sourceDir()
{
    const char* source = std::getenv("ORV_SOURCE_DIR");
    return source != nullptr ? std::filesystem::path(source) : std::filesystem::path(ORV_SOURCE_DIR_FALLBACK);
}

std::filesystem::path sampleFolder()
{
    return sourceDir() / "resources/sample";
}

} // namespace testing_support
