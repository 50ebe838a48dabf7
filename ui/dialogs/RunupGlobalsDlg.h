/*
 * Declares a dialog that is constructed with the current settings, run, and then asked for the
 * edited ones, which it keeps in a member of its own.
 */
#pragma once

#include "core/settings/ModuleSettings.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

// The run-up module's memory limit, record length and trend axis, in a copy.
class RunupGlobalsDlg : public ModalParamDlg {
public:
    explicit RunupGlobalsDlg(const RunupGlobals& settings);
    // The reference points into the dialog, so copy the value before the dialog is destroyed.
    const RunupGlobals& settings() const { return edited_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isTextRow(int32_t rowId) const override;

private:
    RunupGlobals edited_;
    TypedChoices<int32_t> timeUnits_;
    TypedChoices<int32_t> lengths_;
    TypedChoices<int32_t> axes_;
    TypedChoices<int32_t> trendLengths_;
};
