#pragma once

#include "core/project/TriggerSettings.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

namespace k6200 {
struct MeasuringUnit;
}

// How measurements start: trigger mode and source with their parameters, and the start
// condition of run-ups. Rows that do not apply to the chosen source or mode stay visible but
// cannot be selected.
class CMeasSettingsDialog : public ModalParamDlg {
public:
    CMeasSettingsDialog();
    // The unit's speed sensor and AC sensors give the choices and labels; with several units
    // there is no amplitude trigger.
    void load(const k6200::TriggerSettings& settings, const k6200::MeasuringUnit& unit, int32_t unitCount);
    const k6200::TriggerSettings& settings() const { return edited_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isTextRow(int32_t rowId) const override;

private:
    k6200::TriggerSettings edited_;
    const k6200::MeasuringUnit* unit_ = nullptr;
    bool singleUnit_ = true;
    TypedChoices<uint32_t> modes_;
    TypedChoices<uint32_t> runupModes_;
    TypedChoices<uint32_t> sources_;
    TypedChoices<int32_t> pretriggers_;
    TypedChoices<uint8_t> channels_;
    TypedChoices<uint32_t> edges_;
};
