/*
 * Holds what the AC and DC sensor dialogs share: the rows for sensitivity, unit and mounting
 * position. The constructor fills the choice lists, with the units supplied by its caller; the
 * rows show sensor_, and picks and typed text are written back into it. A picked unit is followed
 * by unitChosen, and numbers for rows not handled here go to storeNumber. While the position list
 * is open a picture is kept beside it, which also sets how far down the list may reach.
 */
#include "ui/dialogs/SensorValueDialog.h"

#include "core/instrument/SensorParamRows.h"
#include "core/measure/SensorAC.h"
#include "core/measure/SensorDC.h"
#include "core/util/CodePageText.h"
#include "core/util/NoValueMath.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/MeasDlgTexts.h"
#include "text/sections/SensorDlgTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/EnteredNumber.h"
#include "ui/model/SensorChoices.h"
#include "ui/windows/SensorHelperWindow.h"

using namespace k6200;

template <class Sensor>
SensorValueDialog<Sensor>::SensorValueDialog(bool readOnly, const std::vector<Unit>& units)
    : ModalParamDlg(readOnly)
{
    for (const float value : { 1.0f, 10.0f, 100.0f }) {
        sensitivities_.add(floatText(&value), value);
    }
    sensitivities_.addManualEntry(MeasDlgTexts.USER);
    for (const Unit& unit : units) {
        units_.add(unitText(&unit), unit);
    }
    units_.addManualEntry(MeasDlgTexts.USER);
    for (const float angle : sensorPositionChoices()) {
        positions_.add(angleOrUndefText(&angle), angle);
    }
    positions_.addManualEntry(MeasDlgTexts.USER);
}

template <class Sensor>
SensorValueDialog<Sensor>::~SensorValueDialog() = default;

template <class Sensor>
ParamRow SensorValueDialog<Sensor>::sensitivityRow(std::wstring (*label)(const wchar_t* unitText)) const
{
    // When the channels have different units, none of them fits the label, so a dash takes its
    // place. The local string also keeps the pointer handed to label valid during the call.
    const std::wstring unit = rowDiffers(RowSensorUnit) ? L"-" : unitText(&sensor_.unit);
    return { RowSensorSensitivity, label(unit.c_str()),
        rowValueText(RowSensorSensitivity, floatText(&sensor_.sensitivity)) };
}

template <class Sensor>
ParamRow SensorValueDialog<Sensor>::unitRow() const
{
    return { RowSensorUnit, SensorDlgTexts.Unit, rowValueText(RowSensorUnit, unitText(&sensor_.unit)) };
}

template <class Sensor>
ParamRow SensorValueDialog<Sensor>::positionRow() const
{
    return { RowSensorAngle, SensorDlgTexts.Position, rowValueText(RowSensorAngle, angleOrUndefText(&sensor_.angle)) };
}

template <class Sensor>
void SensorValueDialog<Sensor>::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    switch (rowId) {
    case RowSensorSensitivity:
        sensitivities_.fill(choices, sensor_.sensitivity);
        break;
    case RowSensorUnit:
        units_.fill(choices, sensor_.unit);
        break;
    case RowSensorAngle:
        positions_.fill(choices, sensor_.angle);
        break;
    default:
        break;
    }
}

template <class Sensor>
void SensorValueDialog<Sensor>::applyChoice(int32_t rowId, int index)
{
    switch (rowId) {
    case RowSensorSensitivity:
        sensor_.sensitivity = *sensitivities_.value(index);
        break;
    case RowSensorUnit:
        sensor_.unit = *units_.value(index);
        // Comes after the assignment, so that unitChosen finds the new unit in sensor_.
        unitChosen();
        break;
    case RowSensorAngle:
        sensor_.angle = *positions_.value(index);
        break;
    default:
        break;
    }
}

template <class Sensor>
bool SensorValueDialog<Sensor>::parseText(int32_t rowId, std::wstring_view text)
{
    // A unit is free text, so it has to be handled before the number parser could refuse it. The
    // text is converted to the language's code page because setUserText is given narrow text.
    if (rowId == RowSensorUnit) {
        NarrowText narrow;
        toLanguageCodePage(text, narrow);
        sensor_.unit.setUserText(narrow);
        return true;
    }
    const std::optional<double> number = parseEnteredNumber(text);
    // A sensitivity of 0 is refused like unreadable text, whereas 0 is a valid angle.
    if (!number || (rowId == RowSensorSensitivity && *number == 0.0)) {
        showZeroValueMessage(
            rowId == RowSensorSensitivity ? SensorDlgTexts.Sensitivity.str() : cycle().editTitle(), text);
        return false;
    }
    switch (rowId) {
    case RowSensorSensitivity:
        sensor_.sensitivity = static_cast<float>(*number);
        return true;
    case RowSensorAngle:
        // The angle is normalized before it is stored, so the row may show another number than the
        // one typed.
        sensor_.angle = static_cast<float>(normalizeAngle180(*number));
        return true;
    default:
        // The result of storeNumber decides whether the entry counts as taken.
        return storeNumber(rowId, *number);
    }
}

// Rows added by a derived dialog count as numeric too, as only the unit is excluded.
template <class Sensor>
bool SensorValueDialog<Sensor>::isNumericEntry(int32_t rowId) const
{
    return rowId != RowSensorUnit;
}

template <class Sensor>
int SensorValueDialog<Sensor>::maxTextLength(int32_t rowId) const
{
    return rowId == RowSensorUnit ? 19 : 0;
}

// The unit entry starts from the user text of the unit, not from what the row displays; other rows
// start from the displayed value.
template <class Sensor>
std::wstring SensorValueDialog<Sensor>::entryText(int32_t rowId, const std::wstring& valueText) const
{
    return rowId == RowSensorUnit ? userUnitText(&sensor_.unit) : valueText;
}

template <class Sensor>
void SensorValueDialog<Sensor>::onChoicesOpened(int32_t rowId)
{
    if (rowId == RowSensorAngle) {
        // The picture is held in a member because it has to outlast this call and stay until the
        // list closes.
        positionPicture_ = showSensorPositionPicture();
    }
}

// Runs without knowing the row; for lists that opened no picture the reset has no effect.
template <class Sensor>
void SensorValueDialog<Sensor>::onChoicesClosed()
{
    positionPicture_.reset();
}

// Ends the position list 20 above the top edge of the picture, so that it does not cover it: a top
// of 300 gives 280. Other rows, and a position list without a picture, get -1.
template <class Sensor>
int SensorValueDialog<Sensor>::choiceListBottom(int32_t rowId) const
{
    // The picture is made when the list opens, before the list is placed.
    return rowId == RowSensorAngle && positionPicture_ ? positionPicture_->geometry().top() - 20 : -1;
}

// The member bodies are in this source file, so the template links only for sensor types
// instantiated here; another sensor type needs its own line.
template class SensorValueDialog<SensorAC>;
template class SensorValueDialog<SensorDC>;
