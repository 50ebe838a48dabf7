/*
 * Checks how a measurement definition turns into the texts and numbers of UFF functions. A helper
 * builds definitions by type and channel. One test compares description strings; the other refills
 * a single UffFunction from one UffResult whose definition is swapped underneath it. The index
 * passed along picks a function within the result: for the frequency response, 0 is the response
 * and 1 its coherence.
 */
#include "core/export/UffResult.h"

#include <gtest/gtest.h>

#include "core/measure/MeasParams.h"
#include "core/result/ResultHeader.h"
#include "core/units/Unit.h"

using namespace k6200;

namespace {

// Channels count from 0 here and from 1 in the descriptions, so channel1 = 2 is printed as ch:3.
// channel2 is set for every type, but among the descriptions tested only the FRF and its coherence
// print it.
MeasParams definition(uint32_t type, uint8_t channel1 = 0, uint8_t channel2 = 1)
{
    MeasParams params(type);
    params.setChannel1(&channel1);
    params.setChannel2(&channel2);
    return params;
}

} // namespace

TEST(UffResult, DescriptionsByType)
{
    MeasParams time = definition(DataTypeTime, 2);
    const float low = 2;
    const float high = 5000;
    time.setBandFmin(&low);
    time.setBandFmax(&high);
    EXPECT_EQ(uffDescription(time, 0), "TIME WAVEFORM ch:3 B:2-5000Hz");

    EXPECT_EQ(uffDescription(definition(DataTypeDemodTime), 0), "DEMOD TIME WAVEFORM ch:1 B:500-25600Hz");
    EXPECT_EQ(uffDescription(definition(DataTypeSpec, 1), 0), "SPECTRUM ch:2 B:10-1600Hz");
    EXPECT_EQ(uffDescription(definition(DataTypeDemodSpec), 0), "DEMOD SPECTRUM ch:1 B:0-1600Hz");
    const MeasParams frf = definition(DataTypeFresp, 0, 3);
    EXPECT_EQ(uffDescription(frf, 0), "FRF ch:1,4 B:800Hz");
    EXPECT_EQ(uffDescription(frf, 1), "COHERENCE ch:1,4 B:800Hz");
    EXPECT_EQ(uffDescription(definition(DataTypeOrbit), 0), "");

    MeasParams zoom = definition(DataTypeSpec);
    const uint8_t on = 1;
    zoom.setZoomFlag(&on);
    ASSERT_TRUE(zoom.isZoomSpectrum());
    // The expected band is built from the zoom's own start, so only its width of 1600 Hz is fixed
    // here. The assertion before it makes sure that the flag took effect.
    EXPECT_EQ(uffDescription(zoom, 0),
        "SPECTRUM ch:1 B:" + std::to_string(static_cast<int>(zoom.getZoomStart())) + "-"
            + std::to_string(static_cast<int>(zoom.getZoomStart() + 1600)) + "Hz");
}

TEST(UffResult, FunctionsByType)
{
    ResultHeader header;
    header.dataLength = 3;
    header.xStart = 5600;
    // Separate arrays, because the checks of real and imaginary compare addresses: the function
    // must point at the right one, not merely hold equal values.
    const double a[] = { 1, 2, 3 };
    const double b[] = { 4, 5, 6 };
    const double c[] = { 7, 8, 9 };
    const Unit newton(UnitNewton);
    const Unit g(UnitG);

    MeasParams params = definition(DataTypeTime);
    UffResult result { &params, &header, &newton, &g, { a, b, c } };
    UffFunction function;
    ASSERT_TRUE(uffFunctionOf(result, 0, function));
    EXPECT_EQ(function.functionType, 1);
    EXPECT_FALSE(function.complex);
    EXPECT_EQ(function.count, 3u);
    EXPECT_EQ(function.xMinimum, 0);
    EXPECT_DOUBLE_EQ(function.xIncrement, params.getResolution());
    EXPECT_EQ(function.abscissa.dataType, 17);
    EXPECT_EQ(function.abscissa.label, "Time");
    EXPECT_EQ(function.abscissa.units, "Seconds");
    EXPECT_EQ(function.numerator.label, "Y");
    EXPECT_EQ(function.numerator.dataType, 11);
    EXPECT_EQ(function.numerator.units, "mm/s");
    EXPECT_EQ(function.denominator.label, "NONE");
    EXPECT_EQ(function.real, a);

    // result holds the address of params, so this assignment changes the type it describes. The
    // header's xStart of 5600 now becomes xMinimum, while the time signal started at 0.
    params = definition(DataTypeDemodSpec);
    ASSERT_TRUE(uffFunctionOf(result, 0, function));
    EXPECT_EQ(function.functionType, 12);
    EXPECT_EQ(function.xMinimum, 5600);
    EXPECT_EQ(function.abscissa.dataType, 18);
    EXPECT_EQ(function.numerator.label, "Amplitude");
    EXPECT_EQ(function.numerator.units, "g RMS");
    EXPECT_EQ(function.numerator.dataType, 12);

    params = definition(DataTypeFresp);
    ASSERT_TRUE(uffFunctionOf(result, 0, function));
    EXPECT_EQ(function.functionType, 4);
    EXPECT_TRUE(function.complex);
    EXPECT_EQ(function.xMinimum, 0);
    EXPECT_EQ(function.numerator.label, "Out");
    EXPECT_EQ(function.numerator.dataType, 12);
    EXPECT_EQ(function.denominator.label, "In");
    EXPECT_EQ(function.denominator.dataType, 13); // the excitation's force
    EXPECT_EQ(function.denominator.units, "N");
    EXPECT_EQ(function.real, a);
    EXPECT_EQ(function.imaginary, b);
    // function still holds the response, so this call has to turn complex back to false and the
    // denominator back to NONE. The coherence reads the third array.
    ASSERT_TRUE(uffFunctionOf(result, 1, function));
    EXPECT_EQ(function.functionType, 6);
    EXPECT_FALSE(function.complex);
    EXPECT_EQ(function.numerator.dataType, 1);
    EXPECT_EQ(function.numerator.label, "Coherence");
    EXPECT_EQ(function.numerator.units, "/");
    EXPECT_EQ(function.denominator.label, "NONE");
    EXPECT_EQ(function.real, c);
    EXPECT_EQ(uffFunctionCount(params), 2);

    params = definition(DataTypeOrbit);
    // The count is 1 even for a type that yields no function, so a caller must heed the returned
    // bool and not rely on uffFunctionCount.
    EXPECT_FALSE(uffFunctionOf(result, 0, function));
    EXPECT_EQ(uffFunctionCount(params), 1);
}
