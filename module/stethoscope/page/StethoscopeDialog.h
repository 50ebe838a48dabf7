#pragma once

// The stethoscope's playback speed: a factor of 0.1 to 10 chosen from a list or typed.

#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

class StethoscopeDialog : public ModalParamDlg {
public:
    static constexpr int32_t speedRow = 1;

    explicit StethoscopeDialog(double playbackSpeed);

    double playbackSpeed() const { return speed_; }
    // "%.3f" of the absolute value without trailing zeros and point, then "x".
    static std::wstring speedText(double speed);

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;

private:
    double speed_;
    TypedChoices<double> speeds_;
};
