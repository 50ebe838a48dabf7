/*
 * Edits a copy of the trigger settings, row by row, from choice lists and typed numbers. The
 * constructor fills the lists that stay the same, and load adds those that depend on the measuring
 * unit. load must come before the dialog runs, and the unit must outlive that run, because
 * fillRows and fillChoices read sensors through the stored pointer. The current source and run-up
 * mode decide which rows can be selected; picked values arrive in applyChoice and typed ones in
 * parseText, which also checks their range.
 */
#include "ui/dialogs/CMeasSettingsDialog.h"

#include <cmath>

#include "core/instrument/MeasuringUnit.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "platform/WideFormat.h"
#include "text/format/ChannelText.h"
#include "text/format/NumberText.h"
#include "text/format/ParamText.h"
#include "text/format/UnitText.h"
#include "text/sections/MeasDlgTexts.h"
#include "text/sections/TrigDlgTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/EnteredNumber.h"

using namespace k6200;

namespace {

// The ids tie a row to its cases in the methods below; the order on the screen is set by fillRows
// and differs from the numbering.
enum TriggerRow : int32_t {
    sourceRow = 51,
    modeRow = 52,
    pretriggerRow = 53,
    levelRow = 54,
    triggerChannelRow = 55,
    runupModeRow = 56,
    speedChangeRow = 57,
    timeChangeRow = 58,
    edgeRow = 59,
    externalLevelRow = 60,
};

// These numbers are what triggerSource stores, so changing one changes the meaning of settings
// already stored.
enum Source : uint32_t { freerun = 0, external = 1, manual = 2, amplitude = 3, tacho = 4, manualSequential = 5 };

// The limits are in the stored units, so a typed speed has to be converted to hertz before it is
// compared.
constexpr double minimumSpeedChange = 0.01; // Hz
constexpr double minimumTimeChange = 0.1; // s
constexpr double maxExternalLevel = 10.0; // V

} // namespace

CMeasSettingsDialog::CMeasSettingsDialog()
{
    const TrigDlgSection& t = TrigDlgTexts;
    // A list position is not the stored value: the first entry here stores 1 and the second 0.
    modes_.add(t.TrigmodeRetrig, 1);
    modes_.add(t.TrigmodeSingle, 0);
    runupModes_.add(t.RunupModeAsap, 0);
    runupModes_.add(t.RunupModeManual, 1);
    runupModes_.add(t.RunupModeSpeed, 2);
    runupModes_.add(t.RunupModeTime, 3);
    runupModes_.add(t.RunupModeTimeOrSpeed, 4);
    // The ready percentages span the same range, -100 to 100, that parseText allows for a typed
    // one.
    for (const int32_t percent : { 100, 50, 25, 10, 0, -10, -25, -50, -100 }) {
        pretriggers_.add(fmt::format(L"{}", percent), percent);
    }
    pretriggers_.addManualEntry(MeasDlgTexts.USER);
    edges_.add(t.ExternalTrigEdgeRising, 0);
    edges_.add(t.ExternalTrigEdgeFalling, 1);
}

void CMeasSettingsDialog::load(const TriggerSettings& settings, const MeasuringUnit& unit, int32_t unitCount)
{
    edited_ = settings;
    unit_ = &unit;
    singleUnit_ = unitCount <= 1;
    if (!singleUnit_ && edited_.triggerSource == amplitude) {
        edited_.triggerSource = freerun;
    }
    const TrigDlgSection& t = TrigDlgTexts;
    // load may run again for another unit, so the lists that depend on it start empty.
    sources_ = {};
    sources_.add(t.TriggerFreerun, freerun);
    sources_.add(t.TriggerExternal, external);
    sources_.add(t.TriggerManual, manual);
    sources_.add(t.TriggerManualSequential, manualSequential);
    if (singleUnit_) {
        sources_.add(t.TriggerAmplitude, amplitude);
    }
    // The tacho must stay the last entry, because fillChoices reaches it as the back of the list.
    sources_.add(t.TriggerTacho, tacho);
    channels_ = {};
    for (uint32_t c = 0; c < unit.acChannelsInUse; ++c) {
        // The stored channel counts from 0; channelNumberText makes the label from it.
        const uint8_t channel = static_cast<uint8_t>(c);
        channels_.add(channelNumberText(&channel, 1), channel);
    }
}

void CMeasSettingsDialog::fillRows(std::vector<ParamRow>& rows)
{
    const TrigDlgSection& t = TrigDlgTexts;
    const uint32_t source = edited_.triggerSource;
    const uint32_t runup = edited_.runupMode;
    // The percentage can be negative but is stored as unsigned: -25 is kept as 4294967271, and
    // this cast brings it back to -25.
    const int32_t pretrigger = static_cast<int32_t>(edited_.pretrigger);
    rows.push_back({ modeRow, t.Trigmode, modes_.labelOf(edited_.triggerMode, L"???") });
    rows.push_back({ runupModeRow, t.RunupMode, runupModes_.labelOf(runup, L"???") });
    std::wstring speed;
    writeSpeedChangeText(speed, &edited_.runupSpeed);
    // Run-up mode 2 uses the speed change, 3 the time change and 4 both, which decides whether
    // this row and the next can be selected.
    rows.push_back({ speedChangeRow, speedChangeLabel(), speed, runup == 2 || runup == 4 });
    rows.push_back({ timeChangeRow, t.RunupTime, paramNumberText(edited_.runupTime), runup == 3 || runup == 4 });
    rows.push_back({ sourceRow, t.Trigger, sources_.labelOf(source, L"???") });
    rows.push_back({ pretriggerRow, t.Pretrig, fmt::format(L"{}", pretrigger), source != freerun });
    if (singleUnit_) {
        rows.push_back({ triggerChannelRow, t.TresholdChannel, channelNumberText(&edited_.thresholdChannel, 1),
            source == amplitude });
        // The threshold channel may have no sensor; the label is then made without a unit.
        const SensorAC* sensor = unit_->acSensor(edited_.thresholdChannel);
        rows.push_back({ levelRow, amplitudeTriggerLevelLabel(sensor ? &sensor->unit : nullptr),
            paramNumberText(edited_.thresholdLevel), source == amplitude });
    }
    rows.push_back({ edgeRow, t.ExternalTrigEdge, edges_.labelOf(edited_.edge, L"???"), source == external });
    rows.push_back(
        { externalLevelRow, t.ExternalTrigLevel, paramNumberText(edited_.externalThreshold), source == external });
}

void CMeasSettingsDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    switch (rowId) {
    case modeRow:
        modes_.fill(choices, edited_.triggerMode);
        break;
    case runupModeRow:
        runupModes_.fill(choices, edited_.runupMode);
        break;
    case sourceRow: {
        sources_.fill(choices, edited_.triggerSource);
        // A tacho trigger needs one pulse per rotation.
        const SensorTacho* speed = unit_->speedSensor();
        // Without a speed sensor the tacho entry cannot be selected either; it is still listed.
        choices.back().selectable = speed != nullptr && speed->pulsesPerRotation == 1.0;
        break;
    }
    case pretriggerRow:
        pretriggers_.fill(choices, static_cast<int32_t>(edited_.pretrigger));
        break;
    case triggerChannelRow:
        channels_.fill(choices, edited_.thresholdChannel);
        break;
    case edgeRow:
        edges_.fill(choices, edited_.edge);
        break;
    default:
        break;
    }
}

void CMeasSettingsDialog::applyChoice(int32_t rowId, int index)
{
    switch (rowId) {
    case modeRow:
        edited_.triggerMode = *modes_.value(index);
        break;
    case runupModeRow:
        edited_.runupMode = *runupModes_.value(index);
        break;
    case sourceRow:
        edited_.triggerSource = *sources_.value(index);
        break;
    case pretriggerRow:
        // A negative percentage wraps to a large unsigned number here, and the casts in fillRows
        // and fillChoices undo that.
        edited_.pretrigger = static_cast<uint32_t>(*pretriggers_.value(index));
        break;
    case triggerChannelRow:
        edited_.thresholdChannel = *channels_.value(index);
        break;
    case edgeRow:
        edited_.edge = *edges_.value(index);
        break;
    default:
        break;
    }
}

// Returns false when the entry is refused, after a message if the row takes numbers at all; the
// edited settings are then unchanged.
bool CMeasSettingsDialog::parseText(int32_t rowId, std::wstring_view text)
{
    const std::wstring label = cycle().editTitle();
    const std::optional<double> number = parseEnteredNumber(text);
    if (!number) {
        showZeroValueMessage(label, text);
        return false;
    }
    switch (rowId) {
    case pretriggerRow: {
        if (*number < -100.0) {
            showTooSmallMessage(TrigDlgTexts.Pretrig, text, L"-100");
            return false;
        }
        if (*number > 100.0) {
            showTooLargeMessage(TrigDlgTexts.Pretrig, text, L"100");
            return false;
        }
        // The fraction is cut towards zero, so 33.7 gives 33 and -12.9 gives -12. The step through
        // a signed integer is needed because converting a negative double straight to unsigned is
        // undefined.
        edited_.pretrigger = static_cast<uint32_t>(static_cast<int32_t>(std::trunc(*number)));
        return true;
    }
    case levelRow:
        edited_.thresholdLevel = static_cast<float>(*number);
        return true;
    case speedChangeRow:
        // The sign is dropped and the number is turned from the shown speed unit into hertz before
        // the lower limit applies: with a factor of 60, "300" stores 5, and "0.3" would be 0.005
        // and is raised to 0.01.
        edited_.runupSpeed = static_cast<float>(std::max(std::abs(*number) / speedUnitFactor(), minimumSpeedChange));
        return true;
    case timeChangeRow:
        // Small times are raised without a message: "0.05" stores 0.1.
        edited_.runupTime = static_cast<float>(std::max(std::abs(*number), minimumTimeChange));
        return true;
    case externalLevelRow:
        if (*number <= 0.0) {
            showTooSmallExclusiveMessage(TrigDlgTexts.ExternalTrigLevel, text, L"0");
            return false;
        }
        // Unlike zero and negative levels, one that is too high is not refused: "12" brings up the
        // message, and then 10 is stored and the entry counts as accepted.
        if (*number > maxExternalLevel) {
            showTooLargeMessage(TrigDlgTexts.ExternalTrigLevel, text, L"10");
        }
        edited_.externalThreshold = static_cast<float>(std::min(*number, maxExternalLevel));
        return true;
    default:
        return false;
    }
}

// These rows have no choice list. The pretrigger is not among them although parseText takes it,
// because it has a list with a manual entry.
bool CMeasSettingsDialog::isTextRow(int32_t rowId) const
{
    return rowId == levelRow || rowId == speedChangeRow || rowId == timeChangeRow || rowId == externalLevelRow;
}
