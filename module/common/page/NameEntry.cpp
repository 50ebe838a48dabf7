#include "module/common/page/NameEntry.h"

#include "text/sections/MessagesTexts.h"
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
        if (tryName(editor.text(), text)) {
            return true;
        }
    }
}
