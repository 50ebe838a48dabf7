#pragma once

// A module's settings with the measuring channel as their first row: the AC channels of all
// measuring units to choose from, shown from 1.

#include <cstdint>

#include "ui/dialogs/ModalParamDlg.h"

class LocalizedText;

class ChannelSettingsDialog : public ModalParamDlg {
public:
    static constexpr int32_t channelRow = 1;

    ChannelSettingsDialog(const LocalizedText& label, uint8_t channel);

    uint8_t channel() const { return channel_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;

private:
    const LocalizedText& label_;
    uint8_t channel_;
};

// The fault-source expert's and the lubrication's settings: their channel alone.
class MoravDialog : public ChannelSettingsDialog {
public:
    explicit MoravDialog(uint8_t channel);
};

class LubriDialog : public ChannelSettingsDialog {
public:
    explicit LubriDialog(uint8_t channel);
};
