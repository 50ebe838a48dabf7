/*
 * Maps the prompt interface to the screen's dialogs: questions and long processes return the
 * result of a modal run, while the busy notice lasts as long as the caller keeps the returned
 * object.
 */
#include "ui/dialogs/ScreenPrompts.h"

#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/GuiLongProcessDlg.h"

namespace {

// Lets the caller's handle own the notice, so that releasing the handle destroys it.
class BusyOnScreen : public UserPrompts::Busy {
public:
    explicit BusyOnScreen(std::wstring_view text)
        : notice_(text)
    {
    }

private:
    BusyNotice notice_;
};

} // namespace

uint32_t ScreenPrompts::ask(std::wstring_view text, uint32_t answers, std::wstring_view detail)
{
    CMsgDlg box(text, answers, 0, detail);
    return static_cast<uint32_t>(box.runModal());
}

void ScreenPrompts::tell(std::wstring_view text, std::wstring_view detail)
{
    showMessage(text, detail);
}

std::unique_ptr<UserPrompts::Busy> ScreenPrompts::busy(std::wstring_view text)
{
    return std::make_unique<BusyOnScreen>(text);
}

int ScreenPrompts::runLongProcess(std::wstring_view title, k6200::LongProcess& process)
{
    GuiLongProcessDlg dialog;
    dialog.setProcess(title, process);
    dialog.runModal();
    return dialog.resultCode();
}
