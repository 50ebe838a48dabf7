#pragma once

#include <string>

#include "text/lang/LocalizedText.h"

#include "ui/windows/CDrwListBox.h"

// The selection list a page opens over its body: a drawn list whose keys go to the page as
// WM_SELECT_KEY, with the flags the page sets to say which keys the list offers.
class CSelectDialog : public CDrwListBox {
public:
    struct Flags {
        bool pageKeys = false; // F10 and Tab page up and down
        bool find = false; // F2 opens the find dialog
        bool rightProperties = false; // Right calls the page instead of the list
        bool ownF2 = false;
        bool ownF3 = false;
        bool enterAllowed = true;
        bool escAllowed = true;
        bool leftAllowed = false;
        bool rightAllowed = false;
        bool multiCheckCapable = false;
        bool filling = false; // the list is being built
        bool timed = false; // items carry a time stamp
    };

    Flags flags;
    const LocalizedText* enterText = nullptr;
    const LocalizedText* escText = nullptr;
    const LocalizedText* f2Text = nullptr;
    const LocalizedText* f3Text = nullptr;
    std::wstring title;

    void onEnter() override;
    void onRight() override;
    void onEscape() override;

protected:
    void notifyOwner(uintptr_t code) override;
    // A press only moves the selection; the page refreshes its keys.
    void onItemPressed() override { notifyOwner(5); }
};
