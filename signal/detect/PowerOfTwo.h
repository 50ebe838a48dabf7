#pragma once

#include <cstdint>

// 2^n for n from 0 to 62; 0 outside that range.
int64_t pow2(int n);
// The smallest k with 2^k >= n (0 for n <= 1, at most 32).
int ceilLog2(uint32_t n);
// k for n = 2^k, else the k of the next lower power of two (0 for n = 0).
int floorLog2(uint32_t n);
