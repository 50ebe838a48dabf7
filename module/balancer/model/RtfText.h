#pragma once

// Pieces of RTF that the balancer's report writes into its template.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace k6200 {

// Every UTF-16 code unit as "\uN?", also plain ASCII, so that any word processor reads the text
// whatever code page the template declares. RTF takes N as a signed 16-bit number: units above
// 32767 are written as N - 65536.
std::string rtfUnicodeText(std::wstring_view text);

// A PNG picture of the given size in twips, its bytes as lower-case hexadecimal.
std::string rtfPngPicture(std::span<const uint8_t> png, int32_t widthTwips, int32_t heightTwips);

} // namespace k6200
