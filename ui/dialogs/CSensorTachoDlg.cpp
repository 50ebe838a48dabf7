/*
 * Edits the trigger level, pulses per rotation and minimum speed of a tacho sensor held in
 * sensor_. The minimum speed is stored in hertz and multiplied by the unit factor for display,
 * then divided by it again when typed. Pulses and speed have short choice lists with a manual
 * entry, whereas the level is typed directly; parseText checks the numbers for all three.
 */
#include "ui/dialogs/CSensorTachoDlg.h"

#include <cmath>

#include "core/instrument/SensorParamRows.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "core/util/Printf.h"
#include "text/format/NumberText.h"
#include "text/format/ParamText.h"
#include "text/sections/MeasDlgTexts.h"
#include "text/sections/TachoSensorDlgTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/EnteredNumber.h"

using namespace k6200;

namespace {

constexpr int32_t minimumSpeedRow = 50;
// The highest trigger level the speed input takes, in volts.
constexpr double maxTriggerLevel = 10.0;
constexpr double lowestMinimumSpeed = 0.01; // Hz

} // namespace

CSensorTachoDlg::CSensorTachoDlg()
{
    pulses_.add(L"1", 1.0);
    pulses_.addManualEntry(MeasDlgTexts.USER);
    // The label is in the speed unit set at construction and the value in hertz: with a factor of
    // 60 it reads 30 and stores 0.5.
    minimumSpeeds_.add(paramNumberText(0.5 * speedUnitFactor()), 0.5);
    minimumSpeeds_.addManualEntry(MeasDlgTexts.USER);
}

void CSensorTachoDlg::fillRows(std::vector<ParamRow>& rows)
{
    const TachoSensorDlgSection& t = TachoSensorDlgTexts;
    rows.push_back({ RowTachoThreshold, t.TachoLevel,
        rowValueText(RowTachoThreshold, paramNumberText(sensor_.triggerThreshold)) });
    rows.push_back({ RowTachoPulses, t.TachoPulsesPerRotation,
        rowValueText(RowTachoPulses, numberText(sensor_.pulsesPerRotation, 5, true, false, false)) });
    rows.push_back({ minimumSpeedRow, printfText(std::wstring_view(L"%s [%s]"), t.MinSpeed.str(), speedUnitName()),
        rowValueText(minimumSpeedRow, paramNumberText(sensor_.minimumSpeed * speedUnitFactor())) });
}

// The trigger level adds nothing here, as it has no list.
void CSensorTachoDlg::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    if (rowId == RowTachoPulses) {
        pulses_.fill(choices, sensor_.pulsesPerRotation);
    } else if (rowId == minimumSpeedRow) {
        minimumSpeeds_.fill(choices, sensor_.minimumSpeed);
    }
}

void CSensorTachoDlg::applyChoice(int32_t rowId, int index)
{
    if (rowId == RowTachoPulses) {
        sensor_.pulsesPerRotation = *pulses_.value(index);
    } else if (rowId == minimumSpeedRow) {
        sensor_.minimumSpeed = *minimumSpeeds_.value(index);
    }
}

bool CSensorTachoDlg::parseText(int32_t rowId, std::wstring_view text)
{
    const std::wstring label = cycle().editTitle();
    const std::optional<double> number = parseEnteredNumber(text);
    if (!number) {
        showZeroValueMessage(label, text);
        return false;
    }
    switch (rowId) {
    case RowTachoThreshold:
        if (*number <= 0.0) {
            showTooSmallExclusiveMessage(label, text, L"0");
            return false;
        }
        // A level above the limit is reported but not refused: "12" shows the message, stores 10
        // and is accepted.
        if (*number > maxTriggerLevel) {
            showTooLargeMessage(label, text, paramNumberText(maxTriggerLevel));
        }
        sensor_.triggerThreshold = static_cast<float>(std::min(*number, maxTriggerLevel));
        return true;
    case RowTachoPulses:
        // Zero is the one number refused, since a rotation needs a pulse; a sign is dropped, so
        // "-4" stores 4, and fractions are kept.
        if (*number == 0.0) {
            showTooSmallExclusiveMessage(label, text, L"0");
            return false;
        }
        sensor_.pulsesPerRotation = std::abs(*number);
        return true;
    case minimumSpeedRow: {
        // Compared in hertz, so the limit is the same in any shown unit. With a factor of 60,
        // "0.3" is 0.005 Hz and is refused, and the message names 0.6 in the shown unit as the
        // limit.
        const double hz = *number / speedUnitFactor();
        if (hz < lowestMinimumSpeed) {
            showTooSmallMessage(TachoSensorDlgTexts.MinSpeed, text,
                paramNumberText(lowestMinimumSpeed * speedUnitFactor()) + L" " + speedUnitName());
            return false;
        }
        sensor_.minimumSpeed = hz;
        return true;
    }
    default:
        return false;
    }
}

bool CSensorTachoDlg::isTextRow(int32_t rowId) const
{
    // The other two rows open a choice list first.
    return rowId == RowTachoThreshold;
}
