#pragma once

#include "core/settings/ModuleSettings.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

// How spectra are shown by default: detector, axes, peak list and graph lines, in a copy.
class SpecSettingsDlg : public ModalParamDlg {
public:
    explicit SpecSettingsDlg(const SpecSettings& settings);
    const SpecSettings& settings() const { return edited_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;

private:
    struct Row {
        int32_t id;
        std::wstring label;
        TypedChoices<int32_t> choices;
        int32_t SpecSettings::*member;
    };
    Row* row(int32_t rowId);

    SpecSettings edited_;
    std::vector<Row> rows_;
    TypedChoices<bool> onOff_;
};
