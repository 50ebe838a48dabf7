#pragma once

#include <string>

#include "ui/dialogs/MyDialog.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/MyStaticDisplay.h"

// A list of choices under a title, centred over the page at three quarters of its size. Up and
// Down move in the list (wrapping); runs to 1 after Enter (OK) and 2 after Esc.
class DlgSelect : public MyDialog {
public:
    explicit DlgSelect(std::wstring title);

    const CDrwListBox& list() const { return list_; }

    bool preTranslateKey(KeyMessage& key) override;

protected:
    bool onInitDialog() override;
    // Runs first in the set-up.
    virtual void prepare() { }
    virtual void fillList(CDrwListBox& list) = 0;

    CDrwListBox list_;
    MyStaticDisplay titleDisplay_;

private:
    std::wstring title_;
};
