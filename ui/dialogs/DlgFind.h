#pragma once

#include <string>
#include <vector>

#include "core/bearing/BearingDatabase.h"
#include "core/project/BearingSetting.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/MyDisplay.h"
#include "ui/windows/MyStaticDisplay.h"

// Finds an entry of a long list with the keypad: the typed beginning of a name selects the first
// entry that begins with it, whatever the letter case; Enter takes the selected entry. runModal
// gives 1 when the user took one (resultText()) and 2 after Esc.
class DlgFind : public MyDialog {
public:
    const std::wstring& resultText() const { return result_; }
    bool found() const { return found_; }
    const CDrwListBox& list() const { return list_; }
    MyDisplay& entryField() { return entry_; }

    bool preTranslateKey(KeyMessage& key) override;

protected:
    explicit DlgFind(std::wstring title);

    // Runs first in the set-up.
    virtual void prepare() { }
    // Appends the labels and preselects.
    virtual void fillList() = 0;
    void addLabel(const std::wstring& label);
    // Selects the first entry beginning with the text; false when none does.
    bool selectByPrefix(const std::wstring& text);

    bool onInitDialog() override;
    void setInitialFocus() override;

private:
    void onEntryUpdate();

    std::wstring title_;
    MyStaticDisplay titleDisplay_;
    MyStaticDisplay noMatch_;
    MyDisplay entry_;
    CDrwListBox list_;
    std::vector<std::wstring> labels_;
    bool found_ = true;
    std::wstring result_;
};

// The bearing types of the bearing database; takeResult() writes the chosen one into the caller's
// setting.
class DlgFindBear : public DlgFind {
public:
    explicit DlgFindBear(const k6200::BearingSetting& setting);
    void takeResult(k6200::BearingSetting& setting);

protected:
    void prepare() override;
    void fillList() override;

private:
    k6200::BearingSetting setting_;
    BearingDatabase database_;
    bool loaded_ = false;
};

// The labels of another list; the caller selects the entry with resultText() in it.
class DlgFindFromSelect : public DlgFind {
public:
    explicit DlgFindFromSelect(const CDrwListBox& source);

protected:
    void fillList() override;

private:
    const CDrwListBox& source_;
};
