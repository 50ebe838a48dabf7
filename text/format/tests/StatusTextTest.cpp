/*
 * Pins the words for error codes, device states, result flags and balancer planes. Codes without
 * wording give Unknown Error, unknown flags and null pointers give question marks. When several
 * flags are set, one text is chosen, so the tests combine flags to fix their priority.
 */
#include "text/format/StatusText.h"

#include <gtest/gtest.h>

#include "core/result/ResultHeader.h"
#include "core/result/ResultStatus.h"
#include "text/format/InterfaceErrorText.h"
#include "text/format/tests/ValueTextTest.h"

using StatusTextTest = text_testing::ValueTextTest;

TEST_F(StatusTextTest, ErrorCodes)
{
    EXPECT_EQ(interfaceErrorText(0), L"No Error");
    EXPECT_EQ(interfaceErrorText(26), L"File could not be opened");
    EXPECT_EQ(interfaceErrorText(31), L"Unknown Error");
    EXPECT_EQ(interfaceErrorText(1000), L"Unknown Error");

    struct Case {
        int32_t code;
        const wchar_t* text;
    };
    const Case cases[] = {
        { 0, L"No Error" },
        { 8, L"More than one channel used or improper frequency ranges" },
        { 10, L"Unknown Error" },
        { 11, L"Unknown Error" },
        { 99, L"Unknown Error" },
        { -1, L"Unknown Error" },
    };
    std::wstring text;
    for (const Case& c : cases) {
        writeBufferErrorText(text, &c.code);
        EXPECT_EQ(text, c.text) << c.code;
    }
    // The code is passed by pointer; null means no code at all and must differ from an unknown
    // one.
    writeBufferErrorText(text, nullptr);
    EXPECT_EQ(text, L"???");

    // Memory Error sits between two codes without wording, so 18 and 20 guard against treating the
    // neighbours as a range.
    const Case states[] = {
        { 0, L"Device Initialisation (2)" },
        { 16, L"Device Initialisation (2)" },
        { 17, L"Device Initialisation (1)" },
        { 18, L"Unknown Error" },
        { 19, L"Memory Error" },
        { 20, L"Unknown Error" },
    };
    for (const Case& c : states) {
        EXPECT_EQ(deviceStateText(c.code), c.text) << c.code;
    }
}

TEST_F(StatusTextTest, ResultStatusWords)
{
    using namespace ResultStatus;
    struct Case {
        uint32_t status;
        const wchar_t* flags;
    };
    // Pairs show which flag wins: ICP error over overload, overload over low speed, high over low
    // speed, and phase over speed. The channel number in a flag does not appear in the text.
    const Case cases[] = {
        { 0, L"" },
        { Overload2 | LowSpeed, L"overload" },
        { IcpError1 | Overload1, L"ICP error" },
        { HighSpeed | LowSpeed, L"High speed" },
        { UnstablePhase | UnstableSpeed, L"Unstable phase" },
        { UnstableSpeed, L"Unstable speed" },
        { 0x20, L"???" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resultFlagsText(c.status), c.flags) << c.status;
    }

    ResultHeader header;
    // Here low speed outranks overload, the opposite of resultFlagsText. The measured speed then
    // picks the words: zero gives No speed, 12.5 gives Low speed.
    header.status = LowSpeed | Overload1;
    header.speed = 0.0;
    EXPECT_EQ(resultStatusText(&header), L"No speed");
    header.speed = 12.5;
    EXPECT_EQ(resultStatusText(&header), L"Low speed");
    header.status = IcpError2 | Overload1;
    EXPECT_EQ(resultStatusText(&header), L"ICP error");
    // An unstable amplitude alone has no wording in this text and leaves it empty, unlike a null
    // header.
    header.status = UnstableAmplitude;
    EXPECT_EQ(resultStatusText(&header), L"");
    EXPECT_EQ(resultStatusText(nullptr), L"???");
}

TEST_F(StatusTextTest, BalancerPlanes)
{
    // Planes are counted from zero and shown from one.
    EXPECT_EQ(planeUnstablePhaseText(1), L"Plane 2:The phase is unstable.");
    EXPECT_EQ(planeSpeedChangeText(0), L"Plane 1:Unacceptable speed change");
    EXPECT_EQ(planeDynamicFactorErrorText(0), L"Plane 1:Dynamic factor error");
    load(L"[Balancer]\nPlane=Rovina\n");
    // Only the word for the plane is translated; the message behind it keeps its built-in text.
    EXPECT_EQ(planeTrialNotDefinedText(1), L"Rovina 2:Trial not defined");
}
