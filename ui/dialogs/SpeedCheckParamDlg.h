#pragma once

#include "core/settings/ModuleSettings.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

// The speed check: whether it runs, on which AC channel, the speed expected and its tolerance.
class SpeedCheckParamDlg : public ModalParamDlg {
public:
    explicit SpeedCheckParamDlg(const SpeedCheckSettings& settings);
    const SpeedCheckSettings& settings() const { return edited_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isTextRow(int32_t /*rowId*/) const override { return true; }

private:
    SpeedCheckSettings edited_;
    TypedChoices<bool> use_;
    TypedChoices<uint8_t> channels_;
};
