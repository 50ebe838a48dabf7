#pragma once

// The saved inputs of the fuzz targets in the source tree.

#include <filesystem>
#include <string>
#include <vector>

namespace fuzz_testing {

std::vector<std::string> targetNames();
// The files of fuzz/regressions/<target> (inputs that once made the target fail) and
// fuzz/seeds/<target>, sorted.
std::vector<std::filesystem::path> savedInputs(const std::string& target);

} // namespace fuzz_testing
