#pragma once

// One rolling bearing of the bearing catalogue: designation, geometry and defect frequency factors.

#include <cstdint>

namespace k6200 {

class Stream;

struct BearingRecord {
    static constexpr uint32_t nameCapacity = 63;
    // Flag bit: the four defect factors were entered and are used as they are.
    static constexpr uint32_t flagEnteredFactors = 1;

    uint32_t number = 0; // the catalogue's first column; kept and compared only
    uint32_t flags = 0;
    wchar_t name[nameCapacity + 1] = {};
    double elements = 1.0; // number of rolling elements
    double ballDiameter = 1.0; // rolling element diameter
    double pitchDiameter = 1.0; // pitch diameter
    double contactAngle = 0.0; // degrees
    double ftf = 0.0; // cage frequency factor
    double bsf = 0.0; // ball spin frequency factor
    double bpfo = 0.0; // outer-race defect frequency factor
    double bpfi = 0.0; // inner-race defect frequency factor

    // The record of an unset bearing, and what a reader starts from.
    static const BearingRecord& emptyRecord();

    // At most the first 63 characters.
    void setName(const wchar_t* text);

    uint32_t blockSize() const;
    bool write(Stream& stream) const;
    bool read(Stream& stream);

    bool equals(const BearingRecord& other) const;
};

} // namespace k6200
