#pragma once

// Arrays of a result's data section, written and read in one stream call per chunk rather than
// one per value: a spectrum of 25,600 lines is 51,200 values.

#include <cstdint>

namespace k6200 {

class Stream;

// Little-endian f64 values; false when a write fails.
bool writeDoubleArray(Stream& stream, const double* values, uint32_t count);
// False at the first chunk that cannot be read whole; that chunk and the rest keep their values.
bool readDoubleArray(Stream& stream, double* values, uint32_t count);
bool writeByteArray(Stream& stream, const uint8_t* bytes, uint32_t count);
bool readByteArray(Stream& stream, uint8_t* bytes, uint32_t count);

} // namespace k6200
