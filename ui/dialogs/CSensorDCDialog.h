#pragma once

#include "core/measure/SensorDC.h"
#include "ui/dialogs/SensorValueDialog.h"

// The sensor of a DC input, edited in a copy; the caller takes sensor() after a run that
// returned true.
class CSensorDCDialog : public SensorValueDialog<k6200::SensorDC> {
public:
    explicit CSensorDCDialog(bool readOnly = false);
    // hidePosition: the "All DC Sensors" entry edits no mounting angle.
    void load(const k6200::SensorDC& sensor, bool hidePosition);

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool storeNumber(int32_t rowId, double number) override;
    void unitChosen() override;

private:
    bool noPosition_ = false;
    TypedChoices<float> offsets_;
};
