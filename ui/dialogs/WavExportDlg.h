#pragma once

#include "core/settings/ModuleSettings.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

// The WAV export of a record: the output range, a factor per AC channel and the mixer, in a copy.
class WavExportDlg : public ModalParamDlg {
public:
    explicit WavExportDlg(const WavExportSettings& settings);
    const WavExportSettings& settings() const { return edited_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;

private:
    struct Range {
        int32_t type = 0;
        double value = 0.0;
        bool operator==(const Range& other) const { return type == other.type && (type != 0 || value == other.value); }
    };

    WavExportSettings edited_;
    TypedChoices<Range> ranges_;
    TypedChoices<double> factors_;
    TypedChoices<bool> onOff_;
};

// The WAV export settings of the settings file: true when the user saved them (then they are
// written too).
bool editWavExport();
