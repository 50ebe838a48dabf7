/*
 * Posts the list's notifications to its owner, tagged with the list's id, and drops Enter and
 * Right while the list is being filled.
 */
#include "ui/windows/CSelectDialog.h"

#include "ui/model/ShellMessages.h"

void CSelectDialog::notifyOwner(uintptr_t code)
{
    if (owner_ != nullptr) {
        owner_->postMessage(shellmsg::WM_SELECT_KEY, code, id_);
    }
}

void CSelectDialog::onEnter()
{
    if (!flags.filling) {
        CDrwListBox::onEnter();
    }
}

void CSelectDialog::onRight()
{
    if (!flags.filling) {
        CDrwListBox::onRight();
    }
}

void CSelectDialog::onEscape()
{
    // With items checked, Escape only clears the checks; the owner hears of the next one.
    if (isMarking() && hasCheckedItems()) {
        clearChecks();
    } else {
        notifyOwner(2);
    }
}
