#pragma once

#include <string>
#include <string_view>
#include <vector>

// A fault of the program rather than of the definition, the sensors or the unit: the detail, with
// where it arose, goes to the log; the user reads what failed and what to do.
void logInternalError(std::wstring_view place, std::wstring_view detail);
// Logs as above and adds the user's text to the error list, once however often it is reported.
void reportInternalError(std::vector<std::wstring>& errors, std::wstring_view place, std::wstring_view detail);
