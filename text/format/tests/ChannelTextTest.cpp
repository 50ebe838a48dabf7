#include "text/format/ChannelText.h"

#include <gtest/gtest.h>

#include "core/measure/MeasParams.h"
#include "core/settings/GlobalSettings.h"

namespace {

class ChannelTextTest : public ::testing::Test {
protected:
    void TearDown() override { GlobalSettings::live().modulOffset = saved; }

    std::wstring channels(const k6200::MeasParams& params)
    {
        std::wstring text = L"ch:";
        measChannelsText(text, params, 1, L",");
        return text;
    }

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
    GlobalSettings::live().modulOffset = 1;
    EXPECT_EQ(channels(orbit), L"ch:5,7");

    EXPECT_EQ(channels(k6200::MeasParams(k6200::DataTypeRecord)), L"ch:");
}

} // namespace
