/*
 * Matches the held key codes against a fixed table of instrument keys and logs a line for each
 * match.
 */
#include "ui/model/KeysHeldAtStart.h"

#include <algorithm>
#include <linux/input-event-codes.h>

#include "core/log/Log.h"

namespace {

struct KeyName {
    uint16_t code;
    const wchar_t* name;
};

// In the order the log lists them.
constexpr KeyName instrumentKeys[] = {
    { KEY_F2, L"F2" },
    { KEY_F3, L"F3" },
    { KEY_F5, L"F5" },
    { KEY_F6, L"F6" },
    { KEY_F7, L"F7" },
    { KEY_F8, L"F8" },
    { KEY_F9, L"F9" },
    { KEY_F10, L"F10" },
    { KEY_UP, L"Up" },
    { KEY_DOWN, L"Down" },
    { KEY_LEFT, L"Left" },
    { KEY_RIGHT, L"Right" },
    { KEY_ENTER, L"Enter" },
    { KEY_ESC, L"Escape" },
    { KEY_TAB, L"Tab" },
};

} // namespace

void logKeysHeldAtStart(const std::vector<uint16_t>& heldKeyCodes)
{
    // Walking the table rather than the held codes keeps the log order fixed, logs a code held
    // twice once, and passes over codes that are not in the table.
    for (const KeyName& key : instrumentKeys) {
        if (std::find(heldKeyCodes.begin(), heldKeyCodes.end(), key.code) != heldKeyCodes.end()) {
            Log::instance().print(0, L"%s pressed", key.name);
        }
    }
}
