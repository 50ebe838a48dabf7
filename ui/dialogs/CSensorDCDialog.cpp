#include "ui/dialogs/CSensorDCDialog.h"

#include "core/instrument/InstrumentState.h"
#include "core/instrument/SensorParamRows.h"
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

CSensorDCDialog::CSensorDCDialog(bool readOnly)
    : ModalParamDlg(readOnly)
{
    for (const float value : { 1.0f, 10.0f, 100.0f }) {
        sensitivities_.add(floatText(&value), value);
    }
    sensitivities_.addManualEntry(MeasDlgTexts.USER);
    const float zero = 0.0f;
    offsets_.add(floatText(&zero), zero);
    offsets_.addManualEntry(MeasDlgTexts.USER);
    for (const Unit& unit : dcSensorUnits()) {
        units_.add(unitText(&unit), unit);
    }
    units_.addManualEntry(MeasDlgTexts.USER);
    for (const float angle : sensorPositionChoices()) {
        positions_.add(angleOrUndefText(&angle), angle);
    }
    positions_.addManualEntry(MeasDlgTexts.USER);
}

CSensorDCDialog::~CSensorDCDialog() = default;

void CSensorDCDialog::load(const SensorDC& sensor, bool hidePosition)
{
    sensor_ = sensor;
    noPosition_ = hidePosition;
}

void CSensorDCDialog::fillRows(std::vector<ParamRow>& rows)
{
    if (sensor_.name.length() > 0) {
        rows.push_back(
            { RowSensorName, SensorDlgTexts.Name, rowValueText(RowSensorName, fromUtf8Text(sensor_.name.view())) });
    }
    const std::wstring unit = rowDiffers(RowSensorUnit) ? L"-" : unitText(&sensor_.unit);
    rows.push_back({ RowSensorSensitivity, dcSensitivityLabel(unit.c_str()),
        rowValueText(RowSensorSensitivity, floatText(&sensor_.sensitivity)) });
    rows.push_back({ RowSensorOffset, dcOffsetLabel(), rowValueText(RowSensorOffset, floatText(&sensor_.offset)) });
    rows.push_back({ RowSensorUnit, SensorDlgTexts.Unit, rowValueText(RowSensorUnit, unitText(&sensor_.unit)) });
    if (!noPosition_) {
        rows.push_back({ RowSensorAngle, SensorDlgTexts.Position,
            rowValueText(RowSensorAngle, angleOrUndefText(&sensor_.angle)) });
    }
}

void CSensorDCDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    switch (rowId) {
    case RowSensorSensitivity:
        sensitivities_.fill(choices, sensor_.sensitivity);
        break;
    case RowSensorOffset:
        offsets_.fill(choices, sensor_.offset);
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

void CSensorDCDialog::applyChoice(int32_t rowId, int index)
{
    switch (rowId) {
    case RowSensorSensitivity:
        sensor_.sensitivity = *sensitivities_.value(index);
        break;
    case RowSensorOffset:
        sensor_.offset = *offsets_.value(index);
        break;
    case RowSensorUnit:
        sensor_.unit = *units_.value(index);
        sensitivityForUnit(
            sensor_.unit, InstrumentState::instance().dcInputUnit(), sensor_.sensitivity, &sensor_.offset);
        break;
    case RowSensorAngle:
        sensor_.angle = *positions_.value(index);
        break;
    default:
        break;
    }
}

bool CSensorDCDialog::parseText(int32_t rowId, std::wstring_view text)
{
    if (rowId == RowSensorUnit) {
        NarrowText narrow;
        toLanguageCodePage(text, narrow);
        sensor_.unit.setUserText(narrow);
        return true;
    }
    const std::optional<double> number = parseEnteredNumber(text);
    if (!number || (rowId == RowSensorSensitivity && *number == 0.0)) {
        showZeroValueMessage(
            rowId == RowSensorSensitivity ? SensorDlgTexts.Sensitivity.str() : cycle().editTitle(), text);
        return false;
    }
    switch (rowId) {
    case RowSensorSensitivity:
        sensor_.sensitivity = static_cast<float>(*number);
        return true;
    case RowSensorOffset:
        sensor_.offset = static_cast<float>(*number);
        return true;
    case RowSensorAngle:
        sensor_.angle = static_cast<float>(normalizeAngle180(*number));
        return true;
    default:
        return false;
    }
}

bool CSensorDCDialog::isNumericEntry(int32_t rowId) const
{
    return rowId != RowSensorUnit;
}

int CSensorDCDialog::maxTextLength(int32_t rowId) const
{
    return rowId == RowSensorUnit ? 19 : 0;
}

std::wstring CSensorDCDialog::entryText(int32_t rowId, const std::wstring& valueText) const
{
    return rowId == RowSensorUnit ? userUnitText(&sensor_.unit) : valueText;
}

void CSensorDCDialog::onChoicesOpened(int32_t rowId)
{
    if (rowId == RowSensorAngle) {
        positionPicture_ = showSensorPositionPicture();
    }
}

void CSensorDCDialog::onChoicesClosed()
{
    positionPicture_.reset();
}

int CSensorDCDialog::choiceListBottom(int32_t rowId) const
{
    return rowId == RowSensorAngle && positionPicture_ ? positionPicture_->geometry().top() - 20 : -1;
}
