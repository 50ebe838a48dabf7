/*
 * Turns the result in a Morav buffer into display values: bar segments, fault shares, texts in the
 * chosen units and a verdict. Each readout first calls presented(), which copies the record under
 * the buffer's lock; without a result it falls back to zero, a dash or an empty text. Values read
 * from the buffer's header need the lock a second time. The unit setters prepare a factor and a
 * label that the text methods then apply.
 */
#include "signal/morav/MoravReadout.h"

#include "core/buffer/DataBufferMorav.h"
#include "core/units/UnitConversion.h"
#include "core/util/Printf.h"
#include "text/format/MachineEnumTexts.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/MoravTexts.h"

#include <algorithm>
#include <mutex>

// Maps a bar of 0 to 255 onto 0 to 20 segments; any bar above 0 lights at least one. The division
// is in integers: 12 gives 1, 13 gives 2 and 128 gives 11, while 255 would give 21 and is capped.
int moravSegments(uint8_t bar)
{
    return bar == 0 ? 0 : std::min(1 + bar * 20 / 255, 20);
}

// Shares in percent of the squared total. The three faults are scaled by k to fill what the other
// part leaves: with value1 10, unbalance 3, misalignment 4, looseness 0 and other 5, k is (100 -
// 25) / 25 = 3 and the shares are 27, 48, 0 and 25.
MoravDistribution moravDistribution(const MoravRecord& record)
{
    MoravDistribution shares;
    const double total = record.value1 * record.value1;
    // Leaves before the divisions by the total, with the shares at their defaults.
    if (record.value1 == 0.0) {
        return shares;
    }
    const double u = record.unbalance * record.unbalance;
    const double m = record.misalignment * record.misalignment;
    const double l = record.looseness * record.looseness;
    const double o = record.other * record.other;
    const double faults = u + m + l;
    // Without faults there is nothing to scale; the three shares stay 0 and the other part gets
    // 100.
    const double k = faults != 0.0 ? (total - o) / faults : 1.0;
    shares.unbalance = u * k / total * 100.0;
    shares.misalignment = m * k / total * 100.0;
    shares.looseness = l * k / total * 100.0;
    // Taken as the remainder so that the four add up to 100; the floor catches a rounding error
    // just below 0.
    shares.other = std::max(0.0, 100.0 - shares.unbalance - shares.misalignment - shares.looseness);
    return shares;
}

std::wstring moravVerdict(const MoravRecord& record)
{
    std::wstring text;
    auto line = [&text](const std::wstring& next) {
        if (next.empty()) {
            return;
        }
        if (!text.empty()) {
            text += L"\n";
        }
        text += next;
    };
    const uint8_t bar1 = record.barValue1;
    const uint8_t bar2 = record.barValue2;
    if (bar1 > 84 || bar2 > 84) {
        line(bar1 >= 170 || bar2 >= 170 ? MoravTexts.ConditionDanger.str() : MoravTexts.ConditionWarning.str());
    } else {
        line(MoravTexts.ConditionOk.str());
    }
    if (bar1 >= 86) {
        // A later candidate wins only when strictly larger; the limit itself names no fault.
        const std::pair<double, const LocalizedText*> candidates[] = { { record.limit1, nullptr },
            { record.unbalance, &MoravTexts.Unbalance }, { record.misalignment, &MoravTexts.Misalignment },
            { record.looseness, &MoravTexts.Looseness }, { record.other, &MoravTexts.Other } };
        // The search starts from the limit, so a cause is named only if it exceeds it. With limit
        // 2 and both unbalance and misalignment at 3, unbalance is named, being first.
        const auto* largest = &candidates[0];
        for (const auto& candidate : candidates) {
            if (candidate.first > largest->first) {
                largest = &candidate;
            }
        }
        if (largest->second != nullptr) {
            line(largest->second->str());
        }
    }
    // Independent of the first bar, so this line can follow a named cause.
    if (bar2 >= 86) {
        line(MoravTexts.BearingFailure.str());
    }
    return text;
}

MoravReadout::MoravReadout(k6200::DataBufferMorav& buffer)
    : buffer_(buffer)
{
}

void MoravReadout::setDisplay(Display& display, const k6200::Unit& measured, const k6200::Unit* unit, BoundCode detection)
{
    // Reset first, so that a factor from an earlier unit does not remain when no unit is given or
    // the conversion is not a plain one.
    display.factor = 1.0;
    double offset = 0.0;
    int steps = 0;
    double factor = 1.0;
    if (unit != nullptr && k6200::unitConversion(&measured, unit, factor, offset, steps) && steps == 0) {
        display.factor = factor;
    }
    writeUnitLabelOfKind(display.label, unit, detection, nullptr, false, false, false, nullptr);
}

void MoravReadout::setAccelerationUnit(const k6200::Unit* unit, BoundCode detection)
{
    // The unit the record's value2 is converted from; velocity below starts from mm/s and belongs
    // to value1.
    setDisplay(acceleration_, k6200::Unit(k6200::UnitG), unit, detection);
}

void MoravReadout::setVelocityUnit(const k6200::Unit* unit, BoundCode detection)
{
    setDisplay(velocity_, k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli), unit, detection);
}

bool MoravReadout::presented(MoravRecord& record) const
{
    // The check and the copy share one lock, so callers can compute on their record without
    // holding it. On false the record is left as it was.
    std::lock_guard lock(buffer_);
    if (!buffer_.hasResult) {
        return false;
    }
    record = MoravRecord::read(buffer_.block);
    return true;
}

std::array<int, 6> MoravReadout::segments() const
{
    MoravRecord record;
    if (!presented(record)) {
        return {};
    }
    return { moravSegments(record.barValue1), moravSegments(record.barValue2), moravSegments(record.barUnbalance),
        moravSegments(record.barMisalignment), moravSegments(record.barLooseness), moravSegments(record.barOther) };
}

MoravDistribution MoravReadout::distribution() const
{
    MoravRecord record;
    return presented(record) ? moravDistribution(record) : MoravDistribution {};
}

std::wstring MoravReadout::valueText(double value, const Display& display) const
{
    // Written as a negation so that NaN also shows as a dash, like the 0.0 passed when there is no
    // result.
    if (!(value > 0.0)) {
        return printfText(L"-%s", display.label);
    }
    return printfText(L"%s%s", graphValueText(value * display.factor), display.label);
}

std::wstring MoravReadout::accelerationText() const
{
    MoravRecord record;
    return valueText(presented(record) ? record.value2 : 0.0, acceleration_);
}

std::wstring MoravReadout::velocityText() const
{
    MoravRecord record;
    return valueText(presented(record) ? record.value1 : 0.0, velocity_);
}

std::wstring MoravReadout::isoClass() const
{
    MoravRecord record;
    if (!presented(record)) {
        return L"-";
    }
    // The lock taken in presented() ended with that call, so reading the header needs it again.
    std::lock_guard lock(buffer_);
    return isoClassText(&buffer_.currentHeader->isoMachineClass);
}

int32_t MoravReadout::isoZone() const
{
    MoravRecord record;
    if (!presented(record)) {
        return 0;
    }
    std::lock_guard lock(buffer_);
    return static_cast<int32_t>(buffer_.currentHeader->isoZone);
}

std::wstring MoravReadout::isoZoneLimitText() const
{
    MoravRecord record;
    if (!presented(record)) {
        return L"-";
    }
    std::lock_guard lock(buffer_);
    // Scaled by the velocity factor so that the limit reads in the same unit as velocityText().
    return overLimitText(buffer_.currentHeader->isoZoneLimit * velocity_.factor, velocity_.label.c_str());
}

double MoravReadout::speed() const
{
    MoravRecord record;
    if (!presented(record)) {
        return 0.0;
    }
    std::lock_guard lock(buffer_);
    return buffer_.currentHeader->speed;
}

std::wstring MoravReadout::verdict() const
{
    MoravRecord record;
    return presented(record) ? moravVerdict(record) : std::wstring();
}
