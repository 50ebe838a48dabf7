#pragma once

#include <cstddef>

#include "platform/HugePageBuffer.h"

// The rings of sources whose runs ended, kept for the next run of the process. The kernel zeroes a
// ring's pages when they are first touched, and every run touches as much of its ring as its
// longest backlog, so a new ring per run would pay that zeroing on every run.
namespace RingPool {

// How many rings are kept at most: one per unit of the largest set-up.
constexpr size_t keptRings = 8;

// A kept ring of exactly bytes, else a new one (empty when the memory cannot be had).
platform::HugePageBuffer take(size_t bytes);
// Keeps the ring for a later take; beyond keptRings the oldest is freed.
void give(platform::HugePageBuffer ring);

} // namespace RingPool
