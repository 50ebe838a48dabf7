#pragma once

#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/model/ListGlyph.h"
#include "ui/windows/PostedMessage.h"

class QScrollBar;

// One row of a drawn list.
struct DrwListItem {
    bool selectable = true;
    int32_t id = 0;
    std::wstring label;
    std::wstring valueText;
    int32_t kind = 0; // 0 normal, 1 title row, 2 always in the normal text colour
    std::wstring unitText; // drawn left-aligned in a column after the value
    int64_t timeStamp = 0;
    bool checked = false;
    uint8_t glyph = listglyph::None; // a mark before the label
};

// The list of the shell's popup menus and selection lists: rows drawn by the program, navigated by
// its owner's keys, and placed next to the key or row that opened it. It reads no keys itself; its
// Enter, Esc, Left and Right reach the owner as posted messages.
class CDrwListBox : public QWidget {
public:
    CDrwListBox();

    // Limits and anchor in the parent's coordinates; the owner gets the list's messages.
    void create(const QRect& limits, const QRect& anchor, QWidget* parent, platform::MessageTarget* owner, int id);
    int id() const { return id_; }
    // Rows of several lines: a label's line breaks start new lines within its row.
    void setRowLines(int lines) { rowLines_ = lines < 1 ? 1 : lines; }

    int addItem(std::wstring_view label, int32_t id, std::wstring_view valueText = {}, bool selectable = true,
        int32_t kind = 0, int64_t timeStamp = 0);
    int addTextItem(std::wstring_view label, int32_t id, bool selectable = true);
    // A text in the unit column after the row's value; the column is as wide as its widest text.
    void setItemUnit(int index, std::wstring_view unitText);
    // The mark before the row's label; the labels of a list with marks leave room for them.
    void setItemGlyph(int index, uint8_t glyph);
    void clear();
    // Sizes and places the list for its rows: below and right of the anchor, flipped up or left
    // when it does not fit, shrunk into the limits with a scroll bar as a last resort.
    void fitToItems();
    // The height of a list showing that many whole rows and nothing under them.
    int heightForRows(int rows) const;
    // The height of the most whole rows (at least one) that fit in the room.
    int heightOfRowsIn(int room) const;

    void select(int index);
    // The first row with the id, else row 0.
    void selectById(int32_t id);
    void clearSelection();
    // Scrolls so that the row is at the top, as far as the selected row stays in sight.
    void setTopRow(int row);
    virtual void selectPrevious();
    virtual void selectNext();
    void pageUp();
    void pageDown();
    int selectedIndex() const { return selected_; }
    int32_t selectedItemId() const;
    std::wstring selectedText() const;
    int count() const { return static_cast<int>(items_.size()); }
    const DrwListItem& item(int index) const { return items_[static_cast<size_t>(index)]; }
    bool isEmptyState() const { return empty_; }
    int visibleRows() const;

    void setMultiCheck(bool allowed) { multiCheckAllowed_ = allowed; }
    void setMarking(bool marking) { marking_ = marking; }
    bool isMarking() const { return marking_; }
    bool hasCheckedItems() const;
    void clearChecks();
    std::vector<int32_t> collectCheckedIds() const;
    // The rows a command acts on: the checked rows in list order, or the selected row when none is
    // checked. Empty for a list without rows. Rows, not labels, since a list's labels may carry marks
    // beside the names they show.
    std::vector<int> collectCheckedRows() const;
    // The first row with the label; the selection stays when there is none.
    void selectByText(std::wstring_view label);
    void uncheckById(int32_t id);
    // Where the row is drawn now, in the list's coordinates.
    QRect rowRect(int index) const;

    virtual void onLeft();
    virtual void onRight();
    virtual void onEnter();
    virtual void onEscape();

protected:
    // Where the list's key messages go and which message they are.
    virtual void notifyOwner(uintptr_t code);
    // A mouse press selected a row: it acts as Enter.
    virtual void onItemPressed() { onEnter(); }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    platform::MessageTarget* owner_ = nullptr;
    int id_ = 0;
    int rowLines_ = 1;

private:
    int nextSelectable(int from, int step) const;
    void ensureVisible();
    int rowHeight() const;
    // Wide enough for every row's unit text, 0 when no row has one.
    int unitColumnWidth() const;
    int glyphColumnWidth() const;

    std::vector<DrwListItem> items_;
    int selected_ = -1;
    int topRow_ = 0;
    bool empty_ = true;
    bool multiCheckAllowed_ = false;
    bool marking_ = false;
    QRect limits_;
    QRect anchor_;
    QScrollBar* scrollBar_ = nullptr;
};
