#include "fuzz/tests/FuzzInputs.h"

#include <algorithm>

#include "fuzz/FuzzTarget.h"
#include "testing/SourceDir.h"

namespace fuzz_testing {

std::vector<std::string> targetNames()
{
    std::vector<std::string> names;
    for (const auto& [name, target] : fuzz::targets()) {
        names.push_back(name);
    }
    return names;
}

std::vector<std::filesystem::path> savedInputs(const std::string& target)
{
    const std::filesystem::path fuzz = testing_support::sourceDir() / "fuzz";
    std::vector<std::filesystem::path> files;
    for (const char* kind : { "regressions", "seeds" }) {
        const std::filesystem::path folder = fuzz / kind / target;
        if (!std::filesystem::is_directory(folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace fuzz_testing
