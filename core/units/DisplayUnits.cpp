/*
 * Keeps the user's frequency unit and speed unit ready as name, factor and Unit, and derives them
 * again when the bound setting holds another value. Each public getter locks the one shared state,
 * compares the setting with the cache and then returns a copy, so callers need not refresh first.
 * A change of the speed unit is also written into the bound default records. Bind settings and
 * defaults before the first speed call, because the defaults are written only at the moment of a
 * change.
 */
#include "core/units/DisplayUnits.h"

#include <mutex>

namespace k6200 {

namespace {

UnitTypeIdEnum frequencyTypeOf(int32_t type)
{
    const UnitTableEntry& entry = unitTableEntry(type);
    // A type outside the table yields the quantity of "not unit", so the cast is reached only for
    // real enum values: 14 stays UnitRpm, while 2 (metre) and 99 become UnitHertz.
    return entry.quantity == QuantityFrequency ? static_cast<UnitTypeIdEnum>(type) : UnitHertz;
}

// Table texts are 8-bit; their few non-ASCII characters (degree, micro) are Latin-1.
std::wstring widen(const char* text)
{
    std::wstring wide;
    for (const char* c = text; *c; ++c) {
        // Without the unsigned step a signed char 0xB0 would be sign-extended instead of becoming
        // U+00B0.
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    return wide;
}

class DisplayUnitCache {
public:
    // Takes the setting's unit when it differs from the cached type; true when it did.
    bool refresh(const int32_t* setting)
    {
        int32_t wanted = setting ? *setting : UnitHertz;
        if (wanted == type_) {
            return false;
        }
        // The raw setting is remembered, not the Hz it may fall back to; otherwise a type that is
        // no frequency would count as a change on each call.
        type_ = wanted;
        lookupFrequencyUnit(wanted, name_, factor_);
        unit_ = Unit(frequencyTypeOf(wanted));
        return true;
    }
    const std::wstring& name() const { return name_; }
    double factor() const { return factor_; }
    const Unit& unit() const { return unit_; }

private:
    // 0 is never a frequency setting, so the first use after the settings are read fills the cache.
    int32_t type_ = UnitNotUnit;
    std::wstring name_;
    Unit unit_ { UnitHertz };
    double factor_ = 1.0;
};

struct DisplayUnitState {
    std::mutex mutex;
    const int32_t* frequencySetting = nullptr;
    const int32_t* speedSetting = nullptr;
    Unit* speedDefaults[2] = {};
    DisplayUnitCache frequency;
    DisplayUnitCache speed;

    void refreshFrequency() { frequency.refresh(frequencySetting); }
    void refreshSpeed()
    {
        if (speed.refresh(speedSetting)) {
            for (Unit* target : speedDefaults) {
                if (target) {
                    *target = speed.unit();
                }
            }
        }
    }
};

DisplayUnitState& state()
{
    static DisplayUnitState instance;
    return instance;
}

} // namespace

bool lookupFrequencyUnit(int32_t type, std::wstring& name, double& factor)
{
    const UnitTableEntry& entry = unitTableEntry(frequencyTypeOf(type));
    name = widen(entry.text);
    factor = entry.factor;
    return true;
}

void bindDisplayUnitSettings(const int32_t* frequencyUnitSetting, const int32_t* speedUnitSetting)
{
    // The mutex is not recursive: a function holding it must not call another public function here
    // that locks.
    std::lock_guard lock(state().mutex);
    state().frequencySetting = frequencyUnitSetting;
    state().speedSetting = speedUnitSetting;
}

void bindSpeedUnitDefaults(Unit* speedMeasurementDefault, Unit* balancerDefault)
{
    std::lock_guard lock(state().mutex);
    state().speedDefaults[0] = speedMeasurementDefault;
    state().speedDefaults[1] = balancerDefault;
}

void refreshFrequencyUnit()
{
    std::lock_guard lock(state().mutex);
    state().refreshFrequency();
}

std::wstring frequencyUnitName()
{
    std::lock_guard lock(state().mutex);
    state().refreshFrequency();
    return state().frequency.name();
}

double frequencyUnitFactor()
{
    std::lock_guard lock(state().mutex);
    state().refreshFrequency();
    return state().frequency.factor();
}

void refreshSpeedUnit()
{
    std::lock_guard lock(state().mutex);
    state().refreshSpeed();
}

std::wstring speedUnitName()
{
    std::lock_guard lock(state().mutex);
    state().refreshSpeed();
    return state().speed.name();
}

double speedUnitFactor()
{
    std::lock_guard lock(state().mutex);
    state().refreshSpeed();
    return state().speed.factor();
}

Unit speedUnit()
{
    std::lock_guard lock(state().mutex);
    state().refreshSpeed();
    return state().speed.unit();
}

} // namespace k6200
