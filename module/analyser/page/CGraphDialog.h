#pragma once

#include <cstdint>
#include <span>

#include "core/project/NodeContent.h"
#include "ui/dialogs/ModalParamDlg.h"

// The measurement definition of one measurement node, edited or only viewed: its type, channels,
// unit, detector, band, lines or samples and averaging, each row shown only when the type has it.
class CGraphDialog : public ModalParamDlg {
public:
    enum Row : int32_t {
        TypeRow = 1,
        DetectRow = 3,
        Channel1Row = 4,
        Channel2Row = 5,
        AllChannelsRow = 6,
        FminRow = 7,
        FmaxRow = 11,
        SamplesRow = 17,
        LinesRow = 18,
        SpectrumAveragingRow = 19,
        ValueAveragingRow = 20,
        AverageRow = 21,
        OverlapRow = 22,
        UnitRow = 23,
        ManualEntryRow = 33,
    };

    explicit CGraphDialog(bool readOnly = false);

    void setDefinition(const k6200::MeasurementRecord& definition, bool offerAllChannels, bool octaveMode);
    // allChannels receives the row's answer when the row was offered, else false.
    void getDefinition(k6200::MeasurementRecord& definition, bool* allChannels) const;

protected:
    // The measurement types the type row offers, in its order.
    virtual std::span<const uint32_t> offeredTypes() const;
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;

private:
    // The values of the open choice list, in its order.
    std::vector<double> choiceValues_;
    k6200::MeasurementRecord definition_;
    bool allChannels_ = false;
    bool offerAllChannels_ = false;
    bool octaveMode_ = false;
};
