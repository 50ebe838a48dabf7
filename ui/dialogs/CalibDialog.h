#pragma once

#include <filesystem>
#include <string>

#include "device/calibration/CalibProcedureConfig.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

// The procedure settings of the calibration module, in a copy. The csv file is chosen from the
// csv files of its folder with the keys (or typed); a non-empty file the user wants emptied is
// emptied only when the settings are saved.
class CalibDialog : public ModalParamDlg {
public:
    explicit CalibDialog(const CalibProcedureConfig& config);
    const CalibProcedureConfig& config() const { return edited_; }
    // The chosen csv file is to be emptied when the settings are taken.
    bool emptyCsvOnSave() const { return emptyCsv_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isTextRow(int32_t rowId) const override;
    bool isNumericEntry(int32_t rowId) const override;

private:
    void chooseCsvFile(const std::wstring& path);

    CalibProcedureConfig edited_;
    bool emptyCsv_ = false;
    TypedChoices<int32_t> views_;
    TypedChoices<uint8_t> channels_;
    TypedChoices<int32_t> rates_;
    TypedChoices<bool> onOff_;
    TypedChoices<bool> yesNo_;
    TypedChoices<int32_t> hann_;
    TypedChoices<std::wstring> csvFiles_;
};

// Runs the dialog over the page's settings; on Save they are taken and an old csv file the user
// chose to empty is emptied ("Data could not be deleted" when that fails). The page writes its
// settings file.
bool editCalibration(CalibProcedureConfig& config);
