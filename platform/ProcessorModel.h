#pragma once

#include <string>

namespace platform {

// The processor's model as the kernel names it ("model name" in /proc/cpuinfo); "unknown" when
// the kernel does not say.
std::string processorModel();

} // namespace platform
