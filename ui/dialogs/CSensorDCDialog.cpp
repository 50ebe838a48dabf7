/*
 * Edits a copy of a DC sensor on top of the shared sensor dialog. The offset is handled here with
 * its own choice list and typed entry, while the other rows are passed on to the base class. Both
 * work on the same sensor_, which load must fill before the run.
 */
#include "ui/dialogs/CSensorDCDialog.h"

#include "core/instrument/InstrumentState.h"
#include "core/instrument/SensorParamRows.h"
#include "core/util/CodePageText.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/MeasDlgTexts.h"
#include "text/sections/SensorDlgTexts.h"
#include "ui/model/SensorChoices.h"

using namespace k6200;

CSensorDCDialog::CSensorDCDialog(bool readOnly)
    : SensorValueDialog(readOnly, dcSensorUnits())
{
    const float zero = 0.0f;
    // Zero is the one ready offset; floatText takes an address, hence the local variable.
    offsets_.add(floatText(&zero), zero);
    offsets_.addManualEntry(MeasDlgTexts.USER);
}

void CSensorDCDialog::load(const SensorDC& sensor, bool hidePosition)
{
    sensor_ = sensor;
    noPosition_ = hidePosition;
}

void CSensorDCDialog::fillRows(std::vector<ParamRow>& rows)
{
    // A sensor without a name gets no name row, instead of an empty one.
    if (sensor_.name.length() > 0) {
        rows.push_back(
            { RowSensorName, SensorDlgTexts.Name, rowValueText(RowSensorName, fromUtf8Text(sensor_.name.view())) });
    }
    rows.push_back(sensitivityRow(dcSensitivityLabel));
    rows.push_back({ RowSensorOffset, dcOffsetLabel(), rowValueText(RowSensorOffset, floatText(&sensor_.offset)) });
    rows.push_back(unitRow());
    if (!noPosition_) {
        rows.push_back(positionRow());
    }
}

void CSensorDCDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    if (rowId == RowSensorOffset) {
        offsets_.fill(choices, sensor_.offset);
    } else {
        SensorValueDialog::fillChoices(rowId, choices);
    }
}

void CSensorDCDialog::applyChoice(int32_t rowId, int index)
{
    if (rowId == RowSensorOffset) {
        sensor_.offset = *offsets_.value(index);
    } else {
        SensorValueDialog::applyChoice(rowId, index);
    }
}

// Returns false for rows other than the offset, leaving the sensor untouched.
bool CSensorDCDialog::storeNumber(int32_t rowId, double number)
{
    if (rowId != RowSensorOffset) {
        return false;
    }
    sensor_.offset = static_cast<float>(number);
    return true;
}

void CSensorDCDialog::unitChosen()
{
    // Needs the new unit to be in sensor_ already. The offset is passed by address along with the
    // sensitivity, because both are expressed in terms of the unit.
    sensitivityForUnit(sensor_.unit, InstrumentState::instance().dcInputUnit(), sensor_.sensitivity, &sensor_.offset);
}
