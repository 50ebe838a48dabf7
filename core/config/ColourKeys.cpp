/*
 * Transfers a list of colours to or from one section of a scheme file, pairing keys and colours by
 * position within one profile session.
 */
#include "core/config/ColourKeys.h"

#include <algorithm>

#include "core/settings/IniValue.h"
#include "platform/Profile.h"

namespace k6200 {

void readColourKeys(const std::filesystem::path& file, std::wstring_view section,
    std::span<const std::wstring_view> keys, std::span<uint32_t> colours)
{
    platform::ProfileSession session(file);
    const size_t count = std::min(keys.size(), colours.size());
    for (size_t i = 0; i < count; ++i) {
        // The colour already held is passed as the default.
        colours[i] = readIniColour(section, keys[i], colours[i], file);
    }
}

bool writeColourKeys(const std::filesystem::path& file, std::wstring_view section,
    std::span<const std::wstring_view> keys, std::span<const uint32_t> colours)
{
    platform::ProfileSession session(file);
    const size_t count = std::min(keys.size(), colours.size());
    bool written = true;
    for (size_t i = 0; i < count; ++i) {
        // The write comes before &&, so one failure does not skip later keys.
        written = writeIniColour(section, keys[i], colours[i], file) && written;
    }
    return session.commit() && written;
}

} // namespace k6200
