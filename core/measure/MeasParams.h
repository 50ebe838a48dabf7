#pragma once

// The definition of one measurement: its type, the mode word and the parameters of the type.
// On disk it is one block: u32 size (12 + the type's record), u32 type, u32 mode word, then the
// type's record as a nested block. In memory it is a plain value; copies are independent.

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "core/measure/DataType.h"
#include "core/measure/MeasurementKinds.h"
#include "core/measure/TypeParams.h"

namespace k6200 {

struct MeasCheckContext;
struct MeasLimits;

class MeasParams {
public:
    using TypeParams = std::variant<OverallParams, TimeParams, OrbitParams, SpectrumParams, CrossSpectrumParams,
        SpeedParams, ZeltParams, Zelt2Params, OrderParams, ApsParams, FrespParams, DemodOverallParams,
        DemodSpectrumParams, DemodTimeParams, DcParams, CenterlineParams, SmaxParams, BinaryParams, OctaveParams,
        EqLevelParams, CepstrumParams, MoravParams, PhaseShiftParams, RecordParams, FilteredOrbitParams>;

    static constexpr uint32_t headerBytes = 12;
    // The largest block (type 13); online cells reserve this much for a definition.
    static constexpr uint32_t maxBlockBytes = headerBytes + DemodSpectrumParams::blockBytes;
    // A mode word marking a value the user types in instead of measuring it.
    static constexpr uint32_t manualEntryMode = 1000;

    // The overall value (type 1) with its defaults.
    MeasParams() = default;
    // The type with its defaults; types without a record keep the overall defaults beneath.
    explicit MeasParams(uint32_t type);

    DataType dataType() const { return type_; }
    uint32_t modeWord() const { return mode_; }
    void setModeWord(uint32_t mode) { mode_ = mode; }

    // The type's record; null when Record is not the current type's record.
    template <typename Record> Record* params()
    {
        return hasTypeRecord(type_) ? std::get_if<Record>(&params_) : nullptr;
    }
    template <typename Record> const Record* params() const
    {
        return hasTypeRecord(type_) ? std::get_if<Record>(&params_) : nullptr;
    }

    // ---- block
    uint32_t getBlockSize() const;
    uint32_t blockSize() const { return getBlockSize(); }
    bool write(Stream& stream) const;
    bool read(Stream& stream);

    // ---- field accessors: a pointer into the type's record, null when the type has no such field
    uint32_t* getDetectType();
    uint8_t* getChannel1();
    uint8_t* getChannel2();
    uint8_t* getChannel(int index);
    Unit* getUnit();
    float* getBandFmin();
    float* getBandFmax();
    float* getZeltFmin();
    float* getZeltSamplingRate();
    float* getDemodFmin();
    float* getDemodFmax();
    float* getSpectrumFmin();
    float* getDemodRange();
    uint32_t* getSampleCount();
    uint32_t* getLineCount();
    uint8_t* getAverageCount();
    uint32_t* getValueAveragingType();
    uint32_t* getSpectrumAveragingType();
    uint8_t* getOverlap();
    WindowParam* getWindow();
    uint32_t* getWindowType();
    float* getWindowShift();
    float* getWindowLength();
    WindowParam* getOutputWindow();
    uint32_t* getOutputWindowType();
    float* getOutputWindowShift();
    float* getOutputWindowLength();
    uint8_t* getTriggerControlFlag();
    uint8_t* getZoomFlag();
    float* getZoomCenterField();
    OrdersParam* getOrders();
    uint8_t* getRateCode();
    uint32_t* getFrespResultType();
    double* getPhaseShiftFrequency();
    uint32_t* getOctaveResolution();
    uint32_t* getOctaveFrequencyRange();
    uint32_t* getFrequencyWeighting();
    uint32_t* getEqLevelTime();

    const uint32_t* getDetectType() const { return mutableThis()->getDetectType(); }
    const uint8_t* getChannel1() const { return mutableThis()->getChannel1(); }
    const uint8_t* getChannel2() const { return mutableThis()->getChannel2(); }
    const uint8_t* getChannel(int index) const { return mutableThis()->getChannel(index); }
    const Unit* getUnit() const { return mutableThis()->getUnit(); }
    const float* getBandFmin() const { return mutableThis()->getBandFmin(); }
    const float* getBandFmax() const { return mutableThis()->getBandFmax(); }
    const float* getZeltFmin() const { return mutableThis()->getZeltFmin(); }
    const float* getZeltSamplingRate() const { return mutableThis()->getZeltSamplingRate(); }
    const float* getDemodFmin() const { return mutableThis()->getDemodFmin(); }
    const float* getDemodFmax() const { return mutableThis()->getDemodFmax(); }
    const float* getSpectrumFmin() const { return mutableThis()->getSpectrumFmin(); }
    const float* getDemodRange() const { return mutableThis()->getDemodRange(); }
    const uint32_t* getSampleCount() const { return mutableThis()->getSampleCount(); }
    const uint32_t* getLineCount() const { return mutableThis()->getLineCount(); }
    const uint8_t* getAverageCount() const { return mutableThis()->getAverageCount(); }
    const uint32_t* getValueAveragingType() const { return mutableThis()->getValueAveragingType(); }
    const uint32_t* getSpectrumAveragingType() const { return mutableThis()->getSpectrumAveragingType(); }
    const uint8_t* getOverlap() const { return mutableThis()->getOverlap(); }
    const WindowParam* getWindow() const { return mutableThis()->getWindow(); }
    const uint32_t* getWindowType() const { return mutableThis()->getWindowType(); }
    const float* getWindowShift() const { return mutableThis()->getWindowShift(); }
    const float* getWindowLength() const { return mutableThis()->getWindowLength(); }
    const WindowParam* getOutputWindow() const { return mutableThis()->getOutputWindow(); }
    const uint32_t* getOutputWindowType() const { return mutableThis()->getOutputWindowType(); }
    const float* getOutputWindowShift() const { return mutableThis()->getOutputWindowShift(); }
    const float* getOutputWindowLength() const { return mutableThis()->getOutputWindowLength(); }
    const uint8_t* getTriggerControlFlag() const { return mutableThis()->getTriggerControlFlag(); }
    const uint8_t* getZoomFlag() const { return mutableThis()->getZoomFlag(); }
    const float* getZoomCenterField() const { return mutableThis()->getZoomCenterField(); }
    const OrdersParam* getOrders() const { return mutableThis()->getOrders(); }
    const uint8_t* getRateCode() const { return mutableThis()->getRateCode(); }
    const uint32_t* getFrespResultType() const { return mutableThis()->getFrespResultType(); }
    const double* getPhaseShiftFrequency() const { return mutableThis()->getPhaseShiftFrequency(); }
    const uint32_t* getOctaveResolution() const { return mutableThis()->getOctaveResolution(); }
    const uint32_t* getOctaveFrequencyRange() const { return mutableThis()->getOctaveFrequencyRange(); }
    const uint32_t* getFrequencyWeighting() const { return mutableThis()->getFrequencyWeighting(); }
    const uint32_t* getEqLevelTime() const { return mutableThis()->getEqLevelTime(); }

    // Setters copy the value into the field; false when the type has none or the value is null,
    // so a getter of another definition can be passed straight in.
    bool setDetectType(const uint32_t* v) { return assign(getDetectType(), v); }
    bool setChannel1(const uint8_t* v) { return assign(getChannel1(), v); }
    bool setChannel2(const uint8_t* v) { return assign(getChannel2(), v); }
    bool setChannel(int index, const uint8_t* v) { return assign(getChannel(index), v); }
    bool setUnit(const Unit* v) { return assign(getUnit(), v); }
    bool setBandFmin(const float* v) { return assign(getBandFmin(), v); }
    bool setBandFmax(const float* v) { return assign(getBandFmax(), v); }
    bool setZeltFmin(const float* v) { return assign(getZeltFmin(), v); }
    bool setZeltSamplingRate(const float* v) { return assign(getZeltSamplingRate(), v); }
    bool setDemodFmin(const float* v) { return assign(getDemodFmin(), v); }
    bool setDemodFmax(const float* v) { return assign(getDemodFmax(), v); }
    bool setSpectrumFmin(const float* v) { return assign(getSpectrumFmin(), v); }
    bool setDemodRange(const float* v) { return assign(getDemodRange(), v); }
    bool setSampleCount(const uint32_t* v) { return assign(getSampleCount(), v); }
    bool setLineCount(const uint32_t* v) { return assign(getLineCount(), v); }
    bool setAverageCount(const uint8_t* v) { return assign(getAverageCount(), v); }
    bool setValueAveragingType(const uint32_t* v) { return assign(getValueAveragingType(), v); }
    bool setSpectrumAveragingType(const uint32_t* v) { return assign(getSpectrumAveragingType(), v); }
    bool setOverlap(const uint8_t* v) { return assign(getOverlap(), v); }
    bool setWindow(const WindowParam* v) { return assign(getWindow(), v); }
    bool setWindowType(const uint32_t* v) { return assign(getWindowType(), v); }
    bool setOutputWindow(const WindowParam* v) { return assign(getOutputWindow(), v); }
    bool setTriggerControlFlag(const uint8_t* v) { return assign(getTriggerControlFlag(), v); }
    bool setZoomFlag(const uint8_t* v) { return assign(getZoomFlag(), v); }
    bool setZoomCenterField(const float* v) { return assign(getZoomCenterField(), v); }
    bool setOrders(const OrdersParam* v) { return assign(getOrders(), v); }
    bool setRateCode(const uint8_t* v) { return assign(getRateCode(), v); }
    bool setFrespResultType(const uint32_t* v) { return assign(getFrespResultType(), v); }
    bool setPhaseShiftFrequency(const double* v) { return assign(getPhaseShiftFrequency(), v); }
    bool setOctaveResolution(const uint32_t* v) { return assign(getOctaveResolution(), v); }
    bool setOctaveFrequencyRange(const uint32_t* v) { return assign(getOctaveFrequencyRange(), v); }
    bool setFrequencyWeighting(const uint32_t* v) { return assign(getFrequencyWeighting(), v); }
    bool setEqLevelTime(const uint32_t* v) { return assign(getEqLevelTime(), v); }

    // The other's sample count, or the samples of the first band step that holds its lines.
    bool copySampleCount(const MeasParams& other);
    // The other's line count, or the lines of the first band step that holds its samples.
    bool copyLineCount(const MeasParams& other);
    // Channel 1 and 2 into the two bytes, each only where the type has it.
    void getChannelPair(uint8_t pair[2]) const;
    bool tryGetDetectType(uint32_t& detectType) const;

    // ---- type tests
    bool isSpeed() const { return k6200::isSpeed(type_); }
    bool isDcType() const { return k6200::isDcType(type_); }
    bool isBinary() const { return k6200::isBinary(type_); }
    bool isTemperature() const { return k6200::isTemperature(type_); }
    bool isVibrationType() const { return k6200::isVibrationType(type_); }
    bool isUnitConvertibleType() const { return k6200::isUnitConvertibleType(type_); }
    bool isOrderType() const { return k6200::isOrderType(type_); }
    bool isSingleValueType() const { return k6200::isSingleValueType(type_); }
    bool isOrbitType() const { return k6200::isOrbitType(type_); }
    bool isXYProbeType() const { return k6200::isXYProbeType(type_); }
    bool isTimeOrOrbit() const { return k6200::isTimeOrOrbit(type_); }
    bool needsSpeed() const { return isSpeedSynchronous() || isSpeed(); }
    bool isSpeedSynchronous() const;
    bool isPhaseShiftAtFrequency() const;
    bool isZoomSpectrum() const;
    bool isTriggerControlled() const;
    bool isManualEntry() const;
    bool isRatioDetect() const;
    bool isContinuousKind() const;
    bool isHighFrequencyRange() const;
    bool isFullRateLevel() const;
    bool isAveragingApplicable() const;
    bool isAveraged() const;

    // ---- derived quantities (Hz, s, samples per second)
    int getValueCount() const { return valueCountOf(type_); }
    int getChannelCount() const;
    int32_t getSamplingRate() const;
    int32_t getSignalRate() const;
    double getFmin() const;
    double getFmax() const;
    double getSamplePeriod() const;
    double getSamplePeriodMs() const { return getSamplePeriod() * 1000.0; }
    int32_t getAcquisitionRate() const;
    double getResolution() const;
    double getDuration() const;
    double getStepTime(double overlapPercent) const;
    double getTotalTime(bool useOverlap) const;
    int getDataLength() const;
    double getZoomStart() const;
    double getZoomEnd() const;
    double getZoomCenter() const;
    double getWindowBandwidthFactor() const;
    // The band edges the settings dialog offers.
    std::span<const float> getFminChoices(int kind) const;
    std::span<const float> getFmaxChoices() const;
    // Whether the unit channel must run at the high rate for this definition.
    bool isHighRangeChannel(int channelIndex, bool allChannels) const;
    void getUsedChannels(std::vector<uint8_t>& channels) const;

    // ---- comparison and type change
    bool equals(const MeasParams& other) const;
    bool equalsExceptWindows(const MeasParams& other) const;
    // Whether results measured with the other definition can be kept beside results of this one.
    bool isDataCompatible(const MeasParams& other) const;
    // The new type with its defaults, keeping the fields both types share. system 1: imperial.
    void changeType(uint32_t newType, int32_t system);
    void resetUnit(const Unit* sensorUnit1, const Unit* sensorUnit2, int32_t system);

    // ---- validation against the instrument's limits
    // Check mode appends one error per violated rule; correction mode replaces violating fields
    // by their defaults and passes. False without a context or limits.
    bool validate(const MeasCheckContext* context, const MeasLimits* limits);

private:
    template <typename T> static bool assign(T* field, const T* value)
    {
        if (field == nullptr || value == nullptr) {
            return false;
        }
        *field = *value;
        return true;
    }
    MeasParams* mutableThis() const { return const_cast<MeasParams*>(this); }

    DataType type_ = DataTypeWideband;
    uint32_t mode_ = 0;
    TypeParams params_;
};

// The unit a definition of the type starts with, given the sensors' units (either may be null).
const Unit* defaultUnitFor(uint32_t type, const Unit* sensorUnit1, const Unit* sensorUnit2, int32_t system);

// The sampling count of trigger-controlled acquisitions: count x factor, at most 819200.
int32_t speedControlledSampleCount(uint32_t count, int32_t factor);

} // namespace k6200
