#pragma once

// The ultrasound level display's scale: its minimum and maximum in dB, typed. A minimum not below
// the maximum is refused, so the display always has a range to draw.

#include "core/settings/ModuleSettings.h"
#include "ui/dialogs/ModalParamDlg.h"

class UltrasoundDlg : public ModalParamDlg {
public:
    static constexpr int32_t minimumRow = 1;
    static constexpr int32_t maximumRow = 2;

    explicit UltrasoundDlg(const UltrasoundSettings& settings);

    const UltrasoundSettings& settings() const { return edited_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isTextRow(int32_t) const override { return true; }

private:
    UltrasoundSettings edited_;
};
