/*
 * Asks for names in a loop: each round opens a new dialog with the last typed text, until the name
 * is accepted or the user cancels. askName leaves the judgement to the caller's function, while
 * askExportName checks file or folder validity itself.
 */
#include "module/analyser/page/NamePrompt.h"

#include "core/files/PathText.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"

namespace nameprompt {

namespace {

constexpr int maxNameLength = 49;
// Folder names: the file name characters and the dot.
const std::wstring folderForbidden = std::wstring(CTextEditDlg::fileNameForbidden) + L".";

} // namespace

bool askName(const LocalizedText* prompt, std::wstring& name, const std::function<bool(const std::wstring&)>& accept)
{
    for (;;) {
        CTextEditDlg entry(prompt != nullptr ? prompt->str() : MessagesTexts.EnterName.str(), name, maxNameLength,
            folderForbidden);
        if (entry.runModal() != 1) {
            return false;
        }
        // name is overwritten before accept judges it, so a refused text comes back for correction
        // and is also what the caller holds after Cancel.
        name = entry.text();
        if (accept(name)) {
            return true;
        }
    }
}

bool askExportName(const std::wstring& prompt, std::wstring& name, bool folder)
{
    for (;;) {
        CTextEditDlg entry(prompt, name, maxNameLength, folder ? std::wstring_view(folderForbidden)
                                                               : CTextEditDlg::fileNameForbidden);
        // The caret goes before the last dot, so typing leaves the extension alone: for "a.b.csv"
        // it stands at 3. A name without a dot gets the caret at its end.
        const size_t dot = name.rfind(L'.');
        entry.setCaretPosition(dot == std::wstring::npos ? static_cast<int>(name.size()) : static_cast<int>(dot));
        if (entry.runModal() != 1) {
            return false;
        }
        name = entry.text();
        // The dialog's forbidden characters alone do not make a name valid, so the whole text is
        // checked again after it is entered.
        if (folder ? k6200::isValidFolderName(name) : k6200::isValidFileName(name)) {
            return true;
        }
        showMessage(MessagesTexts.InvalidName);
    }
}

bool reportCode(int32_t code)
{
    if (code != 0) {
        showMessage(interfaceErrorText(code));
    }
    return code == 0;
}

} // namespace nameprompt
