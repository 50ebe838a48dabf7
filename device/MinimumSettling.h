#pragma once

#include <atomic>
#include <cstdint>

// The shortest settling of every measuring run in whole seconds; the self-test calibration pages
// raise it for their measurements, 0 otherwise.
std::atomic<int32_t>& minimumSettlingSeconds();
