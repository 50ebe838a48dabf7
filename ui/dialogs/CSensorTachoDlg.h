/*
 * Edits a speed sensor by value: load() stores a copy and sensor() gives a const view of it, so
 * the loaded original stays as it was until the caller assigns the result back to it.
 */
#pragma once

#include "core/measure/SensorTacho.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

// The speed (tacho) sensor of a measuring unit, edited in a copy.
class CSensorTachoDlg : public ModalParamDlg {
public:
    CSensorTachoDlg();
    void load(const k6200::SensorTacho& sensor) { sensor_ = sensor; }
    const k6200::SensorTacho& sensor() const { return sensor_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isTextRow(int32_t rowId) const override;

private:
    k6200::SensorTacho sensor_;
    TypedChoices<double> pulses_;
    TypedChoices<double> minimumSpeeds_;
};
