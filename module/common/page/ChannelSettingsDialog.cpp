/*
 * Offers the AC channels as the choices of a single row and keeps the picked one in channel_,
 * which the caller reads through channel(). The two derived dialogs differ only in the row's
 * label.
 */
#include "module/common/page/ChannelSettingsDialog.h"

#include <algorithm>

#include "core/instrument/InstrumentState.h"
#include "text/format/ChannelText.h"
#include "text/sections/LubriDlgTexts.h"
#include "text/sections/MoravDlgTexts.h"

ChannelSettingsDialog::ChannelSettingsDialog(const LocalizedText& label, uint8_t channel)
    : label_(label)
    , channel_(channel)
{
}

void ChannelSettingsDialog::fillRows(std::vector<ParamRow>& rows)
{
    rows.push_back({ channelRow, label_, channelNumberText(&channel_, 0) });
}

void ChannelSettingsDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    if (rowId != channelRow) {
        return;
    }
    // channel_ is a uint8_t, so the list ends at index 255: with 300 channels, index 256 would
    // wrap to 0 and select the wrong one.
    const int32_t count = std::min(k6200::InstrumentState::instance().acChannelCount(), 256);
    for (int32_t channel = 0; channel < count; ++channel) {
        const auto value = static_cast<uint8_t>(channel);
        choices.push_back({ 0, channelNumberText(&value, 0), value == channel_ });
    }
}

void ChannelSettingsDialog::applyChoice(int32_t rowId, int index)
{
    // The index is the zero-based channel itself, because the choices are listed in channel order.
    // The same limit as in fillChoices() applies, and an index outside it leaves the channel
    // unchanged.
    if (rowId == channelRow && index >= 0 && index < std::min(k6200::InstrumentState::instance().acChannelCount(), 256)) {
        channel_ = static_cast<uint8_t>(index);
    }
}

MoravDialog::MoravDialog(uint8_t channel)
    : ChannelSettingsDialog(MoravDlgTexts.Channel, channel)
{
}

LubriDialog::LubriDialog(uint8_t channel)
    : ChannelSettingsDialog(LubriDlgTexts.Channel, channel)
{
}
