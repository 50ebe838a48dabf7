#pragma once

#include <string>
#include <vector>

#include "ui/dialogs/MyDialog.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/MyDisplay.h"
#include "ui/windows/MyStaticDisplay.h"

// The text of a note, typed on the letter keypad or put together from ready-made notices: the
// factory's and, when offered and present, the user's own. Between the text and the list the
// keys switch. runModal gives 1 after Save (text() then holds the text, trimmed) and 2 after Esc.
class MyDialogNotices : public MyDialog {
public:
    MyDialogNotices(std::wstring text, std::wstring title, std::wstring subtitle, bool offerUserNotices);

    const std::wstring& text() const { return text_; }
    bool inListMode() const { return listMode_; }
    bool showsUserNotices() const { return listKind_ == userList; }
    const CDrwListBox& list() const { return list_; }
    MyDisplay& entryField() { return entry_; }

    bool preTranslateKey(KeyMessage& key) override;

protected:
    bool onInitDialog() override;
    void onOk() override;
    void setInitialFocus() override;

private:
    static constexpr int factoryList = 0;
    static constexpr int userList = 1;

    void fillList();
    void enterTextMode();
    void enterListMode();
    bool listKey(uint32_t virtualKey);
    void appendSelectedNotice();

    std::wstring text_;
    std::wstring title_;
    std::wstring subtitle_;
    std::vector<std::wstring> userNotices_;
    bool listMode_ = false;
    int listKind_ = factoryList;
    int listRow_ = 0;
    MyStaticDisplay titleDisplay_;
    MyStaticDisplay subtitleDisplay_;
    MyDisplay entry_;
    CDrwListBox list_;
};
