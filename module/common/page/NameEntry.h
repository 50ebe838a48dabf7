#pragma once

#include <functional>
#include <string>

// The editor of the names the user gives projects and records: "Enter the name.", at most 49
// characters, none of the characters a file or folder name may not hold on the keypad. A blank
// name (empty or white space only) is refused as an invalid name; each other text goes to tryName; a false answer (which has told the user why) opens the editor
// again with the text tryName leaves in retryText, the entered text unless it changes it. True
// once tryName accepted a name; false when the user cancelled.
bool runNameEntry(const std::wstring& proposal,
    const std::function<bool(const std::wstring& name, std::wstring& retryText)>& tryName);
