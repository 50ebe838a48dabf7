#pragma once

namespace platform {

// The lower-case form of a character by Unicode's simple case mapping, the same whatever locale
// the process runs in (a GUI switches to the user's, and a Turkish "I" must not change our keys).
wchar_t lowerCase(wchar_t c);
// The upper-case form by the same mapping.
wchar_t upperCase(wchar_t c);

} // namespace platform
