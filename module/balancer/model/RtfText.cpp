/*
 * Turns text and PNG bytes into RTF source made of plain ASCII characters, ready to be put into a
 * report.
 */
#include "module/balancer/model/RtfText.h"

#include <fmt/format.h>

#include "platform/WideText.h"

namespace k6200 {

std::string rtfUnicodeText(std::wstring_view text)
{
    std::string out;
    for (const char16_t unit : platform::toUtf16(text)) {
        // The cast makes high units negative: 0xD32C is 54060 and comes out as -11476.
        fmt::format_to(std::back_inserter(out), "\\u{}?", static_cast<int16_t>(unit));
    }
    return out;
}

std::string rtfPngPicture(std::span<const uint8_t> png, int32_t widthTwips, int32_t heightTwips)
{
    std::string out = fmt::format("{{\\pict\\pngblip\\picwgoal{}\\pichgoal{}\r\n", widthTwips, heightTwips);
    static constexpr char digits[] = "0123456789abcdef";
    // Two digits for each byte, and three characters for the closing line break and brace.
    out.reserve(out.size() + 2 * png.size() + 3);
    for (const uint8_t byte : png) {
        out += digits[byte >> 4];
        out += digits[byte & 0x0f];
    }
    out += "\r\n}";
    return out;
}

} // namespace k6200
