/*
 * Keeps a list of rows, a selected row and a top row, and paints the part that fits. Rows are
 * added after create(), then fitToItems() measures them and places the widget within the limits.
 * Selection changes by key, page or mouse go through select(), which skips unselectable rows,
 * toggles marks and has ensureVisible() adjust topRow_ and the scroll bar. An empty list still
 * holds one placeholder row, so count() is 1 and empty_ is what tells the two apart. Keys and
 * presses end in notifyOwner(), which posts a code to the owner.
 */
#include "ui/windows/CDrwListBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "text/sections/CommonTexts.h"
#include "ui/model/ShellMessages.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/MessageColour.h"
#include "ui/resources/QtDrawing.h"

namespace {

// Space inside the list in pixels. fitToItems() adds it to the width and paintEvent() takes it off
// again, so the two must agree.
constexpr int leftMargin = 4;
constexpr int rightMargin = 5;

// A tick or a cross in the pen's colour, centred in a square of the box.
void drawGlyph(QPainter& painter, const QRect& box, uint8_t glyph)
{
    // The mark is half as high as the box: a row 24 high gets a mark of 12, drawn with a pen 2
    // wide. The pen does not go below 1.5, so that small marks stay visible.
    const int side = box.height() / 2;
    const QRectF mark(box.left() + (box.width() - side) / 2.0, box.top() + (box.height() - side) / 2.0, side, side);
    QPen pen = painter.pen();
    const QPen old = pen;
    pen.setWidthF(std::max(1.5, side / 6.0));
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (glyph == listglyph::Tick) {
        // The tick starts at the left in mid-height, drops to the bottom at 40 % of the width and
        // rises to the top right corner.
        const QPointF points[] = { { mark.left(), mark.center().y() }, { mark.left() + side * 0.4, mark.bottom() },
            { mark.right(), mark.top() } };
        painter.drawPolyline(points, 3);
    } else if (glyph == listglyph::Cross) {
        painter.drawLine(mark.topLeft(), mark.bottomRight());
        painter.drawLine(mark.bottomLeft(), mark.topRight());
    }
    // Pen and smoothing are put back, since the caller goes on to draw the row's texts with the
    // same painter.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(old);
}
// Used for the list's width, the bar's geometry and the right edge of the texts, which have to
// match.
constexpr int scrollBarWidth = 15;

// Between a value and its unit: two spaces of the font, so the two do not read as one word at any
// size.
int unitGap(const QFont& font)
{
    return lineWidth(font, L"  ");
}

} // namespace

CDrwListBox::CDrwListBox()
{
    setFocusPolicy(Qt::StrongFocus);
}

void CDrwListBox::create(const QRect& limits, const QRect& anchor, QWidget* parent, platform::MessageTarget* owner, int id)
{
    limits_ = limits;
    anchor_ = anchor;
    owner_ = owner;
    id_ = id;
    setParent(parent);
    // Room for a single row until fitToItems() sets the real size. setParent() has hidden the
    // widget, and Qt holds back the resize event of a hidden widget until it is shown, so
    // resizeEvent() finds the scroll bar that is created next.
    setGeometry(anchor.left(), anchor.top(), anchor.width(), rowHeight() + 3);
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->hide();
    // Dragging the bar moves the view and leaves the selection where it is. ensureVisible() works
    // the other way and sets the bar from topRow_; Qt sends no signal for an unchanged value, so
    // the two do not chase each other.
    QObject::connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        topRow_ = value;
        update();
    });
    clear();
    raise();
}

// A row is its lines and a little room above and below them, so that the descenders of the last
// row keep clear of the list's frame.
int CDrwListBox::rowHeight() const
{
    const int line = GuiResources::instance().fontHeight(GuiFont::Dialog);
    // A font line of 20 gives 20 + 5 = 25 for one line and 45 for two; a line of 40 gives 40 + 8 =
    // 48.
    return line * rowLines_ + std::max(5, line / 5);
}

int CDrwListBox::addItem(
    std::wstring_view label, int32_t id, std::wstring_view valueText, bool selectable, int32_t kind, int64_t timeStamp)
{
    // The first real row replaces the placeholder.
    if (empty_) {
        items_.clear();
        empty_ = false;
    }
    DrwListItem item;
    item.selectable = selectable;
    item.id = id;
    item.label = label;
    // The colon becomes part of the stored label: "Name" with a value is kept as "Name:", which is
    // also what selectedText() returns and selectByText() compares.
    if (!item.label.empty() && !valueText.empty()) {
        item.label += L":";
    }
    item.valueText = valueText;
    item.kind = kind;
    item.timeStamp = timeStamp;
    items_.push_back(std::move(item));
    // Only the first row is selected automatically. If it is unselectable, as a title may be,
    // nothing is selected, and later rows do not change that; the caller has to select one.
    if (items_.size() == 1) {
        select(0);
    }
    update();
    return count() - 1;
}

int CDrwListBox::addTextItem(std::wstring_view label, int32_t id, bool selectable)
{
    return addItem(label, id, {}, selectable);
}

void CDrwListBox::setItemUnit(int index, std::wstring_view unitText)
{
    // An index out of range is ignored, and the placeholder takes no unit.
    if (index >= 0 && index < count() && !empty_) {
        items_[static_cast<size_t>(index)].unitText = unitText;
        update();
    }
}

void CDrwListBox::setItemGlyph(int index, uint8_t glyph)
{
    if (index >= 0 && index < count() && !empty_) {
        items_[static_cast<size_t>(index)].glyph = glyph;
        update();
    }
}

int CDrwListBox::glyphColumnWidth() const
{
    // One marked row is enough to reserve the column for the whole list, which keeps the labels
    // aligned.
    const bool marked = std::any_of(items_.begin(), items_.end(), [](const DrwListItem& i) { return i.glyph != listglyph::None; });
    return marked ? GuiResources::instance().fontHeight(GuiFont::Dialog) : 0;
}

int CDrwListBox::unitColumnWidth() const
{
    const QFont& font = GuiResources::instance().font(GuiFont::Dialog);
    int width = 0;
    for (const DrwListItem& item : items_) {
        if (!item.unitText.empty()) {
            // The gap before the unit is counted in the column, and paintEvent() takes it off
            // again.
            width = std::max(width, lineWidth(font, item.unitText) + unitGap(font));
        }
    }
    return width;
}

void CDrwListBox::clear()
{
    items_.clear();
    DrwListItem placeholder;
    placeholder.label = CommonTexts.Empty;
    items_.push_back(placeholder);
    empty_ = true;
    selected_ = -1;
    topRow_ = 0;
    update();
}

int CDrwListBox::heightForRows(int rows) const
{
    // The 2 is the one-pixel frame above and below the rows.
    return 2 + rows * rowHeight();
}

int CDrwListBox::heightOfRowsIn(int room) const
{
    // With rows 25 high, a room of 130 has 128 inside the frame, which holds 5 rows, so the height
    // is 127.
    return heightForRows(std::max(1, (room - heightForRows(0)) / rowHeight()));
}

void CDrwListBox::fitToItems()
{
    const GuiResources& resources = GuiResources::instance();
    const QFont& font = resources.font(GuiFont::Dialog);
    int textWidth = 0;
    for (const DrwListItem& item : items_) {
        textWidth = std::max(textWidth, lineWidth(font, item.label + item.valueText));
    }
    int height = heightForRows(count());
    int width = textWidth + glyphColumnWidth() + unitColumnWidth() + rightMargin + leftMargin + 12;

    // The list starts level with the anchor's top. If it runs over the limits, its bottom is set
    // to the anchor's bottom, then to the bottom of the limits, and finally it fills them and
    // scrolls. With limits 0 to 300, an anchor at 250 that is 25 high and a list 127 high, 377 is
    // too far down, so the top becomes 275 - 127 = 148.
    int top = anchor_.top();
    // QRect's bottom() and right() name the last pixel inside, so 1 is added to get the edge just
    // past it.
    const int maxBottom = limits_.bottom() + 1;
    bool scroll = false;
    if (top + height > maxBottom) {
        top = anchor_.bottom() + 1 - height;
        if (top < limits_.top()) {
            top = maxBottom - height;
            if (top < limits_.top()) {
                top = limits_.top();
                height = heightOfRowsIn(maxBottom - limits_.top());
                width += scrollBarWidth;
                scroll = true;
            }
        }
    }
    const int maxRight = limits_.right() + 1;
    // The anchor is pulled into the limits first, and it stays changed for later calls.
    anchor_.setLeft(std::clamp(anchor_.left(), limits_.left(), maxRight));
    anchor_.setRight(std::clamp(anchor_.right(), limits_.left(), maxRight));
    int left = anchor_.left();
    if (left + width > maxRight) {
        // Sideways, the right edges are aligned next, then the list moves to the left limit, and
        // its width is cut only if it is wider than the limits. With limits 0 to 400, an anchor
        // from 300 to 350 and a width of 120, left becomes 350 - 120 = 230.
        left = anchor_.right() + 1 - width;
        if (left < limits_.left()) {
            left = limits_.left();
            if (maxRight - width < limits_.left()) {
                width = maxRight - limits_.left();
            }
        }
    }
    setGeometry(left, top, width, height);
    scrollBar_->setVisible(scroll);
    // Has to follow setGeometry(), because the number of visible rows comes from the widget's
    // height.
    ensureVisible();
}

void CDrwListBox::resizeEvent(QResizeEvent*)
{
    // The bar lies within the frame, one pixel from the right, top and bottom edges.
    scrollBar_->setGeometry(width() - scrollBarWidth - 1, 1, scrollBarWidth, height() - 2);
    scrollBar_->setRange(0, std::max(0, count() - visibleRows()));
    scrollBar_->setPageStep(visibleRows());
}

int CDrwListBox::visibleRows() const
{
    // A partly fitting row does not count. The minimum of 1 keeps page steps moving in a list
    // lower than a row.
    return std::max(1, (height() - 2) / rowHeight());
}

int CDrwListBox::nextSelectable(int from, int step) const
{
    if (empty_ || items_.empty()) {
        return -1;
    }
    const int n = count();
    int i = std::max(from, 0);
    for (int k = 0; k < n; ++k) {
        // Adding n keeps the sum from going negative: in 5 rows, one step back from 0 gives (0 - 1
        // + 5) % 5 = 4. The last of the n tries is the starting row itself, so a sole selectable
        // row is found again, and -1 means there is none.
        i = (i + step + n) % n;
        if (items_[static_cast<size_t>(i)].selectable) {
            return i;
        }
    }
    return -1;
}

void CDrwListBox::select(int index)
{
    if (empty_) {
        return;
    }
    const int n = count();
    // Out-of-range indexes wrap to the other end. This also takes the -1 that nextSelectable()
    // returns: the last row is tried, found unselectable, and the selection ends as -1.
    if (index < 0) {
        index = n - 1;
    } else if (index >= n) {
        index = 0;
    }
    // While marking, the row being left is toggled, not the one arrived at: going from row 2 to
    // row 3 flips row 2. This must happen before selected_ changes.
    if (multiCheckAllowed_ && marking_ && n > 1 && selected_ >= 0 && items_[static_cast<size_t>(selected_)].selectable) {
        items_[static_cast<size_t>(selected_)].checked = !items_[static_cast<size_t>(selected_)].checked;
    }
    if (!items_[static_cast<size_t>(index)].selectable) {
        // The search runs forward whatever the direction of the move, so a page up that lands on a
        // title selects a row below it.
        index = nextSelectable(index, 1);
    }
    selected_ = index;
    ensureVisible();
    update();
}

void CDrwListBox::selectById(int32_t id)
{
    const auto found = std::find_if(items_.begin(), items_.end(), [id](const DrwListItem& i) { return i.id == id; });
    // Going through select() means that an unselectable match is passed over for the next
    // selectable row.
    select(found == items_.end() ? 0 : static_cast<int>(found - items_.begin()));
}

void CDrwListBox::setTopRow(int row)
{
    topRow_ = row;
    // The selection has priority: with 5 visible rows and row 2 selected, asking for row 8 at the
    // top ends with row 2 there.
    ensureVisible();
    update();
}

void CDrwListBox::clearSelection()
{
    selected_ = -1;
    update();
}

void CDrwListBox::selectPrevious()
{
    // Without a selection the key does nothing; after clearSelection() some other call has to
    // select a row first.
    if (selected_ >= 0) {
        select(nextSelectable(selected_, -1));
    }
}

void CDrwListBox::selectNext()
{
    if (selected_ >= 0) {
        select(nextSelectable(selected_, 1));
    }
}

void CDrwListBox::pageUp()
{
    if (selected_ >= 0) {
        // Clamped, so that paging stops at the first row; a negative index would make select()
        // wrap to the last.
        select(std::max(0, selected_ - visibleRows()));
    }
}

void CDrwListBox::pageDown()
{
    if (selected_ >= 0) {
        select(std::min(count() - 1, selected_ + visibleRows()));
    }
}

void CDrwListBox::ensureVisible()
{
    if (selected_ >= 0) {
        if (selected_ < topRow_) {
            topRow_ = selected_;
        } else if (selected_ >= topRow_ + visibleRows()) {
            // Scrolls just far enough to make the selected row the last one shown: with 5 visible
            // rows and row 7 selected, the top row becomes 3.
            topRow_ = selected_ - visibleRows() + 1;
        }
    }
    // Applies without a selection too, and keeps blank space from opening below the last row while
    // there are rows above to show.
    topRow_ = std::clamp(topRow_, 0, std::max(0, count() - visibleRows()));
    if (scrollBar_ != nullptr) {
        // The range is set before the value because QScrollBar forces a value into its current
        // range.
        scrollBar_->setRange(0, std::max(0, count() - visibleRows()));
        scrollBar_->setValue(topRow_);
    }
}

int32_t CDrwListBox::selectedItemId() const
{
    // A row added with id 0 gives the same answer as no selection; selectedIndex() tells them
    // apart.
    return selected_ >= 0 && !empty_ ? items_[static_cast<size_t>(selected_)].id : 0;
}

std::wstring CDrwListBox::selectedText() const
{
    return selected_ >= 0 && !empty_ ? items_[static_cast<size_t>(selected_)].label : std::wstring();
}

bool CDrwListBox::hasCheckedItems() const
{
    return std::any_of(items_.begin(), items_.end(), [](const DrwListItem& i) { return i.checked; });
}

void CDrwListBox::clearChecks()
{
    for (DrwListItem& item : items_) {
        item.checked = false;
    }
    update();
}

std::vector<int32_t> CDrwListBox::collectCheckedIds() const
{
    // Unlike collectCheckedRows(), this does not fall back on the selected row, so it is empty
    // when nothing is checked.
    std::vector<int32_t> ids;
    for (const DrwListItem& item : items_) {
        if (item.checked) {
            ids.push_back(item.id);
        }
    }
    return ids;
}

std::vector<int> CDrwListBox::collectCheckedRows() const
{
    std::vector<int> rows;
    if (empty_) {
        return rows;
    }
    for (int i = 0; i < count(); ++i) {
        if (items_[static_cast<size_t>(i)].checked) {
            rows.push_back(i);
        }
    }
    if (rows.empty() && selected_ >= 0) {
        rows.push_back(selected_);
    }
    return rows;
}

void CDrwListBox::selectByText(std::wstring_view label)
{
    // The comparison is exact and covers the colon that addItem() puts after the label of a row
    // with a value.
    for (int i = 0; i < count() && !empty_; ++i) {
        if (items_[static_cast<size_t>(i)].label == label) {
            select(i);
            return;
        }
    }
}

void CDrwListBox::uncheckById(int32_t id)
{
    // Clears every row with the id, whereas selectById() stops at the first.
    for (DrwListItem& item : items_) {
        if (item.id == id) {
            item.checked = false;
        }
    }
    update();
}

QRect CDrwListBox::rowRect(int index) const
{
    // Rows scrolled out of view get positions above or below the widget. With rows 25 high and row
    // 3 at the top, row 5 starts at 1 + 2 * 25 = 51.
    return QRect(1, 1 + (index - topRow_) * rowHeight(), width() - 2, rowHeight());
}

void CDrwListBox::notifyOwner(uintptr_t code)
{
    if (owner_ != nullptr) {
        // The codes are 1 for Enter, 2 for Esc, 3 for Left and 4 for Right; the list's id goes
        // along so that an owner can tell its lists apart.
        owner_->postMessage(shellmsg::WM_LIST_KEY, code, id_);
    }
}

void CDrwListBox::onLeft()
{
    notifyOwner(3);
}

void CDrwListBox::onRight()
{
    notifyOwner(4);
}

void CDrwListBox::onEnter()
{
    notifyOwner(1);
}

void CDrwListBox::onEscape()
{
    // In a list with check marks, the first Esc removes the marks and a further one reaches the
    // owner.
    if (multiCheckAllowed_ && hasCheckedItems()) {
        clearChecks();
    } else {
        notifyOwner(2);
    }
}

void CDrwListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || empty_) {
        return;
    }
    // The inverse of rowRect(), less the pixel of frame: with rows 25 high and row 3 at the top, y
    // = 60 gives 3 + 59 / 25 = 5.
    const int row = topRow_ + (static_cast<int>(event->position().y()) - 1) / rowHeight();
    // Unselectable rows are refused here, because select() would move on to another row and the
    // press would then act on that one.
    if (row >= 0 && row < count() && items_[static_cast<size_t>(row)].selectable) {
        select(row);
        onItemPressed();
    }
}

void CDrwListBox::paintEvent(QPaintEvent*)
{
    const GuiResources& resources = GuiResources::instance();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(resources.font(GuiFont::Dialog));
    const int h = rowHeight();
    // Texts end left of the scroll bar and the frame pixel beside it, when the bar is shown.
    const int right = width() - (scrollBar_->isVisible() ? scrollBarWidth + 1 : 0) - rightMargin;
    const int unitWidth = unitColumnWidth();
    const int glyphWidth = glyphColumnWidth();
    // Whole rows only: a sliver of the next row under the last one would show a cut text.
    for (int row = topRow_; row < count() && 1 + (row - topRow_ + 1) * h <= height() - 1; ++row) {
        const DrwListItem& item = items_[static_cast<size_t>(row)];
        const QRect r(1, 1 + (row - topRow_) * h, width() - 2, h);
        const bool isSelected = row == selected_ && !empty_;
        if (isSelected) {
            painter.fillRect(r, toQColor(resources.colour(FixedColour::Highlight)));
        }
        // A title row is its centred label alone; glyph, value and unit are not drawn for it.
        if (item.kind == 1) {
            painter.setPen(toQColor(messageTextColour()));
            painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, qText(item.label));
            continue;
        }
        QColor colour = Qt::black;
        // The first match wins: grey for unselectable rows and the placeholder, then the message
        // colour for checked rows, even the selected one, then yellow for the selection. Kind 2
        // stays black.
        if (item.kind == 0) {
            if (!item.selectable || empty_) {
                colour = QColor(192, 192, 192);
            } else if (multiCheckAllowed_ && item.checked) {
                colour = toQColor(messageTextColour());
            } else if (isSelected) {
                colour = Qt::yellow;
            }
        }
        painter.setPen(colour);
        if (item.glyph != listglyph::None) {
            drawGlyph(painter, QRect(r.left() + leftMargin, r.top(), glyphWidth, h), item.glyph);
        }
        const int labelLeft = r.left() + leftMargin + glyphWidth;
        const QRect labelRect(labelLeft, r.top(), right - labelLeft, h);
        // Not clipped to the row: a row lower than the font's line would cut descenders and overhangs.
        const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
        if (rowLines_ > 1) {
            const int lineHeight = h / rowLines_;
            std::wstring_view rest = item.label;
            for (int line = 0; line < rowLines_ && !rest.empty(); ++line) {
                // The last line takes everything that is left, line breaks included. A label with
                // fewer breaks than lines leaves the lower lines blank.
                const size_t end = line + 1 < rowLines_ ? rest.find(L'\n') : std::wstring_view::npos;
                const std::wstring text = fitTextToWidth(resources.font(GuiFont::Dialog),
                    std::wstring(rest.substr(0, end)), labelRect.width());
                painter.drawText(QRect(labelRect.left(), r.top() + line * lineHeight, labelRect.width(), lineHeight),
                    flags | Qt::AlignLeft, qText(text));
                rest = end == std::wstring_view::npos ? std::wstring_view() : rest.substr(end + 1);
            }
        } else {
            const std::wstring label = fitTextToWidth(resources.font(GuiFont::Dialog), item.label, labelRect.width());
            painter.drawText(labelRect, flags | Qt::AlignLeft, qText(label));
        }
        // Values end where the unit column begins, in rows without a unit as well, so they line
        // up. With right at 200 and a unit column of 40, values end at 160 and units start one gap
        // after it.
        painter.drawText(
            QRect(r.left(), r.top(), right - unitWidth - r.left(), h), flags | Qt::AlignRight, qText(item.valueText));
        if (!item.unitText.empty()) {
            const int gap = unitGap(resources.font(GuiFont::Dialog));
            painter.drawText(QRect(right - unitWidth + gap, r.top(), unitWidth - gap, h), flags | Qt::AlignLeft,
                qText(item.unitText));
        }
    }
}
