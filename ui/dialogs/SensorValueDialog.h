#pragma once

#include <memory>
#include <vector>

#include "core/units/Unit.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

class SensorHelperWindow;

// The base of the AC and DC sensor dialogs: the sensor record they edit in a copy and the rows
// of its values both have, sensitivity, unit and mounting angle, with their choices, typed
// entries and the position picture beside the angles. A kind adds its own rows and hands the
// rows it does not know to the base.
template <class Sensor>
class SensorValueDialog : public ModalParamDlg {
public:
    ~SensorValueDialog() override;

    const Sensor& sensor() const { return sensor_; }

protected:
    // units: those the sensor may measure in, offered in this order.
    SensorValueDialog(bool readOnly, const std::vector<k6200::Unit>& units);

    // The sensitivity row, labelled by the kind's label for the sensitivity in a unit.
    ParamRow sensitivityRow(std::wstring (*label)(const wchar_t* unitText)) const;
    ParamRow unitRow() const;
    ParamRow positionRow() const;

    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    // The unit row takes the unit's own text; every other row a number, which the sensitivity
    // refuses as zero. The kind stores the numbers of its own rows (storeNumber).
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isNumericEntry(int32_t rowId) const override;
    int maxTextLength(int32_t rowId) const override;
    std::wstring entryText(int32_t rowId, const std::wstring& valueText) const override;
    void onChoicesOpened(int32_t rowId) override;
    void onChoicesClosed() override;
    int choiceListBottom(int32_t rowId) const override;

    // A number typed on a row of the kind's own; false for a row it does not have.
    virtual bool storeNumber(int32_t /*rowId*/, double /*number*/) { return false; }
    // A unit the input measures in directly fixes the sensitivity (see sensitivityForUnit).
    virtual void unitChosen() = 0;

    Sensor sensor_;

private:
    TypedChoices<float> sensitivities_;
    TypedChoices<k6200::Unit> units_;
    TypedChoices<float> positions_;
    std::unique_ptr<SensorHelperWindow> positionPicture_;
};
