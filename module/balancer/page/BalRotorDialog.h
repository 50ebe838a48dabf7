#pragma once

#include <string>

#include "core/balancer/BalancerSettings.h"
#include "ui/dialogs/ModalParamDlg.h"

// The rotor data that the trial-mass estimate and the balance quality grade need: rotor mass,
// correction radius and the grade, the first two shown in the global units type's units.
class BalRotorDialog : public ModalParamDlg {
public:
    enum Row : int32_t {
        MassRow = 105,
        RadiusRow = 106,
        QualityRow = 107,
    };

    explicit BalRotorDialog(const k6200::BalancerSettings& settings);

    const k6200::BalancerSettings& settings() const { return settings_; }

    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int choiceIndex) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    std::wstring entryText(int32_t rowId, const std::wstring& valueText) const override;

private:
    // A stored value as shown: factor x value + offset.
    struct Shown {
        double factor = 1.0;
        double offset = 0.0;
        std::wstring unit;
    };
    static Shown shownUnit(const k6200::Unit& stored, const k6200::Unit& display);
    double shownValue(int32_t rowId) const;

    k6200::BalancerSettings settings_;
    Shown mass_;
    Shown radius_;
};
