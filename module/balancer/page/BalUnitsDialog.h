#pragma once

#include "core/balancer/BalancerSettings.h"
#include "ui/dialogs/ModalParamDlg.h"

// The job's display units: amplitude unit and detector, speed unit and mass unit.
class BalUnitsDialog : public ModalParamDlg {
public:
    enum Row : int32_t {
        DetectorRow = 94,
        AmplitudeRow = 101,
        SpeedRow = 102,
        MassRow = 103,
    };

    explicit BalUnitsDialog(const k6200::BalancerSettings& settings);

    const k6200::BalancerSettings& settings() const { return settings_; }

    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int choiceIndex) override;

private:
    // The units a row offers for the global units type.
    static std::vector<k6200::Unit> units(int32_t rowId);

    k6200::BalancerSettings settings_;
};
