#pragma once

#include <memory>

#include "core/measure/SensorDC.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

class SensorHelperWindow;

// The sensor of a DC input, edited in a copy; the caller takes sensor() after a run that
// returned true.
class CSensorDCDialog : public ModalParamDlg {
public:
    // hidePosition: the "All DC Sensors" entry edits no mounting angle.
    explicit CSensorDCDialog(bool readOnly = false);
    ~CSensorDCDialog() override;
    void load(const k6200::SensorDC& sensor, bool hidePosition);
    const k6200::SensorDC& sensor() const { return sensor_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isNumericEntry(int32_t rowId) const override;
    int maxTextLength(int32_t rowId) const override;
    std::wstring entryText(int32_t rowId, const std::wstring& valueText) const override;
    void onChoicesOpened(int32_t rowId) override;
    void onChoicesClosed() override;
    int choiceListBottom(int32_t rowId) const override;

private:
    k6200::SensorDC sensor_;
    bool noPosition_ = false;
    TypedChoices<float> sensitivities_;
    TypedChoices<float> offsets_;
    TypedChoices<k6200::Unit> units_;
    TypedChoices<float> positions_;
    std::unique_ptr<SensorHelperWindow> positionPicture_;
};
