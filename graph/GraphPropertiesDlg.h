#pragma once

// The parameter-list dialog in which the user sets how one graph shows its measurement; the rows
// are GraphProperties'. The graph fills it (setup), runs it, and after a Save takes back the view
// settings and its cursors.

#include <memory>

#include "graph/model/GraphProperties.h"
#include "ui/dialogs/ModalParamDlg.h"

class GraphPropertiesDlg : public ModalParamDlg {
public:
    void setup(GraphPropertiesSetup setup);
    const GraphProperties& rows() const { return *rows_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override { rows_->fillRows(rows); }
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override { rows_->fillChoices(rowId, choices); }
    void applyChoice(int32_t rowId, int choiceIndex) override { rows_->applyChoice(rowId, choiceIndex); }
    bool parseText(int32_t rowId, std::wstring_view text) override { return rows_->parseText(rowId, text); }
    bool isTextRow(int32_t rowId) const override { return rows_->isTextRow(rowId); }

private:
    std::unique_ptr<GraphProperties> rows_;
};
