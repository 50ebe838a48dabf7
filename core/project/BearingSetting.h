#pragma once

// The bearing of a measuring channel: taken from the bearing database, given by its geometry
// only, or none; and the defect frequencies that follow from it, as multiples of the shaft speed.

#include <cstdint>

#include "core/measure/BearingRecord.h"

namespace k6200 {

class Stream;

struct BearingSetting {
    enum Source : uint8_t { FromDatabase = 0, GeometryOnly = 1, NoBearing = 2 };

    uint8_t source = NoBearing;
    uint8_t outerRingRotates = 0;
    BearingRecord bearing;

    uint32_t blockSize() const { return 6 + bearing.blockSize(); }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
    bool equals(const BearingSetting& other) const;

    void setNone();
    // A record with a name, copied in as a database bearing; none or an unnamed one clears the setting.
    void setRecord(const BearingRecord* record);
    // Takes the geometry of the record and keeps the name; none clears the setting.
    void setGeometry(const BearingRecord* record);
    bool sameBearing(const BearingSetting& other) const;

    // Cage, rolling-element spin, outer-race and inner-race defect factors.
    double ftf() const;
    double bsf() const;
    double bpfo() const;
    double bpfi() const;

private:
    bool usesEnteredFactors() const;
    // (d / D) x cos(contact angle)
    double geometryRatio() const;
};

} // namespace k6200
