#pragma once

// The rows of the graph properties dialog: which view, scale, axes, cursor, tables and markers a
// graph of one measurement type offers, in the live view or over stored results, and the edits
// of a copy of the node's view settings and of the graph's cursor state. Qt-free: the dialog
// window runs these rows.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/measure/DataType.h"
#include "core/project/GraphViewSettings.h"
#include "ui/model/ParamEditCycle.h"

class GraphAxis;

namespace k6200 {
struct Unit;
}

// What a graph hands the dialog.
struct GraphPropertiesSetup {
    k6200::GraphViewSettings view;
    bool statisticsSelectable = false;
    k6200::DataType type = k6200::DataTypeSpec;
    const k6200::Unit* unit = nullptr; // none: the measurement shows no unit
    bool ratioDetector = false; // Crest and Kurtosis: values without a unit
    bool bearingSet = false; // the graph's first channel has a bearing (for the fault markers)
    int cursor = 0;
    int first = 0;
    int last = 0;
    int delta = 0; // second-cursor offset in indexes
    int largestDelta = 0;
    std::wstring xUnitText;
    const GraphAxis* xAxis = nullptr; // index to value and back
    std::vector<double> xValues; // ascending X values of the indexes, when the graph has them
    std::vector<std::wstring> categories; // names of the X positions, when the graph has them
    // The second plot (a spectrum's time signal): its axis, the cursor on it and its range.
    const GraphAxis* secondAxis = nullptr;
    int secondCursor = 0;
    int secondFirst = 0;
    int secondLast = 0;
    std::wstring secondUnitText;
    bool historyView = false; // the container shows stored results over a time range
    bool fullScaleOffered = true; // neither single values nor an on/off input: "max" is offered
    bool runUpModule = false;
};

class GraphProperties : public ParamRowSource {
public:
    enum Row : int32_t {
        RowCursor = 108,
        RowSecondCursor = 109,
        RowDelta = 110,
        RowFrespView = 111,
        RowOrbitView = 112,
        RowApsView = 113,
        RowFilteredOrbitView = 114,
        RowPhaseShiftView = 115,
        RowTrendSpectrumView = 117,
        RowSpectrumView = 118,
        RowTimeView = 119,
        RowScale = 120,
        RowAxisX = 123,
        RowAxisY = 124,
        RowAxisZ = 125,
        RowOrderZ = 126,
        RowDbRange = 127,
        RowOrdersTable = 128,
        RowPrimaryCursor = 129,
        RowSpectrumCursor = 130,
        RowCursorType = 131,
        RowBearingFaults = 132,
        RowDetector = 133,
        RowPeaksList = 134,
        RowSynchTable = 135,
        RowStatisticsTable = 136,
        RowSpeedPeriod = 138,
        RowBpfiPeriod = 142,
        RowDisplay = 143,
        RowGraphLines = 144,
    };

    // A "max" scale mode becomes "auto" where "max" is not offered.
    explicit GraphProperties(GraphPropertiesSetup setup);

    // Told when a typed zero was refused: the row's label and the typed text.
    void setZeroValueMessage(std::function<void(std::wstring_view, std::wstring_view)> show)
    {
        zeroValue_ = std::move(show);
    }

    // The results the graph takes back after Save.
    const k6200::GraphViewSettings& view() const { return s_.view; }
    int cursor() const { return s_.cursor; }
    int delta() const { return s_.delta; }
    int secondCursor() const { return s_.secondCursor; }

    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int choiceIndex) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isTextRow(int32_t rowId) const override;

private:
    struct Choice {
        std::wstring text;
        uint32_t value;
        bool selectable = true;
    };
    // The choices of a row and the field they set; empty for the text rows.
    std::vector<Choice> choicesOf(int32_t rowId) const;
    uint32_t fieldValue(int32_t rowId) const;
    void setField(int32_t rowId, uint32_t value);

    void addRow(std::vector<ParamRow>& rows, int32_t id, bool selectable = true) const;
    std::wstring rowLabel(int32_t id) const;
    std::wstring rowValue(int32_t id) const;
    void cursorGroup(std::vector<ParamRow>& rows, bool spectrum, bool withView);
    void periodGroup(std::vector<ParamRow>& rows) const;
    void scaleGroup(std::vector<ParamRow>& rows) const { addRow(rows, RowScale); }
    void spectrumRows(std::vector<ParamRow>& rows);
    std::wstring scaleUnitLabel() const;
    bool decibelY() const { return s_.view.axisY == 2; }
    double decibelReference() const;
    uint32_t shownDetector() const;
    double indexValue(int index) const;

    GraphPropertiesSetup s_;
    std::function<void(std::wstring_view, std::wstring_view)> zeroValue_;
};
