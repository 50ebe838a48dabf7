#pragma once

#include <cstdint>
#include <span>

#include "module/common/model/MeasDefinitionEditor.h"
#include "ui/dialogs/RecSettingsDlg.h"

// The measurement definition of one measurement node, edited or only viewed: its type, channels,
// unit, detector, band, lines or samples, windows and averaging, each row shown only when the type
// has it (the rows are MeasDefinitionEditor's; a record's are the recorder's).
class CGraphDialog : public RecSettingsDlgHelper {
public:
    explicit CGraphDialog(bool readOnly = false);

    void setDefinition(const k6200::MeasurementRecord& definition, bool offerAllChannels, bool octaveMode);
    // allChannels receives the row's answer when the row is offered and the definition shows it,
    // else false.
    void getDefinition(k6200::MeasurementRecord& definition, bool* allChannels) const;

protected:
    // The measurement types the type row offers, in its order.
    virtual std::span<const uint32_t> offeredTypes() const;
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isTextRow(int32_t rowId) const override;
    bool isNumericEntry(int32_t rowId) const override;
    int maxTextLength(int32_t rowId) const override;

private:
    // The rows after the type row of a record are the recorder's, over copies of its settings.
    bool isRecordRow(int32_t rowId) const;
    void loadRecord();
    void storeRecord();

    k6200::MeasDefinitionEditor editor_;
    k6200::RecordSettings record_;
    k6200::RecordTrigger trigger_;
    bool octaveMode_ = false;
};
