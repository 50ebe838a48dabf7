#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/settings/GlobalSettings.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

// The instrument-wide display, unit, date and record-replay preferences, edited in a copy of the
// settings record; the caller takes settings() after a run that returned true.
class CGlobalSettingsDialog : public ModalParamDlg {
public:
    // The language names are the file titles of the language folder.
    CGlobalSettingsDialog(const GlobalSettings& settings, std::vector<std::wstring> languages);

    const GlobalSettings& settings() const { return edited_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;

private:
    using Getter = std::function<int32_t(const GlobalSettings&)>;
    using Setter = std::function<void(GlobalSettings&, int32_t)>;
    // A row whose choices stand for whole numbers kept in one member of the record.
    struct ChoiceRow {
        int32_t id;
        std::wstring label;
        TypedChoices<int32_t> choices;
        Getter get;
        Setter set;
    };
    void buildRows();
    ChoiceRow* row(int32_t rowId);

    GlobalSettings edited_;
    std::vector<std::wstring> languages_;
    std::vector<ChoiceRow> rows_;
    TypedChoices<double> powerFrequencies_;
    std::wstring frequencyUnit_;
    double frequencyFactor_ = 1.0;
};
