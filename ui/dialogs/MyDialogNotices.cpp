/*
 * Edits one note's text in two modes that share the dialog: typing in the entry field, or picking
 * ready-made notices from the list below it. enterTextMode and enterListMode each set the
 * subtitle, the soft keys, the list's state and the focus together, and listMode_ tells the key
 * handler which set of keys applies. Notices picked in the list are appended to the entry field,
 * which holds the working text throughout. text_ takes it over only in onOk, so until then it
 * keeps the text the dialog was given.
 */
#include "ui/dialogs/MyDialogNotices.h"

#include "core/paths/PathTable.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/NotesDlgTexts.h"
#include "text/sections/PredefNotesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/PageMetrics.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/UserNotices.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

using namespace softkeys;

namespace {

// Strips spaces only; line breaks and tabs at the ends stay. For "  ab c " the first letter is at
// 2 and the last at 5, so 5 - 2 + 1 = 4 characters remain, "ab c".
std::wstring trimmed(std::wstring_view text)
{
    const size_t first = text.find_first_not_of(L' ');
    // Text that is empty or all spaces has no start to cut from; substr would throw on npos.
    if (first == std::wstring_view::npos) {
        return {};
    }
    return std::wstring(text.substr(first, text.find_last_not_of(L' ') - first + 1));
}

} // namespace

MyDialogNotices::MyDialogNotices(std::wstring text, std::wstring title, std::wstring subtitle, bool offerUserNotices)
    : text_(trimmed(text))
    , title_(std::move(title))
    , subtitle_(std::move(subtitle))
{
    if (offerUserNotices) {
        userNotices_ = usernotices::read(k6200::PathTable::current());
    }
    // The user's own notices come first when there are some. If they were not offered, or none
    // were read, the factory's list is shown.
    listKind_ = userNotices_.empty() ? factoryList : userList;
}

bool MyDialogNotices::onInitDialog()
{
    const GuiResources& resources = GuiResources::instance();
    setFramePen(resources.colour(FixedColour::Highlight), 3);
    const PixelRect& area = resources.layout().pageArea;
    const int top = area.top + PageMetrics::current().workArea.top;
    const int w = area.width() * 3 / 4;
    const int h = (area.bottom - top) * 3 / 4;
    setGeometry(area.left + (area.width() - w) / 2, top + (area.bottom - top - h) / 2, w, h);

    const int inner = w - 16;
    const uint32_t background = resources.colour(FixedColour::DialogBackground);
    const uint32_t black = resources.colour(FixedColour::Black);
    const int titleHeight = resources.fontHeight(GuiFont::Dialog);
    const int lineHeight = resources.fontHeight(GuiFont::SmallDialog);
    titleDisplay_.create(title_, this, resources.font(GuiFont::Dialog), black, background,
        QRect(8, 8, inner, titleHeight), MyStaticDisplay::leftNoWrap);
    subtitleDisplay_.create(L"", this, resources.font(GuiFont::SmallDialog), black, background,
        QRect(8, 8 + titleHeight, inner, lineHeight), MyStaticDisplay::leftNoWrap);
    // The entry field and the list share what is left, less 8 between them and 8 at the bottom.
    // With h = 300, a title of 30 and a line of 20, half is 113: the entry runs from 58 to 171 and
    // the list from 179 to at most 292.
    const int half = (h - (8 + titleHeight) - lineHeight - 16) / 2;
    const uint32_t white = resources.colour(FixedColour::White);
    const int entryTop = 8 + titleHeight + lineHeight;
    entry_.create(this, resources.font(GuiFont::SmallDialog), black, white, white, 0, QRect(8, entryTop, inner, half),
        false, Qt::AlignLeft | Qt::AlignTop);
    entry_.setMultiLine(true);
    entry_.setText(qText(text_));
    entry_.selectAllText();
    const QRect listRect(8, entryTop + half + 8, inner, list_.heightOfRowsIn(half));
    list_.create(listRect, listRect, this, nullptr, 1);
    // In list mode the dialog itself holds the focus and listKey moves the selection.
    list_.setFocusPolicy(Qt::NoFocus);
    list_.setGeometry(listRect);
    // Needed for the start in text mode, which shows the list disabled and does not fill it.
    fillList();
    // With no text yet the user starts by picking a notice; an existing text opens for typing.
    if (text_.empty()) {
        enterListMode();
    } else {
        enterTextMode();
    }
    // False, because the mode entered above has already put the focus where it belongs.
    return false;
}

// Refills the list from the source listKind_ names. It selects no row, so callers that need a
// selection set it afterwards.
void MyDialogNotices::fillList()
{
    list_.clear();
    if (listKind_ == userList) {
        for (const std::wstring& notice : userNotices_) {
            list_.addItem(notice, 0);
        }
    } else {
        for (const LocalizedText& notice : PredefNotesTexts.texts) {
            list_.addItem(notice.str(), 0);
        }
    }
    // Sized to its rows first, for the scroll bar a long list needs, then back into its place.
    const QRect place = list_.geometry();
    list_.fitToItems();
    list_.setGeometry(place);
}

void MyDialogNotices::enterTextMode()
{
    listMode_ = false;
    // Remembered before the selection is cleared, so that enterListMode can return to the row.
    // Without a selection the earlier row is kept.
    if (list_.selectedIndex() >= 0) {
        listRow_ = list_.selectedIndex();
    }
    list_.clearSelection();
    list_.setEnabled(false);
    subtitleDisplay_.setText(fitTextToWidth(GuiResources::instance().font(GuiFont::SmallDialog), subtitle_,
        subtitleDisplay_.width()));
    SoftKeyBar& keys = SoftKeyBar::keyboard();
    keys.buildTextKeyboard(false, {}, true, true);
    for (int page : { 0, 2 }) {
        keys.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Save, true, page);
    }
    // These three commands exist on page 2 alone, and preTranslateKey checks for that page before
    // it acts on them.
    keys.setKey(TabKey, KeyPictureId::None, &ButtonsTexts.DeleteAll, true, 2);
    keys.setKey(F6Key, KeyPictureId::None, &NotesDlgTexts.NotesList, true, 2);
    keys.setKey(F7Key, KeyPictureId::None, &NotesDlgTexts.NewLine, true, 2);
    keys.selectPage(2);
    entry_.setFocus();
}

void MyDialogNotices::enterListMode()
{
    listMode_ = true;
    // Each return to the list starts from the user's notices again if there are any, even when the
    // factory's were showing before.
    listKind_ = userNotices_.empty() ? factoryList : userList;
    fillList();
    list_.setEnabled(true);
    // The remembered row may come from the other, longer list: row 7 with only 3 notices now gives
    // row 2.
    list_.select(std::min(listRow_, list_.count() - 1));
    subtitleDisplay_.setText(listKind_ == userList ? NotesDlgTexts.SelectUser.str() : NotesDlgTexts.SelectFactory.str());
    SoftKeyBar& keys = SoftKeyBar::keyboard();
    keys.setArrowsOkCancel(false, false, true, true);
    keys.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Save, true);
    keys.setKey(F10Key, KeyPictureId::None, &ButtonsTexts.PageUp, true);
    keys.setKey(TabKey, KeyPictureId::None, &ButtonsTexts.PageDown, true);
    keys.setKey(F5Key, KeyPictureId::None, &NotesDlgTexts.Select, true);
    keys.setKey(F6Key, KeyPictureId::None, &NotesDlgTexts.EditText, true);
    if (!userNotices_.empty()) {
        keys.setKey(F7Key, KeyPictureId::None, &NotesDlgTexts.UserFactory, true);
    }
    keys.showPage(false);
    setFocus();
}

void MyDialogNotices::setInitialFocus()
{
    if (listMode_) {
        setFocus();
    } else {
        entry_.setFocus();
    }
}

void MyDialogNotices::onOk()
{
    // Input the field still holds as pending must be in the text before it is read.
    entry_.commitPending();
    text_ = trimmed(entry_.displayText());
}

// Adds the notice on a new line, without a leading break when the field is empty: "A" and then "B"
// give "A\nB". The list mode stays on, so several can be added in a row.
void MyDialogNotices::appendSelectedNotice()
{
    if (list_.selectedIndex() < 0 || list_.isEmptyState()) {
        return;
    }
    std::wstring text = entry_.displayText();
    if (!text.empty()) {
        text += L'\n';
    }
    entry_.setDisplayText(text + list_.selectedText());
}

// Returns whether the key was used. False lets the caller pass it to MyDialog, which is how Enter
// and Esc still end the dialog from the list.
bool MyDialogNotices::listKey(uint32_t virtualKey)
{
    switch (virtualKey) {
    case vk::Tab:
        list_.pageDown();
        return true;
    case vk::F10:
        list_.pageUp();
        return true;
    case vk::Up:
        list_.selectPrevious();
        return true;
    case vk::Down:
        list_.selectNext();
        return true;
    case vk::F5:
        appendSelectedNotice();
        return true;
    case vk::F6:
        listRow_ = list_.selectedIndex();
        enterTextMode();
        return true;
    case vk::F7:
        if (!userNotices_.empty()) {
            listKind_ = listKind_ == userList ? factoryList : userList;
            fillList();
            // A row of one list means nothing in the other, so the switch starts at the top.
            list_.select(0);
            subtitleDisplay_.setText(
                listKind_ == userList ? NotesDlgTexts.SelectUser.str() : NotesDlgTexts.SelectFactory.str());
        }
        return true;
    default:
        return false;
    }
}

bool MyDialogNotices::preTranslateKey(KeyMessage& key)
{
    if (!key.down || isEnding()) {
        return MyDialog::preTranslateKey(key);
    }
    // Disabled keys are swallowed before either mode, or MyDialog, can act on them.
    if (!SoftKeyBar::IsKeyEnabled(SoftKeyBar::keyboard(), key.virtualKey)) {
        return true;
    }
    if (listMode_) {
        return listKey(key.virtualKey) || MyDialog::preTranslateKey(key);
    }
    if (SoftKeyBar::keyboard().currentPage() == 2) {
        switch (key.virtualKey) {
        case vk::Tab: {
            CMsgDlg question(MessagesTexts.DeleteNotices, answer::YesNo);
            if (question.runModal() == static_cast<int>(answer::Yes)) {
                entry_.setDisplayText(L"");
            }
            // The question had the focus while it ran, so the field gets it back after either
            // answer.
            entry_.setFocus();
            return true;
        }
        case vk::F6:
            enterListMode();
            return true;
        case vk::F7:
            // Pending input is settled first, so that it lands before the line break and not after
            // it.
            entry_.commitPending();
            entry_.insert(QStringLiteral("\n"));
            // Leaves page 2, so Tab, F6 and F7 lose their command meaning until it is selected
            // again.
            SoftKeyBar::keyboard().selectPage(0);
            return true;
        default:
            break;
        }
    }
    return MyDialog::preTranslateKey(key);
}
