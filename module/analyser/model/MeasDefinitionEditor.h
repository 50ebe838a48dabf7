#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/project/NodeContent.h"
#include "ui/model/ParamEditCycle.h"

namespace k6200 {

// The rows of one measurement definition as the measurement definition dialog shows them: each
// parameter the type has is a row with its value text and its choices, and a chosen or typed
// value goes into the definition. A typed value that breaks the instrument's limits is refused and
// the definition keeps what it had; a chosen one is corrected into the limits.
class MeasDefinitionEditor : public ParamRowSource {
public:
    enum Row : int32_t {
        TypeRow = 1,
        DetectRow = 3,
        Channel1Row = 4,
        Channel2Row = 5,
        AllChannelsRow = 6,
        FminRow = 7,
        ZeltFminRow = 8,
        DemodFminRow = 9,
        FmaxRow = 11,
        DemodFmaxRow = 12,
        DemodRangeRow = 13,
        ZoomRow = 14,
        CenterFrequencyRow = 15,
        ZeltRateRow = 16,
        SamplesRow = 17,
        LinesRow = 18,
        SpectrumAveragingRow = 19,
        ValueAveragingRow = 20,
        AverageRow = 21,
        OverlapRow = 22,
        UnitRow = 23,
        OrdersRow = 24,
        ResultTypeRow = 25,
        WindowRow = 26,
        WindowShiftRow = 27,
        WindowLengthRow = 28,
        OutputWindowRow = 29,
        OutputShiftRow = 30,
        OutputLengthRow = 31,
        TriggerControlRow = 32,
        ManualEntryRow = 33,
        RateRow = 34,
        OctaveResolutionRow = 35,
        OctaveRangeRow = 36,
        WeightingRow = 37,
        EqTimeRow = 38,
        PhaseFrequencyRow = 39,
    };

    // Tells the user why a typed value was refused or cut to its limit.
    using Refusal = std::function<void(const std::wstring& text)>;

    void setDefinition(const MeasurementRecord& definition, bool offerAllChannels, bool octaveMode);
    // allChannels receives the row's answer when the row was offered, else false.
    void getDefinition(MeasurementRecord& definition, bool* allChannels) const;
    const MeasurementRecord& definition() const { return definition_; }
    // The measurement types the type row offers, in its order; without, the analyser's.
    void setOfferedTypes(std::span<const uint32_t> types) { offeredTypes_ = types; }
    void setRefusal(Refusal refusal) { refusal_ = std::move(refusal); }
    // The module the dialog serves: run-up offers no record type.
    void setRunupModule(bool runup) { runup_ = runup; }

    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isTextRow(int32_t rowId) const override;

    // The types the analyser's definition dialog offers: all, or the octave module's three.
    static std::span<const uint32_t> analyserTypes(bool octaveMode);

private:
    void refuse(const std::wstring& text) const;
    // The working copy passed the limits check and becomes the definition, else it is refused.
    bool commit(const MeasParams& working);

    MeasurementRecord definition_;
    std::vector<double> choiceValues_;
    std::span<const uint32_t> offeredTypes_;
    Refusal refusal_;
    bool allChannels_ = false;
    bool offerAllChannels_ = false;
    bool octaveMode_ = false;
    bool runup_ = false;
};

} // namespace k6200
