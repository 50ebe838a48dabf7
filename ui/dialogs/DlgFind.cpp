/*
 * Searches a list by typed prefix. onInitDialog() calls prepare(), builds the controls and then
 * lets fillList() of the derived class add labels; afterwards a change of the field runs
 * onEntryUpdate(), which moves the selection or shows the no-match note. found_ links typing and
 * keys: Enter is refused while it is false. labels_ runs parallel to the rows of list_, so the
 * selected row number finds the result text. One derived class draws its labels from the bearing
 * database, the other from an existing list.
 */
#include "ui/dialogs/DlgFind.h"

#include <memory>

#include "core/paths/PathTable.h"
#include "core/util/Printf.h"
#include "text/format/BearingDatabaseErrorText.h"
#include "text/sections/BearingSettingsDlgTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/DlgFindTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/PageMetrics.h"
#include "ui/model/PrefixSearch.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

DlgFind::DlgFind(std::wstring title)
    : title_(std::move(title))
{
}

void DlgFind::addLabel(const std::wstring& label)
{
    labels_.push_back(label);
    list_.addTextItem(label, static_cast<int32_t>(labels_.size() - 1));
}

bool DlgFind::selectByPrefix(const std::wstring& text)
{
    const int found = findByPrefix(labels_, text);
    if (found < 0) {
        return false;
    }
    list_.select(found);
    list_.setTopRow(topRowForFound(found));
    return true;
}

bool DlgFind::onInitDialog()
{
    prepare();
    const GuiResources& resources = GuiResources::instance();
    setFramePen(resources.colour(FixedColour::Highlight), 3);
    const PixelRect& area = resources.layout().pageArea;
    const int top = area.top + PageMetrics::current().workArea.top;
    const int w = area.width();
    const int h = area.bottom - top;
    // Three quarters of the free area, centred: with w 800 the left edge lies 400 - 300 = 100
    // inside the area and the width is 600.
    setGeometry(area.left + w / 2 - 3 * w / 8, top + h / 2 - 3 * h / 8, 3 * w / 4, 3 * h / 4);

    const int inner = width() - 16;
    const uint32_t background = resources.colour(FixedColour::DialogBackground);
    const uint32_t black = resources.colour(FixedColour::Black);
    std::wstring title = title_;
    const QSize titleSize = wrapText(resources.font(GuiFont::Dialog), title, inner);
    titleDisplay_.create(title, this, resources.font(GuiFont::Dialog), black, background,
        QRect(8, 8, titleSize.width(), titleSize.height()), MyStaticDisplay::leftNoWrap);
    noMatch_.create(DlgFindTexts.ItemNotExists, this, resources.font(GuiFont::SmallBold),
        resources.scheme()[ColourScheme::TextError], background,
        QRect(titleSize.width() + 9, 8, inner - titleSize.width() - 9, titleSize.height()),
        MyStaticDisplay::Style { Qt::AlignRight | Qt::AlignTop, false });
    const int fieldHeight = resources.fontHeight(GuiFont::SmallDialog);
    const uint32_t white = resources.colour(FixedColour::White);
    entry_.create(this, resources.font(GuiFont::SmallDialog), black, white, white, 0,
        QRect(8, titleSize.height() + 8, inner, fieldHeight), false);
    const QRect listRect(QPoint(8, entry_.geometry().bottom() + 9), QPoint(width() - 9, height() - 9));
    list_.create(listRect, listRect, this, nullptr, 1);
    list_.setFocusPolicy(Qt::NoFocus);

    fillList();
    list_.fitToItems();
    list_.setGeometry(listRect);
    found_ = true;
    noMatch_.hide();
    entry_.setText(QString());
    // Connected after the field is cleared, so the set-up runs no search of its own and the
    // preselection of fillList() stands.
    QObject::connect(&entry_, &QLineEdit::textChanged, this, [this] { onEntryUpdate(); });
    entry_.setFocus();
    SoftKeyBar::keyboard().buildTextKeyboard(false, {}, true, false);
    return false;
}

void DlgFind::setInitialFocus()
{
    entry_.setFocus();
}

void DlgFind::onEntryUpdate()
{
    const std::wstring text = entry_.displayText();
    // An empty field counts as found and keeps the selection as it is. A failed search keeps it
    // too, which is why Enter must check found_ and not just the selected row.
    found_ = text.empty() || selectByPrefix(text);
    noMatch_.setVisible(!found_);
}

bool DlgFind::preTranslateKey(KeyMessage& key)
{
    if (!key.down || isEnding()) {
        return MyDialog::preTranslateKey(key);
    }
    if (!SoftKeyBar::IsKeyEnabled(SoftKeyBar::keyboard(), key.virtualKey)) {
        return true;
    }
    if (key.virtualKey == vk::Return) {
        if (!found_) {
            noMatch_.show();
            showMessage(DlgFindTexts.ItemNotExists);
            return true;
        }
        // Stored before the base class handles Enter below. With no row selected, as in an empty
        // list, the result is an empty string.
        result_ = list_.selectedIndex() >= 0 ? labels_[static_cast<size_t>(list_.selectedIndex())] : std::wstring();
    }
    const SoftKeyBar& keys = SoftKeyBar::keyboard();
    if (keys.currentPage() == 1 && (key.virtualKey == vk::Up || key.virtualKey == vk::Down)) {
        // Clearing the field comes first: it triggers onEntryUpdate() with empty text, which sets
        // found_ again and hides the note, so Enter can take the row reached by the arrows.
        entry_.setText(QString());
        key.virtualKey == vk::Up ? list_.selectPrevious() : list_.selectNext();
        return true;
    }
    return MyDialog::preTranslateKey(key);
}

DlgFindBear::DlgFindBear(const k6200::BearingSetting& setting)
    : DlgFind(BearingSettingsDlgTexts.BearingType)
    , setting_(setting)
{
}

void DlgFindBear::prepare()
{
    // Lives until the function ends, so it spans the whole load.
    BusyNotice reading(BearingSettingsDlgTexts.Reading);
    loaded_ = database_.load(k6200::PathTable::current().bearingDatabase);
}

void DlgFindBear::fillList()
{
    if (!loaded_) {
        const int32_t code = database_.error();
        showMessage(printfText(std::wstring_view(L"%s (%d)"), BearingSettingsDlgTexts.Error.str(), code),
            bearingDatabaseErrorText(code));
        return;
    }
    for (size_t i = 0; i < database_.count(); ++i) {
        addLabel(database_.at(i).name);
    }
    selectByPrefix(setting_.bearing.name);
}

void DlgFindBear::takeResult(k6200::BearingSetting& setting)
{
    setting_.setRecord(database_.find(resultText()));
    // Replaces the caller's whole setting with the copy made in the constructor plus the record
    // found, so changes made to the original in between are overwritten.
    setting = setting_;
}

// Keeps only a reference, so the source list must stay alive through the set-up, when fillList()
// reads it.
DlgFindFromSelect::DlgFindFromSelect(const CDrwListBox& source)
    : DlgFind(ButtonsTexts.Find)
    , source_(source)
{
}

void DlgFindFromSelect::fillList()
{
    if (source_.isEmptyState()) {
        return;
    }
    for (int i = 0; i < source_.count(); ++i) {
        addLabel(source_.item(i).label);
    }
    selectByPrefix(source_.selectedText());
}
