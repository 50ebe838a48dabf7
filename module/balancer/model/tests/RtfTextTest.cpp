/*
 * Compares the RTF built for a text and for a picture with the exact characters expected.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "module/balancer/model/RtfText.h"

using namespace k6200;

TEST(RtfText, EveryCodeUnitIsASigned16BitEscape)
{
    struct Case {
        std::wstring text;
        std::string rtf;
    };
    // Code units above 32767 are written less 65536: 0x8000 is 32768 and gives -32768, 0xffe0 is
    // 65504 and gives -32.
    const Case cases[] = {
        { L"Ba", "\\u66?\\u97?" },
        { L"{\\}", "\\u123?\\u92?\\u125?" }, // RTF's own characters become plain text too
        { L"\u00e9\u20ac", "\\u233?\\u8364?" },
        { L"\u7fff\u8000\uffe0", "\\u32767?\\u-32768?\\u-32?" },
        { L"\U0001F600", "\\u-10179?\\u-8704?" }, // a surrogate pair, both above 32767
        { L"", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtfUnicodeText(c.text), c.rtf);
    }
}

TEST(RtfText, PictureIsAPngBlipInHex)
{
    // 0x0a checks that a byte below 16 keeps its leading zero and fills two digits.
    const std::vector<uint8_t> bytes { 0x89, 0x50, 0x0a, 0xff };
    EXPECT_EQ(rtfPngPicture(bytes, 5760, 2880), "{\\pict\\pngblip\\picwgoal5760\\pichgoal2880\r\n89500aff\r\n}");
}
