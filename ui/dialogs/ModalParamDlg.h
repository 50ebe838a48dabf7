#pragma once

#include <memory>

#include "ui/dialogs/MyDialog.h"
#include "ui/model/ParamEditCycle.h"
#include "ui/windows/CDrwListBox.h"

// The parameter-list dialog every settings dialog rests on: one row per parameter with its value,
// a last row "Save", and for the selected row a choice list beside it or the text entry. A kind
// edits a copy of its parameters that it owns (the ParamRowSource hooks); after a run that
// returned true its caller takes the copy, after Esc the caller's values stay as they were.
class ModalParamDlg : public MyDialog, public ParamRowSource {
public:
    explicit ModalParamDlg(bool readOnly = false);
    ~ModalParamDlg() override;

    // Runs over the page, at the page area's left or right edge; true when the user saved.
    bool runParams(bool rightSide = false);

    bool preTranslateKey(KeyMessage& key) override;

    // For a dialog that edits several items at once (see ParamEditCycle::setChangeTable).
    void setChangeTable(ParamChangeTable* table) { cycle_.setChangeTable(table); }

    const ParamEditCycle& cycle() const { return cycle_; }
    const CDrwListBox& rowList() const { return rows_; }
    // The open choice list, none when closed.
    const CDrwListBox* choiceList() const { return choices_.get(); }

protected:
    // Refills the rows after the kind changed values itself.
    void rebuild();
    // Refills the rows and the open choice list, after the kind changed its entries.
    void reopenChoices()
    {
        cycle_.rebuild();
        cycle_.reopenChoices();
    }
    // Soft key F3 as "Del", for choice lists whose entries can be deleted.
    void setDeleteKeyEnabled(bool enabled);
    // Four blanks for a row whose values differ among the edited items, else the text.
    std::wstring rowValueText(int32_t rowId, std::wstring text) const
    {
        return cycle_.rowValueText(rowId, std::move(text));
    }
    bool rowDiffers(int32_t rowId) const { return cycle_.rowDiffers(rowId); }
    // The lowest edge (main window y) a row's choice list may reach; a kind raises it over a
    // picture it shows below the list. Below 0: the page area's bottom.
    virtual int choiceListBottom(int32_t /*rowId*/) const { return -1; }

    bool onInitDialog() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void handle(ParamEditCycle::Step step);
    void editText();
    void showRows();
    void showChoices();
    void closeChoiceWindow();

    ParamEditCycle cycle_;
    bool rightSide_ = false;
    CDrwListBox rows_;
    std::unique_ptr<CDrwListBox> choices_;
};
