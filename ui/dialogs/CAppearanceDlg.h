#pragma once

#include <string>
#include <vector>

#include "core/settings/GlobalSettings.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

// The colour scheme and the soft-key text colour, edited in a copy of the settings. The scheme
// list also makes a scheme file from the colours in use ("create", on the data disc) and deletes
// a named scheme's file (F3).
class CAppearanceDlg : public ModalParamDlg {
public:
    explicit CAppearanceDlg(const GlobalSettings& settings);
    const GlobalSettings& settings() const { return edited_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    void onChoiceMoved(int32_t rowId, int index) override;
    void onChoiceCommand(int32_t rowId, int index) override;

private:
    // A scheme as the two settings name it; 3 stands for "create".
    struct Scheme {
        int32_t number = 0;
        std::wstring name;
        bool operator==(const Scheme& other) const { return number == other.number && name == other.name; }
    };
    static constexpr int32_t namedScheme = 2;
    static constexpr int32_t createScheme = 3;

    void readSchemes();
    Scheme present() const
    {
        return { edited_.colorScheme, edited_.colorScheme == namedScheme ? edited_.colorSchemeName : L"" };
    }
    void createSchemeFile();

    GlobalSettings edited_;
    TypedChoices<Scheme> schemes_;
    TypedChoices<uint32_t> buttonColours_;
};

struct AppearanceResult {
    bool settingsChanged = false; // the page is told (onSettingsChanged)
    bool buttonTextColourChanged = false; // the page's texts are made again (reloadLanguage)
};
// The appearance dialog over the live settings: on Save they are taken, the colours applied when
// the scheme changed and the settings written; after Esc only a scheme deleted in the dialog is
// applied and written.
AppearanceResult editAppearance();
