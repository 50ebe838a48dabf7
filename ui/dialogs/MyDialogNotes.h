#pragma once

#include <string>

#include "core/notices/Notice.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/MyStaticDisplay.h"

// The dated notes of a project item: a list with Add, Edit and Delete, each note's text edited in
// the notices dialog. It works on a copy; Enter ends it with 1 and notes() holds the result.
class MyDialogNotes : public MyDialog {
public:
    MyDialogNotes(std::wstring title, std::wstring subtitle, NoticeList notes);

    const NoticeList& notes() const { return notes_; }
    const CDrwListBox& list() const { return list_; }

    bool preTranslateKey(KeyMessage& key) override;

protected:
    bool onInitDialog() override;

private:
    void fillList(int select);
    void updateKeys();
    void addNote();
    void editNote();
    void deleteNote();

    std::wstring title_;
    std::wstring subtitle_;
    NoticeList notes_;
    MyStaticDisplay titleDisplay_;
    MyStaticDisplay subtitleDisplay_;
    CDrwListBox list_;
};
