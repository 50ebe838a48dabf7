#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/measure/MeasRow.h"
#include "core/project/NodeContent.h"
#include "core/units/Unit.h"
#include "module/common/model/MeasDefinitionState.h"
#include "ui/model/ParamEditCycle.h"

namespace k6200 {

// The rows of one measurement definition as the measurement definition dialog shows them: each
// parameter the type has is a row with its value text and its choices, and a chosen or typed
// value goes into the definition. A typed value that breaks the instrument's limits is refused and
// the definition keeps what it had; a chosen one is corrected into the limits. The rows are the
// table's in MeasDefinitionRows.cpp, their ids those of MeasRow.
class MeasDefinitionEditor : public ParamRowSource {
public:
    using Refusal = MeasDefinitionState::Refusal;

    void setDefinition(const MeasurementRecord& definition, bool offerAllChannels, bool octaveMode);
    // allChannels receives the row's answer when the row is offered and the definition shows it,
    // else false.
    void getDefinition(MeasurementRecord& definition, bool* allChannels) const;
    const MeasurementRecord& definition() const { return state_.definition; }
    // A record's settings have the recorder's rows, which the dialog adds after the type row; the
    // editor shows only the type and the unit of a record. Null for other types.
    const RecordParams* recordParams() const { return state_.params().params<RecordParams>(); }
    void setRecordParams(const RecordSettings& settings, const RecordTrigger& trigger);
    // The measurement types the type row offers, in its order; without, the analyser's.
    void setOfferedTypes(std::span<const uint32_t> types) { state_.offeredTypes = types; }
    void setRefusal(Refusal refusal) { state_.refusal = std::move(refusal); }
    // The module the dialog serves: run-up offers no record type, and its type row shows the
    // run-up mode where other modules show the trigger mode.
    void setRunupModule(bool runup) { state_.runup = runup; }
    // The type row shows the trigger set-up of the measuring unit the measurement uses.
    void setTriggerSetupShown(bool shown) { state_.triggerSetupShown = shown; }

    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isTextRow(int32_t rowId) const override;
    bool isNumericEntry(int32_t rowId) const override;
    int maxTextLength(int32_t rowId) const override;

    // The types the analyser's definition dialog offers: all, or the octave module's three.
    static std::span<const uint32_t> analyserTypes(bool octaveMode);
    // The units the unit row offers for the definition on the instrument's sensors.
    static std::vector<Unit> offeredUnits(const MeasParams& params, bool octaveMode);
    // A new definition keeps its unit when the unit row offers it, else takes the first offered:
    // what the dialog proposes is then one of its own choices.
    static void proposeOfferedUnit(MeasParams& params, bool octaveMode);

private:
    // The working copy passed the limits check and becomes the definition, else it is refused.
    bool commit(const MeasParams& working);

    MeasDefinitionState state_;
    // The value each entry of the open choice list stands for.
    std::vector<double> choiceValues_;
};

} // namespace k6200
