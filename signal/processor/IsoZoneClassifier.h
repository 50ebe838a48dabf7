#pragma once

#include <cstdint>

namespace k6200 {
class MeasParams;
struct IsoMachineClass;
} // namespace k6200

// Grades overall vibration values into the four evaluation zones of the measuring point's ISO
// machine class. It applies only to RMS-type velocity values of an overall measurement in the
// 10 to 1000 Hz band; for any other measurement it stays invalid and grades nothing.
class IsoZoneClassifier {
public:
    // Either argument may be null.
    void setup(const k6200::MeasParams* definition, const k6200::IsoMachineClass* machineClass);
    // Zone 1 to 4 and the boundary the value exceeded (0 in zone 1). Invalid, or a value that is
    // missing (the no-value marker or not a number): limit 0 and the zone left as it is.
    void classify(double value, int32_t& zone, float& limit) const;

    bool valid() const { return valid_; }
    double limitAB() const { return limitAB_; }
    double limitBC() const { return limitBC_; }
    double limitCD() const { return limitCD_; }

private:
    bool valid_ = false;
    double limitAB_ = 0.0;
    double limitBC_ = 0.0;
    double limitCD_ = 0.0;
};
