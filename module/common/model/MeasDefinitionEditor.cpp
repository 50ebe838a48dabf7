/*
 * Keeps one measurement definition and lets the row table show and change it. fillRows first
 * repairs the definition and then turns the table entries that apply into rows. fillChoices leaves
 * the value behind each list entry in choiceValues_, and applyChoice looks its index up there, so
 * it has to follow a fillChoices for the same row. A chosen value is written and then corrected,
 * while a typed one is tried on a copy that commit takes over only when the check passes.
 */
#include "module/common/model/MeasDefinitionEditor.h"

#include <algorithm>
#include <array>

#include "core/instrument/InstrumentState.h"
#include "core/instrument/MeasurementChecks.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/MeasValidation.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/StandardUnits.h"
#include "module/common/model/MeasDefinitionRows.h"
#include "text/format/ParamText.h"

namespace k6200 {

namespace {

// The order is that of the type row, not numeric. Type 19 stands in both lists, 20 and 21 in the
// octave list alone.
constexpr std::array<uint32_t, 22> typeChoices { 23, 1, 4, 2, 13, 14, 12, 10, 3, 28, 6, 7, 9, 24, 15, 11, 19, 16, 17,
    22, 27, 25 };
constexpr std::array<uint32_t, 3> octaveTypeChoices { 19, 20, 21 };

MeasCheckContext checkContext(const MeasParams& p)
{
    // The sensor units are looked up for the definition passed in, so a working copy is checked
    // against its own inputs and not those of the stored definition.
    const InstrumentState& instrument = InstrumentState::instance();
    MeasCheckContext context;
    context.system = GlobalSettings::live().unitsType;
    context.sensorUnit1 = instrument.sensorUnit(p);
    context.sensorUnit2 = instrument.sensorUnit2(p);
    context.dcCurrent = instrument.dcInputInMilliamps;
    return context;
}

// The choice brings the fields that depend on it back into the limits.
void correct(MeasParams& p)
{
    MeasCheckContext context = checkContext(p);
    // Only this path sets autoCorrect; commit and offeredUnits take the context as checkContext
    // returns it.
    context.autoCorrect = 1;
    p.validate(&context, &measLimits());
}

// The group of the definition's rows.
DefinitionGroup definitionGroup(const MeasParams& p)
{
    // Manual entry is tested first, so it wins even when the data type is the record type.
    return p.isManualEntry()             ? DefinitionManualEntry
        : p.dataType() == DataTypeRecord ? DefinitionRecord
                                         : DefinitionMeasured;
}

} // namespace

std::span<const uint32_t> MeasDefinitionEditor::analyserTypes(bool octaveMode)
{
    return octaveMode ? std::span<const uint32_t>(octaveTypeChoices) : std::span<const uint32_t>(typeChoices);
}

void MeasDefinitionEditor::setDefinition(const MeasurementRecord& definition, bool offerAllChannels, bool octaveMode)
{
    state_.definition = definition;
    state_.offerAllChannels = offerAllChannels;
    state_.octaveMode = octaveMode;
    // The answer belongs to the definition it was given for, so a new one starts with no.
    state_.allChannels = false;
}

void MeasDefinitionEditor::getDefinition(MeasurementRecord& definition, bool* allChannels) const
{
    definition = state_.definition;
    // The result is used without a null test because the table has an entry with this id.
    if (allChannels != nullptr) {
        // A yes given before the type changed to one without channels would add nothing at all.
        const MeasDefinitionRow* row = findMeasDefinitionRow(MeasRowAllChannels);
        *allChannels = state_.allChannels && row->shownIn(definitionGroup(state_.params()), state_);
    }
}

void MeasDefinitionEditor::setRecordParams(const RecordSettings& settings, const RecordTrigger& trigger)
{
    if (RecordParams* record = state_.params().params<RecordParams>()) {
        record->recordSettings = settings;
        record->triggerSettings = trigger;
    }
}

void MeasDefinitionEditor::fillRows(std::vector<ParamRow>& rows)
{
    // The definition itself is changed here, before the rows are made, so their texts show the
    // repaired values.
    MeasParams& p = state_.params();
    // Outside octave mode the averaging row offers codes 0 and 1 only. A carried-over 2 would
    // match none of them, so it becomes 0.
    if (!state_.octaveMode && p.getSpectrumAveragingType() != nullptr && *p.getSpectrumAveragingType() == 2) {
        const uint32_t linear = 0;
        p.setSpectrumAveragingType(&linear);
    }
    // A band the sensor's signal is integrated over starts where the integration stays meaningful.
    if (float* fmin = p.getBandFmin()) {
        const InstrumentState& instrument = InstrumentState::instance();
        clampBandFmin(
            p.dataType(), *fmin, p.getUnit(), instrument.sensorUnit(p), instrument.sensorUnit2(p), measLimits());
    }
    const DefinitionGroup group = definitionGroup(p);
    // Rows are appended in table order; what the vector already holds stays.
    for (const MeasDefinitionRow& row : measDefinitionRows()) {
        if (row.shownIn(group, state_)) {
            rows.push_back(row.paramRow(state_));
        }
    }
}

std::vector<Unit> MeasDefinitionEditor::offeredUnits(const MeasParams& p, bool octaveMode)
{
    const int32_t system = GlobalSettings::live().unitsType;
    const MeasCheckContext context = checkContext(p);
    std::vector<Unit> units;
    for (const Unit& unit : standardUnits()) {
        // The unit system limits manual entry too; the tests below apply to measured definitions
        // only.
        if (!unit.fitsSystem(system)) {
            continue;
        }
        if (!p.isManualEntry()) {
            const bool octaveUnit
                = unit == Unit(UnitPascal) || unit == Unit(UnitVolt, PrefixMilli) || unit == Unit(UnitVolt);
            // In octave mode a unit must be Pa, mV or V and also pass the check for the data type.
            if ((octaveMode && !octaveUnit) || !checkUnit(p.dataType(), &unit, context)) {
                continue;
            }
        }
        units.push_back(unit);
    }
    // A sensor's user-named unit comes last and skips the filters above, so it is offered in
    // octave mode as well.
    if (!p.isManualEntry() && context.sensorUnit1 != nullptr && context.sensorUnit1->isUser()) {
        units.push_back(*context.sensorUnit1);
    }
    return units;
}

void MeasDefinitionEditor::proposeOfferedUnit(MeasParams& params, bool octaveMode)
{
    const std::vector<Unit> units = offeredUnits(params, octaveMode);
    const Unit* unit = params.getUnit();
    // With no unit in the definition or nothing on offer, the definition stays as it is.
    if (unit == nullptr || units.empty() || std::find(units.begin(), units.end(), *unit) != units.end()) {
        return;
    }
    params.setUnit(&units.front());
}

void MeasDefinitionEditor::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    // Cleared even for a row without choices, so that applyChoice finds no value left from another
    // row's list.
    choiceValues_.clear();
    const MeasDefinitionRow* row = findMeasDefinitionRow(rowId);
    if (row != nullptr && row->choices != nullptr) {
        MeasDefinitionChoices list(choices, choiceValues_);
        row->choices(list, state_);
    }
}

void MeasDefinitionEditor::applyChoice(int32_t rowId, int index)
{
    const MeasDefinitionRow* row = findMeasDefinitionRow(rowId);
    // The index counts entries of the list filled last; one outside it is ignored.
    if (row == nullptr || row->apply == nullptr || index < 0 || index >= static_cast<int>(choiceValues_.size())) {
        return;
    }
    // The row's function says whether the definition needs correcting; it returns false when, for
    // example, the same type is chosen again.
    if (row->apply(state_, choiceValues_[static_cast<size_t>(index)])) {
        correct(state_.params());
    }
}

bool MeasDefinitionEditor::isTextRow(int32_t rowId) const
{
    const MeasDefinitionRow* row = findMeasDefinitionRow(rowId);
    return row != nullptr && row->typed;
}

bool MeasDefinitionEditor::isNumericEntry(int32_t rowId) const
{
    const MeasDefinitionRow* row = findMeasDefinitionRow(rowId);
    // An id the table doesn't know counts as numeric.
    return row == nullptr || row->letters == 0;
}

int MeasDefinitionEditor::maxTextLength(int32_t rowId) const
{
    const MeasDefinitionRow* row = findMeasDefinitionRow(rowId);
    return row != nullptr ? row->letters : 0;
}

bool MeasDefinitionEditor::parseText(int32_t rowId, std::wstring_view text)
{
    const MeasDefinitionRow* row = findMeasDefinitionRow(rowId);
    if (row == nullptr || row->parse == nullptr) {
        return false;
    }
    // Parsing works on a copy, so a text that fails or breaks a limit leaves the definition
    // untouched.
    MeasParams working = state_.params();
    if (!row->parse(working, text, state_) || !commit(working)) {
        return false;
    }
    // Runs after the commit, so a refused value is not remembered.
    if (row->kept != nullptr) {
        row->kept(working);
    }
    return true;
}

bool MeasDefinitionEditor::commit(const MeasParams& working)
{
    std::vector<MeasError> errors;
    if (checkMeasParams(working, checkContext(working), errors)) {
        state_.params() = working;
        return true;
    }
    std::vector<std::wstring> lines;
    appendParamErrorTexts(lines, errors, working, measLimits());
    // Only the first error's text is passed on, or an empty one when the errors gave no text.
    state_.refuse(lines.empty() ? std::wstring() : lines.front());
    return false;
}

} // namespace k6200
