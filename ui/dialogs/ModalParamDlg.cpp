/*
 * Connects a ParamEditCycle, which holds the editing state, with the list windows that display it.
 * Keys and clicks go to the cycle; the Step it returns goes to handle(), which ends the dialog,
 * opens the text entry or just refreshes. showRows() then rebuilds the rows from the cycle and
 * showChoices() opens, updates or closes the choice list to match. The choice list is a sibling of
 * the dialog, not its child, so it has to be closed separately when a run ends.
 */
#include "ui/dialogs/ModalParamDlg.h"

#include <QMouseEvent>

#include "text/sections/ButtonsTexts.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/model/PageMetrics.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

using Step = ParamEditCycle::Step;

namespace {

// The part of the page area below the page's status bar, in the main window's coordinates.
QRect dialogLimits()
{
    const PixelRect& area = GuiResources::instance().layout().pageArea;
    // A QRect made from two points includes both, hence the - 1 on the right and bottom edges.
    return QRect(QPoint(area.left, area.top + PageMetrics::current().workArea.top),
        QPoint(area.right - 1, area.bottom - 1));
}

} // namespace

ModalParamDlg::ModalParamDlg(bool readOnly)
    : cycle_(*this, readOnly)
{
}

ModalParamDlg::~ModalParamDlg()
{
    closeChoiceWindow();
}

bool ModalParamDlg::runParams(bool rightSide)
{
    rightSide_ = rightSide;
    // Only code 1, which Step::save gives, counts as saved; Esc and the end of the program give 2.
    const bool saved = runModal() == 1;
    // A run ended from outside may leave a choice list and what it shows beside it.
    cycle_.closeChoices();
    closeChoiceWindow();
    return saved;
}

bool ModalParamDlg::onInitDialog()
{
    setFramePen(GuiResources::instance().colour(FixedColour::Black), 1);
    SoftKeyBar& keys = SoftKeyBar::keyboard();
    if (cycle_.readOnly()) {
        keys.reset(1);
        keys.setKey(softkeys::EnterKey, KeyPictureId::Start, &ButtonsTexts.Ok, true);
        keys.setKey(softkeys::EscKey, KeyPictureId::Stop, &ButtonsTexts.Cancel, true);
    } else {
        keys.setArrowsOkCancel(true, true, true, true);
        keys.setKey(softkeys::LeftKey, KeyPictureId::None, &ButtonsTexts.Save, true);
    }
    keys.showPage(false);
    // The list places itself in the main window's coordinates; the dialog takes its place.
    const QRect limits = dialogLimits();
    // The one-pixel anchor marks the corner of the page area where the list belongs, at the left
    // or right edge.
    rows_.create(limits, QRect(rightSide_ ? limits.right() : limits.left(), limits.top(), 1, 1), this, nullptr, 1);
    rows_.setFocusPolicy(Qt::NoFocus);
    cycle_.start();
    showRows();
    return true;
}

void ModalParamDlg::rebuild()
{
    cycle_.rebuild();
    showRows();
}

// Adds the rows in the cycle's order, so a row index means the same in rows_ and in cycle_; the
// selection and mouse clicks rely on this.
void ModalParamDlg::showRows()
{
    rows_.clear();
    for (const ParamRow& row : cycle_.rows()) {
        const int index = rows_.addItem(row.label, row.id, row.valueText, row.selectable, row.kind);
        if (!row.unitText.empty()) {
            rows_.setItemUnit(index, row.unitText);
        }
    }
    rows_.fitToItems();
    // The order matters: the dialog first takes the list's rectangle, then the list moves to the
    // dialog's corner. A list placed at (500, 60) puts the dialog at (500, 60) and ends at (0, 0)
    // inside it.
    setGeometry(rows_.geometry());
    rows_.move(0, 0);
    if (cycle_.selectedRow() >= 0) {
        rows_.select(cycle_.selectedRow());
    } else {
        rows_.clearSelection();
    }
    showChoices();
}

void ModalParamDlg::showChoices()
{
    if (!cycle_.choicesOpen()) {
        closeChoiceWindow();
        return;
    }
    // The window is built once per opening; later calls only move the selection. Whoever changes
    // the entries must reset choices_ to have them shown.
    if (!choices_) {
        QRect limits = dialogLimits();
        const int bottom = choiceListBottom(cycle_.editedRowId());
        if (bottom >= 0 && bottom < limits.bottom()) {
            limits.setBottom(bottom);
        }
        // rowRect() is relative to the dialog, the choice list to the dialog's parent. In a dialog
        // at y 60, a row from 40 to 59 gives an anchor from 100 to 119.
        const QRect row = rows_.rowRect(cycle_.selectedRow()).translated(geometry().topLeft());
        const QRect anchor(QPoint(geometry().right() + 1, row.top()), QPoint(limits.right(), row.bottom()));
        choices_ = std::make_unique<CDrwListBox>();
        // The parent is the dialog's own parent, because a child would be clipped to the dialog,
        // which is only as large as its rows.
        choices_->create(limits, anchor, parentWidget(), nullptr, 2);
        choices_->setFocusPolicy(Qt::NoFocus);
        for (const ParamChoice& choice : cycle_.choices()) {
            choices_->addItem(choice.label, choice.id, {}, choice.selectable);
        }
        choices_->fitToItems();
        choices_->show();
        SoftKeyBar& keys = SoftKeyBar::keyboard();
        // While the list is open, Left closes it instead of saving, so the key shows an arrow.
        keys.setKey(softkeys::LeftKey, KeyPictureId::Left, nullptr, true);
        keys.showPage(false);
    }
    choices_->select(cycle_.selectedChoice());
}

// Gives Left its "Save" caption back and turns F3 off, as deleting applies only to an open choice
// list. Without a window it returns early and leaves the soft keys alone.
void ModalParamDlg::closeChoiceWindow()
{
    if (!choices_) {
        return;
    }
    choices_.reset();
    SoftKeyBar& keys = SoftKeyBar::keyboard();
    keys.setKey(softkeys::LeftKey, KeyPictureId::None, &ButtonsTexts.Save, true);
    keys.setKeyEnabled(softkeys::F3Key, false);
    keys.showPage(false);
}

void ModalParamDlg::setDeleteKeyEnabled(bool enabled)
{
    SoftKeyBar& keys = SoftKeyBar::keyboard();
    keys.setKey(softkeys::F3Key, KeyPictureId::None, &ButtonsTexts.Delete, enabled);
    keys.showPage(false);
}

bool ModalParamDlg::preTranslateKey(KeyMessage& key)
{
    if (isEnding() || !key.down) {
        return true;
    }
    const bool choices = cycle_.choicesOpen();
    switch (key.virtualKey) {
    case vk::Return:
    case vk::Right:
        handle(choices ? cycle_.acceptChoice() : cycle_.right());
        break;
    // With the choice list open, Esc and Left only close the list, without accepting the choice;
    // otherwise the cycle decides.
    case vk::Escape:
        if (choices) {
            cycle_.closeChoices();
            showChoices();
        } else {
            handle(cycle_.escape());
        }
        break;
    case vk::Left:
        if (choices) {
            cycle_.closeChoices();
            showChoices();
        } else {
            handle(cycle_.left());
        }
        break;
    case vk::F3:
        if (choices) {
            onChoiceCommand(cycle_.editedRowId(), cycle_.selectedChoice());
            // The command may have closed the choices, so the state is asked for again instead of
            // using the value read above.
            if (cycle_.choicesOpen()) {
                choices_.reset(); // made anew from the refilled entries, keeping its keys
            } else {
                closeChoiceWindow();
            }
            showRows();
        }
        break;
    case vk::Up:
        choices ? cycle_.choiceUp() : cycle_.up();
        // The cycle has already moved its selection; Step::none only redraws it.
        handle(Step::none);
        break;
    case vk::Down:
        choices ? cycle_.choiceDown() : cycle_.down();
        handle(Step::none);
        break;
    default:
        break;
    }
    return true;
}

void ModalParamDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || cycle_.choicesOpen()) {
        return;
    }
    for (int row = 0; row < rows_.count(); ++row) {
        // The list sits at (0, 0) in the dialog, so the event's position can be compared with the
        // row rectangles directly.
        if (rows_.rowRect(row).contains(event->position().toPoint())) {
            handle(cycle_.press(row));
            return;
        }
    }
}

void ModalParamDlg::handle(Step step)
{
    switch (step) {
    case Step::save:
        closeChoiceWindow();
        // Code 1 makes runParams() return true. Both ending steps return before showRows(), which
        // would rebuild a dialog that is closing.
        endModalLoop(1);
        return;
    case Step::cancel:
        closeChoiceWindow();
        endModalLoop(2);
        return;
    case Step::editText:
        editText();
        break;
    case Step::none:
        break;
    }
    showRows();
}

void ModalParamDlg::editText()
{
    const int32_t rowId = cycle_.editedRowId();
    CTextEditDlg entry(cycle_.editTitle(), cycle_.editText(), maxTextLength(rowId), {}, isNumericEntry(rowId));
    // Any other code leaves the cycle's value as it was; the rows are refreshed either way.
    if (entry.runModal() == 1) {
        cycle_.textEntered(entry.text());
    }
}
