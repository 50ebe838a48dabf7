/*
 * Pins the one-line description of a measurement definition: a word for its type, followed by
 * elements such as channels, band, sample count or line count. The tests fill a MeasParams through
 * setters that take pointers to local values and compare the text with the expected line. The
 * first tests cover single rules such as zoom, triggers, manual entry and the length limit, and
 * the last one compares the whole range of types with a table. Lines also depend on the settings
 * and the loaded language, which the tests change through the fixture.
 */
#include "text/format/MeasDescriptionText.h"

#include <gtest/gtest.h>

#include "core/measure/MeasParams.h"
#include "text/format/tests/ValueTextTest.h"

using MeasDescriptionTextTest = text_testing::ValueTextTest;
using k6200::MeasParams;

namespace {

MeasParams timeWaveform()
{
    MeasParams time(k6200::DataTypeTime);
    // Channels are stored from zero and shown from one, so 0 reads as ch:1.
    const uint8_t channel = 0;
    const float low = 0.0f;
    const float high = 1000.0f;
    const uint32_t samples = 2048;
    time.setChannel1(&channel);
    time.setBandFmin(&low);
    time.setBandFmax(&high);
    time.setSampleCount(&samples);
    return time;
}

MeasParams twoChannels(k6200::DataType type, uint8_t first, uint8_t second)
{
    MeasParams params(type);
    params.setChannel1(&first);
    params.setChannel2(&second);
    return params;
}

} // namespace

TEST_F(MeasDescriptionTextTest, TimeWaveformsOfSamplesOrTriggers)
{
    MeasParams time = timeWaveform();
    EXPECT_EQ(measDescriptionText(time), L"time ch:1 B:0-1000Hz NS:2048");

    // With trigger control on, the sample count field is shown as a number of triggers: the same
    // setter now yields R:16 where NS:2048 stood before.
    const uint8_t on = 1;
    const uint32_t triggers = 16;
    time.setTriggerControlFlag(&on);
    time.setSampleCount(&triggers);
    EXPECT_EQ(measDescriptionText(time), L"time ch:1 B:0-1000Hz R:16");

    // A module offset of one raises the shown channel by four, so stored channel 0 reads as ch:5.
    // The definition itself is not changed.
    settings().modulOffset = 1;
    EXPECT_EQ(measDescriptionText(time), L"time ch:5 B:0-1000Hz R:16");
}

TEST_F(MeasDescriptionTextTest, SpectraOrbitsAndPhaseShifts)
{
    MeasParams zoom(k6200::DataTypeSpec);
    const uint8_t channel = 0;
    const uint8_t on = 1;
    // With zoom on, the band maximum is the width of the range around the center: 125 - 50/2 = 100
    // and 125 + 50/2 = 150, shown as R:100-150Hz.
    const float center = 125.0f;
    const float span = 50.0f;
    const uint32_t lines = 400;
    zoom.setChannel1(&channel);
    zoom.setZoomFlag(&on);
    zoom.setZoomCenterField(&center);
    zoom.setBandFmax(&span);
    zoom.setLineCount(&lines);
    EXPECT_EQ(measDescriptionText(zoom), L"spectrum ch:1 R:100-150Hz L:400");

    MeasParams orbit = twoChannels(k6200::DataTypeOrbit, 0, 1);
    // rfind with position 0 can match only at the start, so this is a prefix test. The band that
    // follows comes from defaults this test does not set; the message prints the whole line on
    // failure.
    EXPECT_EQ(measDescriptionText(orbit).rfind(L"orbit ch:1;2 B:", 0), 0u) << measDescriptionText(orbit);

    MeasParams phase = twoChannels(k6200::DataTypePhaseShift, 0, 1);
    // A frequency of zero means that the phase shift is taken at the running speed, so the word
    // speed replaces the number and its unit.
    const double runningSpeed = 0.0;
    const double fixed = 25.0;
    phase.setPhaseShiftFrequency(&runningSpeed);
    EXPECT_EQ(measDescriptionText(phase), L"phase shift ch:1;2 f:speed");
    phase.setPhaseShiftFrequency(&fixed);
    EXPECT_EQ(measDescriptionText(phase), L"phase shift ch:1;2 f:25Hz");

    MeasParams response = twoChannels(k6200::DataTypeFresp, 2, 3);
    EXPECT_EQ(measDescriptionText(response).rfind(L"frf ch:3->4 R:", 0), 0u) << measDescriptionText(response);
}

TEST_F(MeasDescriptionTextTest, TypeWordsAndOtherKinds)
{
    struct Case {
        k6200::DataType type;
        // Just the beginning of the line is compared, which leaves the default bands and counts to
        // the table in EveryTypeKeepsItsLine.
        const wchar_t* start;
    };
    const Case cases[] = {
        { k6200::DataTypeSpeed, L"speed" },
        { k6200::DataTypeRecord, L"record" },
        { k6200::DataTypeIrTemperature, L"ir temperature" },
        { k6200::DataTypeUltrasound, L"ultrasound" },
        { k6200::DataTypeWideband, L"RMS ch:1 B:" },
        { k6200::DataTypeDemodWideband, L"g-demod RMS ch:1 B:" },
        { k6200::DataTypeOrda, L"orders ch:1 1-" },
        { k6200::DataTypeOctaveSpectrum, L"oct 1/" },
        { k6200::DataTypeEqSoundLevel, L"Leq ch:1" },
        { k6200::DataTypeBinaryInput, L"binary input ch:1" },
        { k6200::DataTypeCenterLine, L"center line ch:1;" },
    };
    for (const Case& c : cases) {
        const std::wstring text = measDescriptionText(MeasParams(c.type));
        EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
    }
    // A type value without a line of its own must give the placeholder, not an empty text.
    EXPECT_EQ(measDescriptionText(MeasParams(static_cast<k6200::DataType>(40))), L"???");
}

TEST_F(MeasDescriptionTextTest, ManualEntriesAndLongLines)
{
    MeasParams manual(k6200::DataTypeWideband);
    // The manual entry mode replaces the whole line, type word included, so the wideband defaults
    // do not appear.
    manual.setModeWord(MeasParams::manualEntryMode);
    EXPECT_EQ(measDescriptionText(manual), L"Manual Entry");

    // Cut at 49 characters, here inside the sample count.
    load(L"[MeasDlg]\nDetectRMS=efektivní hodnota vibrací\n");
    MeasParams overall(k6200::DataTypeWideband);
    const uint8_t channel = 0;
    const float low = 10.0f;
    const float high = 1000.0f;
    const uint32_t samples = 2048;
    overall.setChannel1(&channel);
    overall.setBandFmin(&low);
    overall.setBandFmax(&high);
    overall.setSampleCount(&samples);
    // The translated word takes 25 characters and the elements with their spaces the other 24, so
    // the last digit of 2048 is lost.
    EXPECT_EQ(measDescriptionText(overall), L"efektivní hodnota vibrací ch:1 B:10-1000Hz NS:204");

    load(L"[MeasDlg]\nManualEntry=Ruční zadání hodnoty, která je zapsána do projektu uživatelem přístroje\n");
    // The manual entry text goes through the same length limit, although it bypasses the type word
    // and the elements.
    EXPECT_EQ(measDescriptionText(manual).size(), MeasDescriptionLength);
}

namespace {

// A definition of the type with the fields that shape its line away from their defaults.
MeasParams varied(uint32_t type)
{
    MeasParams params(type);
    // Crest replaces RMS in the wideband and demodulated wideband rows, while the Smax row keeps
    // its word.
    const uint32_t crest = k6200::DetectCrest;
    const uint8_t channel1 = 2;
    const uint8_t channel2 = 3;
    // Serves both the trigger and the zoom flag. Triggers turn NS: into R: for RMS, time, orbit
    // and Smax, but the demodulated and zelt rows keep NS:.
    const uint8_t on = 1;
    // Around 300 a default width of 1600 would begin at 300 - 800 = -500. The single-channel
    // spectrum row shows 0-1600Hz instead: the range is moved up to start at zero and keeps its
    // width. The two-channel spectrum ignores the zoom.
    const float zoomCenter = 300.0f;
    // Reads as 1/2,1-5 in the orders and filtered orbit rows: the first number gives the fraction,
    // the second the highest order.
    const OrdersParam orders { 2, 5 };
    const double frequency = 25.0;
    // This is a choice, not the divisor: 2 is shown as 1/12, while the default gives 1/1.
    const uint32_t resolution = 2;
    params.setDetectType(&crest);
    params.setChannel1(&channel1);
    params.setChannel2(&channel2);
    params.setTriggerControlFlag(&on);
    params.setZoomFlag(&on);
    params.setZoomCenterField(&zoomCenter);
    params.setOrders(&orders);
    params.setPhaseShiftFrequency(&frequency);
    params.setOctaveResolution(&resolution);
    return params;
}

} // namespace

// Every type's line, of its defaults and of a varied definition, as it was before the types' words
// and elements moved into the types' table.
TEST_F(MeasDescriptionTextTest, EveryTypeKeepsItsLine)
{
    // One row per type in the order of the type values, with the line of the defaults first and
    // the line of varied() second. A type inserted in the middle of the range needs its row at the
    // same place, or the following rows shift.
    const wchar_t* const pinned[][2] = {
        { L"RMS ch:1 B:10-1000Hz NS:4096", L"Crest ch:3 B:10-1000Hz R:4096" },
        { L"time ch:1 B:10-1000Hz NS:4096", L"time ch:3 B:10-1000Hz R:4096" },
        { L"orbit ch:1;2 B:0-1000Hz NS:4096", L"orbit ch:3;4 B:0-1000Hz R:4096" },
        { L"spectrum ch:1 R:10-1600Hz L:1600", L"spectrum ch:3 R:0-1600Hz L:1600" },
        { L"spectrum ch:1;2 R:10-6400Hz L:1600", L"spectrum ch:3;4 R:10-6400Hz L:1600" },
        { L"speed", L"speed" },
        { L"zelt ch:1 FS:1024Hz NS:4096", L"zelt ch:3 FS:1024Hz NS:4096" },
        { L"zelt ch:1;2 FS:1024Hz NS:4096", L"zelt ch:3;4 FS:1024Hz NS:4096" },
        { L"orders ch:1 1-10", L"orders ch:3 1/2,1-5" },
        { L"1x amp+phase ch:1", L"1x amp+phase ch:3" },
        { L"frf ch:1->2 R:800Hz L:800", L"frf ch:3->4 R:800Hz L:800" },
        { L"g-demod RMS ch:1 B:500-25600Hz NS:4096", L"g-demod Crest ch:3 B:500-25600Hz NS:4096" },
        { L"g-demod spectrum ch:1 R:1600Hz L:1600", L"g-demod spectrum ch:3 R:1600Hz L:1600" },
        { L"g-demod time ch:1 B:500-25600Hz NS:4096", L"g-demod time ch:3 B:500-25600Hz NS:4096" },
        { L"dc ch:1", L"dc ch:3" },
        { L"center line ch:1;2", L"center line ch:3;4" },
        { L"Smax ch:1;2 B:0-1000Hz NS:4096", L"Smax ch:3;4 B:0-1000Hz R:4096" },
        { L"binary input ch:1", L"binary input ch:3" },
        { L"oct 1/1 ch:1", L"oct 1/12 ch:3" },
        { L"L ch:1", L"L ch:3" },
        { L"Leq ch:1", L"Leq ch:3" },
        { L"cepstrum ch:1 R:10-1600Hz L:1600", L"cepstrum ch:3 R:10-1600Hz L:1600" },
        { L"morav ch:1", L"morav ch:3" },
        { L"phase shift ch:1;2 f:speed", L"phase shift ch:3;4 f:25Hz" },
        { L"record", L"record" },
        { L"ir temperature", L"ir temperature" },
        { L"ultrasound", L"ultrasound" },
        { L"filtered orbit ch:1;2 1-10", L"filtered orbit ch:3;4 1/2,1-5" },
    };
    // ASSERT stops the test here when the row count and the type range differ, since the loop
    // below would otherwise index past the table.
    ASSERT_EQ(std::size(pinned), k6200::dataTypeLast - k6200::dataTypeFirst + 1);
    for (uint32_t type = k6200::dataTypeFirst; type <= k6200::dataTypeLast; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(measDescriptionText(MeasParams(type)), pinned[type - k6200::dataTypeFirst][0]);
        EXPECT_EQ(measDescriptionText(varied(type)), pinned[type - k6200::dataTypeFirst][1]);
    }
}
