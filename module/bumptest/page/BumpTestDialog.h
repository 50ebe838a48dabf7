#pragma once

// The bump test's settings: its channel and the number of hits averaged in the spectrum stage.

#include "core/settings/ModuleSettings.h"
#include "module/common/page/ChannelSettingsDialog.h"

class BumpTestDialog : public ChannelSettingsDialog {
public:
    static constexpr int32_t hitsRow = 2;

    explicit BumpTestDialog(const BumpTestSettings& settings);

    // The record as edited.
    BumpTestSettings settings() const;

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isTextRow(int32_t rowId) const override { return rowId == hitsRow; }

private:
    BumpTestSettings edited_;
};
