/*
 * Logs a fault in full but gives the user one general text; as that text names neither place nor
 * detail, different faults also share a single entry in the list.
 */
#include "signal/processor/InternalError.h"

#include <algorithm>

#include "core/log/Log.h"
#include "text/sections/MessagesTexts.h"

void logInternalError(std::wstring_view place, std::wstring_view detail)
{
    Log::instance().print(0, L"%s: %s", std::wstring(place), std::wstring(detail));
}

void reportInternalError(std::vector<std::wstring>& errors, std::wstring_view place, std::wstring_view detail)
{
    logInternalError(place, detail);
    const std::wstring text = MessagesTexts.InternalFault.str();
    if (std::find(errors.begin(), errors.end(), text) == errors.end()) {
        errors.push_back(text);
    }
}
