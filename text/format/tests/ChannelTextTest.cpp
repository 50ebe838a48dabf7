/*
 * Pins how zero-based channel indexes become the numbers and names shown to the user. The results
 * depend on two pieces of shared state, the module offset in the global settings and the unit
 * count in the instrument state, so the tests set these before asking for a text. The fixture puts
 * the offset back after each test; the unit count has to be reset by the test that changes it.
 */
#include "text/format/ChannelText.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/instrument/InstrumentState.h"
#include "core/measure/MeasParams.h"
#include "core/settings/GlobalSettings.h"

namespace {

class ChannelTextTest : public ::testing::Test {
protected:
    void TearDown() override { GlobalSettings::live().modulOffset = saved; }

    std::wstring channels(const k6200::MeasParams& params)
    {
        // The prefix shows that measChannelsText appends to its argument and does not replace it;
        // a definition without channels leaves just "ch:".
        std::wstring text = L"ch:";
        measChannelsText(text, params, 1, L",");
        return text;
    }

    // Read when the fixture object is constructed, before the test body runs, so TearDown restores
    // the offset that was in force before the test.
    int32_t saved = GlobalSettings::live().modulOffset;
};

TEST_F(ChannelTextTest, NumbersCountFromOneAndShiftWithTheModuleOffset)
{
    const uint8_t channel = 3;
    struct Case {
        int32_t offset;
        uint32_t type;
        int width;
        const wchar_t* text;
    };
    const Case cases[] = {
        { 0, k6200::DataTypeSpec, 2, L"04" },
        { 0, k6200::DataTypeSpec, 1, L"4" },
        { 1, k6200::DataTypeSpec, 1, L"8" },
        { 1, k6200::DataTypeDc, 1, L"8" },
        { 1, k6200::DataTypeSpeed, 1, L"5" },
        { 1, k6200::DataTypeBinaryInput, 1, L"12" },
        { 0, k6200::DataTypeIrTemperature, 1, L"???" },
    };
    for (const Case& c : cases) {
        GlobalSettings::live().modulOffset = c.offset;
        std::wstring text;
        writeMeasChannelNumberText(text, &channel, c.type, c.width);
        EXPECT_EQ(text, c.text) << "type " << c.type << " offset " << c.offset;
    }
    std::wstring text;
    writeChannelNumberText(text, nullptr, 1);
    EXPECT_EQ(text, L"???");
}

TEST_F(ChannelTextTest, DefinitionsNameTheirInputChannels)
{
    k6200::MeasParams spectrum(k6200::DataTypeSpec);
    const uint8_t first = 1;
    spectrum.setChannel1(&first);
    EXPECT_EQ(channels(spectrum), L"ch:2");

    k6200::MeasParams orbit(k6200::DataTypeOrbit);
    const uint8_t a = 0;
    const uint8_t b = 2;
    orbit.setChannel1(&a);
    orbit.setChannel2(&b);
    // From here indexes 0 and 2 read 5 and 7, since the offset applies to both orbit channels.
    GlobalSettings::live().modulOffset = 1;
    EXPECT_EQ(channels(orbit), L"ch:5,7");

    EXPECT_EQ(channels(k6200::MeasParams(k6200::DataTypeRecord)), L"ch:");
}

TEST_F(ChannelTextTest, InputNamesWithOneOrSeveralUnits)
{
    struct Case {
        int32_t units;
        int32_t offset;
        std::function<std::wstring()> text;
        const wchar_t* expected;
    };
    const Case cases[] = {
        { 1, 0, [] { return acChannelText(2); }, L"AC 3" },
        { 1, 0, [] { return acChannelTextOfUnit(2, 0); }, L"AC3" },
        { 1, 0, [] { return dcChannelText(0); }, L"DC 1" },
        { 2, 0, [] { return acChannelText(5); }, L"AC B6" },
        { 2, 0, [] { return acChannelTextOfUnit(1, 1); }, L"AC B6" },
        { 2, 0, [] { return dcChannelTextOfUnit(3, 0); }, L"DC A4" },
        { 1, 1, [] { return acChannelText(0); }, L"AC 5" },
        { 1, 1, [] { int32_t unit = 0; return unitLetterText(&unit); }, L"B" },
        { 1, 1, [] { return tachoChannelText(0); }, L"Tacho 2" },
        { 2, 1, [] { return tachoChannelText(0); }, L"Tacho B" },
        { 2, 1, [] { std::wstring t; writeChannelNumberOfUnitText(t, 0, 1); return t; }, L"C9" },
        { 1, 0, [] { return unitLetterText(nullptr); }, L"???" },
        { 1, 0, [] { uint8_t c = 3; return channelNumberText(&c, 2); }, L"04" },
        { 1, 0, [] { uint8_t c = 255; return dcGapChannelText(&c); }, L"undef" },
        { 1, 1, [] { uint8_t c = 1; return dcGapChannelText(&c); }, L"6" },
        { 1, 0, [] { return dcGapChannelText(nullptr); }, L"???" },
    };
    for (const Case& c : cases) {
        // Must come before c.text(): the lambdas read the unit count and offset only when called.
        k6200::InstrumentState::instance().createUnits(c.units, c.units);
        GlobalSettings::live().modulOffset = c.offset;
        EXPECT_EQ(c.text(), c.expected) << c.units << " units, offset " << c.offset;
    }
    // TearDown does not cover the unit count, so later tests would otherwise see that of the last
    // case.
    k6200::InstrumentState::instance().createUnits(1, 1);
}

} // namespace
