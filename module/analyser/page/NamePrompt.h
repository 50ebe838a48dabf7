#pragma once

#include <cstdint>
#include <functional>
#include <string>

class LocalizedText;

// The name dialogs of the analyser page: at most 49 characters, none that a file name (and for a
// folder, the dot) may not hold.
namespace nameprompt {

// The dialog with the prompt (a plain one without) until accept takes the typed name; accept
// tells the user why it does not. False after Cancel; name holds the last typed text.
bool askName(const LocalizedText* prompt, std::wstring& name, const std::function<bool(const std::wstring&)>& accept);
// The export file (or folder) name the user accepts, proposed with the caret before its extension.
bool askExportName(const std::wstring& prompt, std::wstring& name, bool folder);
// Shows the error text of a code that is not 0; true for 0.
bool reportCode(int32_t code);

} // namespace nameprompt
