#pragma once

#include <filesystem>

namespace testing_support {

// The source tree: ORV_SOURCE_DIR where CTest sets it, else the tree the tests were built from,
// so that a test binary started by hand, from any folder, finds the committed files too.
std::filesystem::path sourceDir();

// The shipped sample: a record, its project, the demo tone and a mesh, as scripts/run lays them out.
std::filesystem::path sampleFolder();

} // namespace testing_support
