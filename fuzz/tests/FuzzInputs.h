#pragma once

// The saved inputs of the fuzz targets in the source tree.

#include <filesystem>
#include <string>
#include <vector>

namespace fuzz_testing {

std::vector<std::string> targetNames();
// The format of the files a target reads: targets of one format read one another's inputs alike.
// A target of a format of its own has its own name as its format.
std::string formatOf(const std::string& target);
// The files of fuzz/regressions/<name> of every target of the target's format (inputs that once
// made one of them fail) and of fuzz/seeds/<target>, sorted.
std::vector<std::filesystem::path> savedInputs(const std::string& target);

} // namespace fuzz_testing
