/*
 * Repeats a modal text editor until the caller's callback accepts the name or the user leaves the
 * editor, carrying the last text from one round to the next.
 */
#include "module/common/page/NameEntry.h"

#include "core/files/PathText.h"
#include "core/stream/InterfaceError.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"

namespace {

constexpr int maxNameLength = 49;
constexpr wchar_t forbiddenNameChars[] = L"./\\|?*<>:\"";

} // namespace

bool runNameEntry(const std::wstring& proposal,
    const std::function<bool(const std::wstring& name, std::wstring& retryText)>& tryName)
{
    std::wstring text = proposal;
    for (;;) {
        CTextEditDlg editor(MessagesTexts.EnterNewName, text, maxNameLength, forbiddenNameChars);
        if (editor.runModal() != 1) {
            return false;
        }
        text = editor.text();
        // A name of white space only would show as a blank row nobody can tell apart.
        if (k6200::isBlankName(text)) {
            showMessage(interfaceErrorText(InterfaceError::InvalidName));
            continue;
        }
        // The callback gets text itself as retryText, so whatever it writes there opens the next
        // editor; left untouched, it is still the name just entered.
        if (tryName(editor.text(), text)) {
            return true;
        }
    }
}
