/*
 * Lets the user add, edit and delete dated notes in the dialog's own copy of them. The key handler
 * sends each command to a method that changes notes_ and then calls fillList, which rebuilds the
 * visible list, restores a selection and refreshes the soft keys. List rows and notes_ share their
 * order, so a row number serves directly as an index into notes_. The text itself is typed in a
 * nested MyDialogNotices, whose result is used only when it ends with 1.
 */
#include "ui/dialogs/MyDialogNotes.h"

#include <algorithm>

#include "core/util/CodePageText.h"
#include "core/util/FileTime.h"
#include "platform/WideText.h"
#include "text/format/DateText.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/NotesDlgTexts.h"
#include "ui/dialogs/MyDialogNotices.h"
#include "ui/model/PageMetrics.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

using namespace softkeys;

namespace {

// The notes the list shows at once, where the page has room for them.
constexpr int listRows = 3;

} // namespace

MyDialogNotes::MyDialogNotes(std::wstring title, std::wstring subtitle, NoticeList notes)
    : title_(std::move(title))
    , subtitle_(std::move(subtitle))
    , notes_(std::move(notes))
{
}

bool MyDialogNotes::onInitDialog()
{
    const GuiResources& resources = GuiResources::instance();
    setFramePen(resources.colour(FixedColour::Highlight), 3);
    const PixelRect& area = resources.layout().pageArea;
    const int w = area.width();
    std::wstring title = title_;
    const QSize titleSize = wrapText(resources.font(GuiFont::Dialog), title, w - 56);
    std::wstring subtitle = subtitle_;
    const QSize subtitleSize = wrapText(resources.font(GuiFont::SmallDialog), subtitle, w - 56);
    // At least the width of the list, and more only if a title line came out wider.
    const int content = std::max({ w - 56, titleSize.width(), subtitleSize.width() });
    const int statusBottom = area.top + PageMetrics::current().workArea.top;
    // The dialog's height adds 46 to the same parts, so a list that fills this room still leaves 9
    // pixels of the space under the status area.
    const int room = area.bottom - statusBottom - titleSize.height() - subtitleSize.height() - 55;
    // Each item has two lines, the date and the text, so this is set before the row heights are
    // asked for.
    list_.setRowLines(2);
    const int listHeight = list_.heightOfRowsIn(std::min(room, list_.heightForRows(listRows)));
    const int width = content + 16;
    const int height = titleSize.height() + subtitleSize.height() + listHeight + 46;
    setGeometry(area.left + w / 2 - width / 2, area.top + area.height() / 2 - height / 2, width, height);

    const uint32_t background = resources.colour(FixedColour::DialogBackground);
    const uint32_t black = resources.colour(FixedColour::Black);
    titleDisplay_.create(title, this, resources.font(GuiFont::Dialog), black, background,
        QRect(8, 8, content, titleSize.height()), MyStaticDisplay::leftNoWrap);
    subtitleDisplay_.create(subtitle, this, resources.font(GuiFont::SmallDialog), black, background,
        QRect(8, titleSize.height() + 8, content, subtitleSize.height()), MyStaticDisplay::leftNoWrap);
    // Centres the list when the dialog is wider than it. With w = 480 the list is 424 wide: a
    // content of 424 gives a width of 440 and x = 8, a content of 440 gives 456 and x = 16.
    const QRect listRect((width - (w - 56)) / 2, titleSize.height() + subtitleSize.height() + 23, w - 56, listHeight);
    list_.create(listRect, listRect, this, nullptr, 1);
    // The list does not take the focus; preTranslateKey moves its selection.
    list_.setFocusPolicy(Qt::NoFocus);
    list_.setGeometry(listRect);

    SoftKeyBar& keys = SoftKeyBar::keyboard();
    keys.reset(1);
    keys.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Ok, true);
    keys.setKey(UpKey, KeyPictureId::Up, nullptr, true);
    keys.setKey(DownKey, KeyPictureId::Down, nullptr, true);
    keys.setKey(F10Key, KeyPictureId::None, &ButtonsTexts.PageUp, false);
    keys.setKey(TabKey, KeyPictureId::None, &ButtonsTexts.PageDown, false);
    keys.setKey(F5Key, KeyPictureId::None, &NotesDlgTexts.Add, true);
    // Edit and Delete start disabled; fillList below enables them through updateKeys when there
    // are notes.
    keys.setKey(F6Key, KeyPictureId::None, &NotesDlgTexts.Edit, false);
    keys.setKey(F7Key, KeyPictureId::None, &NotesDlgTexts.Delete, false);
    fillList(0);
    return true;
}

// Rebuilds the list after any change to notes_. The wanted row is clamped: after the last of three
// notes is deleted, select is 2, two notes remain, and row 1 is selected.
void MyDialogNotes::fillList(int select)
{
    list_.clear();
    for (const Notice& note : notes_.items) {
        list_.addItem(dateTimeRecordText(note.time) + L"\n" + fromUtf8Text(note.text), 0);
    }
    // Sized to its rows first, for the scroll bar a long list needs, then back into its place.
    const QRect place = list_.geometry();
    list_.fitToItems();
    list_.setGeometry(place);
    // Without notes the upper bound of the clamp would be -1, below its lower bound, which
    // std::clamp does not allow.
    if (!notes_.items.empty()) {
        list_.select(std::clamp(select, 0, static_cast<int>(notes_.items.size()) - 1));
    }
    updateKeys();
}

void MyDialogNotes::updateKeys()
{
    SoftKeyBar& keys = SoftKeyBar::keyboard();
    keys.setKeyEnabled(F6Key, !notes_.items.empty());
    keys.setKeyEnabled(F7Key, !notes_.items.empty());
    keys.showPage(true);
}

void MyDialogNotes::addNote()
{
    MyDialogNotices text(L"", NotesDlgTexts.EditNote, subtitle_, true);
    if (text.runModal() != 1) {
        return;
    }
    // Taken after the editor closed, so the note carries the time it was saved, not the time
    // typing began.
    const SYSTEMTIME now = systemTimeNowLocal();
    Notice note;
    note.time = { now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond };
    note.text = platform::toUtf8(text.text());
    notes_.items.push_back(std::move(note));
    fillList(static_cast<int>(notes_.items.size()) - 1);
}

void MyDialogNotes::editNote()
{
    const int index = list_.selectedIndex();
    if (index < 0 || index >= static_cast<int>(notes_.items.size())) {
        return;
    }
    // The reference is held across the nested run, so nothing may add to or erase from notes_
    // until the text is stored.
    Notice& note = notes_.items[static_cast<size_t>(index)];
    MyDialogNotices text(fromUtf8Text(note.text), NotesDlgTexts.EditNote, subtitle_, true);
    if (text.runModal() != 1) {
        return;
    }
    // Only the text is replaced; the note keeps its first date and its place.
    note.text = platform::toUtf8(text.text());
    fillList(index);
}

void MyDialogNotes::deleteNote()
{
    const int index = list_.selectedIndex();
    if (index < 0 || index >= static_cast<int>(notes_.items.size())) {
        return;
    }
    notes_.items.erase(notes_.items.begin() + index);
    // The same index now belongs to the note that followed the deleted one, so the selection moves
    // on to it.
    fillList(index);
}

bool MyDialogNotes::preTranslateKey(KeyMessage& key)
{
    if (!key.down || isEnding()) {
        // No key is passed on to MyDialog from here, so Esc does not end the dialog; Enter does,
        // with 1.
        return true;
    }
    // Makes Edit and Delete do nothing while the list is empty, as updateKeys has disabled them.
    if (!SoftKeyBar::IsKeyEnabled(SoftKeyBar::keyboard(), key.virtualKey)) {
        return true;
    }
    switch (key.virtualKey) {
    case vk::Return:
        endModalLoop(1);
        break;
    case vk::Up:
        list_.selectPrevious();
        break;
    case vk::Down:
        list_.selectNext();
        break;
    case vk::F5:
        addNote();
        break;
    case vk::F6:
        editNote();
        break;
    case vk::F7:
        deleteNote();
        break;
    default:
        break;
    }
    return true;
}
