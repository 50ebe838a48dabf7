#pragma once

#include "module/common/page/CGraphDialog.h"
#include "module/wex/model/WexViewSettings.h"

// The settings of a deflection-shape project: its measurement definition, restricted to the
// three types the module measures, and for a frequency response the reference direction and the
// frequency the shape is animated at.
class WexDialog : public CGraphDialog {
public:
    enum Row : int32_t {
        ReferenceRow = 145,
        FrequencyRow = 146,
    };

    // The settings and the project's definition to edit.
    void setup(const WexViewSettings& settings, const k6200::MeasurementRecord& definition);
    const WexViewSettings& viewSettings() const { return settings_; }

protected:
    std::span<const uint32_t> offeredTypes() const override;
    void fillRows(std::vector<ParamRow>& rows) override;
    bool isTextRow(int32_t rowId) const override;
    // A reference direction below 1 and a frequency below 0 are refused with the value-error box.
    bool parseText(int32_t rowId, std::wstring_view text) override;

private:
    WexViewSettings settings_;
};
