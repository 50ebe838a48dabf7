/*
 * Edits a copy of the settings, so nothing changes until the caller takes settings(). The base
 * class keeps the channel, and settings() joins it to the copy.
 */
#include "module/bumptest/page/BumpTestDialog.h"

#include <algorithm>
#include <cmath>

#include "text/sections/BumpTestDlgTexts.h"
#include "ui/model/EnteredNumber.h"

BumpTestDialog::BumpTestDialog(const BumpTestSettings& settings)
    : ChannelSettingsDialog(BumpTestDlgTexts.Channel, settings.channel)
    , edited_(settings)
{
}

BumpTestSettings BumpTestDialog::settings() const
{
    BumpTestSettings out = edited_;
    out.channel = channel();
    return out;
}

void BumpTestDialog::fillRows(std::vector<ParamRow>& rows)
{
    ChannelSettingsDialog::fillRows(rows);
    rows.push_back({ hitsRow, BumpTestDlgTexts.Hits, std::to_wstring(edited_.hits) });
}

bool BumpTestDialog::parseText(int32_t rowId, std::wstring_view text)
{
    if (rowId != hitsRow) {
        return false;
    }
    // A count of 0 or below keeps the old one.
    const double hits = std::trunc(parseEnteredNumber(text).value_or(0.0));
    if (hits > 0) {
        // Capped before the cast, as the field ends at 255: 300 becomes 255, 2.9 becomes 2, and
        // 0.5 is cut to 0 and keeps the old count.
        edited_.hits = static_cast<uint8_t>(std::min(hits, 255.0));
    }
    return true;
}
