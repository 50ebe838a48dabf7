/*
 * Edits a copy of the speed check settings in four rows. Use and channel are picked from choices,
 * while speed and tolerance are typed and go through parseText. The speed is held in Hz and
 * converted to the display unit only for showing and entry.
 */
#include "ui/dialogs/SpeedCheckParamDlg.h"

#include <cmath>

#include "core/instrument/InstrumentState.h"
#include "core/units/DisplayUnits.h"
#include "core/util/Printf.h"
#include "platform/WideFormat.h"
#include "text/format/ChannelText.h"
#include "text/format/NumberText.h"
#include "text/sections/CommonTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/EnteredNumber.h"

namespace {

enum SpeedCheckRow : int32_t { useRow = 1, speedChannelRow = 2, speedRow = 3, toleranceRow = 4 };

} // namespace

SpeedCheckParamDlg::SpeedCheckParamDlg(const SpeedCheckSettings& settings)
    : edited_(settings)
{
    use_.add(CommonTexts.Yes, true);
    use_.add(CommonTexts.No, false);
    // The channel is kept in a uint8_t, so at most 256 channels, 0 to 255, can be offered; a
    // higher number would wrap round to a low one.
    const int32_t channels = std::min(k6200::InstrumentState::instance().acChannelCount(), 256);
    for (int32_t c = 0; c < channels; ++c) {
        const uint8_t channel = static_cast<uint8_t>(c);
        channels_.add(channelNumberText(&channel, 1), channel);
    }
}

void SpeedCheckParamDlg::fillRows(std::vector<ParamRow>& rows)
{
    rows.push_back({ useRow, L"Use", use_.labelOf(edited_.use, L"???") });
    rows.push_back({ speedChannelRow, L"Channel", channelNumberText(&edited_.channel, 1) });
    // parseText divides by the same factor that multiplies here. With a factor of 60, 50 Hz is
    // shown as 3000, and 3000 typed is stored as 50 Hz.
    rows.push_back({ speedRow, printfText(std::wstring_view(L"Expected Speed [%s]"), k6200::speedUnitName()),
        numberText(edited_.expectedSpeedHz * k6200::speedUnitFactor(), 3, true, false, false) });
    rows.push_back({ toleranceRow, L"Tolerance [%]", fmt::format(L"{}", edited_.tolerancePercent) });
}

void SpeedCheckParamDlg::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    if (rowId == useRow) {
        use_.fill(choices, edited_.use);
    } else if (rowId == speedChannelRow) {
        channels_.fill(choices, edited_.channel);
    }
}

void SpeedCheckParamDlg::applyChoice(int32_t rowId, int index)
{
    if (rowId == useRow) {
        edited_.use = *use_.value(index);
    } else if (rowId == speedChannelRow) {
        edited_.channel = *channels_.value(index);
    }
}

bool SpeedCheckParamDlg::parseText(int32_t rowId, std::wstring_view text)
{
    const std::optional<double> number = parseEnteredNumber(text);
    // The limit also keeps the tolerance within int32_t, whose largest value is 2147483647.
    if (!number || std::abs(*number) > 1e9) {
        showZeroValueMessage(cycle().editTitle(), text);
        return false;
    }
    if (rowId == speedRow) {
        edited_.expectedSpeedHz = std::abs(*number / k6200::speedUnitFactor());
        return true;
    }
    if (rowId == toleranceRow) {
        // Sign and decimals are dropped: -7.9 is stored as 7.
        edited_.tolerancePercent = static_cast<int32_t>(std::abs(std::trunc(*number)));
        return true;
    }
    // Use and channel take no typed number; they change through applyChoice.
    return false;
}
