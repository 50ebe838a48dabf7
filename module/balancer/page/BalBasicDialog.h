#pragma once

#include <QPointer>

#include <vector>

#include "core/balancer/BalancerRun.h"
#include "core/balancer/BalancerSettings.h"
#include "module/balancer/page/BalancerAnimation.h"
#include "ui/dialogs/ModalParamDlg.h"

// The job's basic settings: planes, rotor arrangement and view, rotation, the planes' input
// channels, trial-mass handling, balancing masses, blades, measurement mode, averages and
// resolution; beside the rows the picture of the arrangement.
class BalBasicDialog : public ModalParamDlg {
public:
    enum Row : int32_t {
        PlanesRow = 84,
        InputsRow = 85,
        ChannelARow = 86,
        ChannelBRow = 87,
        ImageRow = 88,
        RotationRow = 89,
        LookRow = 90,
        RemoveTrialRow = 91,
        MassesRow = 92,
        MeasModeRow = 93,
        BladesRow = 99,
        AveragesRow = 100,
        ResolutionRow = 104,
    };

    BalBasicDialog(const k6200::BalancerSettings& settings, const std::vector<k6200::BalancerPlaneEntry>& table);
    ~BalBasicDialog() override;

    const k6200::BalancerSettings& settings() const { return settings_; }
    const std::vector<k6200::BalancerPlaneEntry>& table() const { return table_; }
    BalancerAnimation* picture() const { return picture_.data(); }

    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int choiceIndex) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    std::wstring entryText(int32_t rowId, const std::wstring& valueText) const override;
    void onChoicesOpened(int32_t rowId) override;
    void onChoiceMoved(int32_t rowId, int choiceIndex) override;
    void onChoicesClosed() override;

protected:
    bool onInitDialog() override;

private:
    // The values a row's choice list offers, in list order.
    std::vector<int32_t> choiceValues(int32_t rowId) const;
    void setValue(k6200::BalancerSettings& settings, int32_t rowId, int32_t value);
    void showPicture(const k6200::BalancerSettings& settings);
    int channelCount() const;

    k6200::BalancerSettings settings_;
    std::vector<k6200::BalancerPlaneEntry> table_;
    uint32_t planes_ = 1;
    bool singleInput_ = false;
    QPointer<BalancerAnimation> picture_;
};
