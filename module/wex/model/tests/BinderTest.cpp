/*
 * Checks how a binder gives measurements of different types one common face: channels, value
 * arrays, sensors and a unit. Each test builds a tree node with measurementNode(), lets
 * makeBinder() choose the binder from its type, then fills the arrays and looks at the effect of a
 * turn, a clear or a copy. Array 0 holds amplitudes and array 1 phases in degrees.
 */
#include "module/wex/model/Binder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/buffer/DataBufferFresp.h"
#include "core/project/NodeContent.h"
#include "core/project/TreeNode.h"
#include "module/wex/model/Record.h"

namespace {

k6200::TreeNode measurementNode(uint32_t type)
{
    k6200::TreeNode node;
    node.id = 2;
    node.content.setKind(k6200::NodeMeasurement);
    // The kind is set first, because the parameters live in the measurement content reached
    // through measurement().
    node.content.measurement()->params = k6200::MeasParams(type);
    return node;
}

TEST(WexBinder, TheKindFollowsTheMeasurementType)
{
    struct Case {
        uint32_t type;
        int channels;
        int arrays;
        int values;
    };
    for (const Case& c : { Case { k6200::DataTypeOrda, 1, 2, 11 }, Case { k6200::DataTypeAps, 1, 2, 1 } }) {
        const std::unique_ptr<wex::Binder> binder = wex::makeBinder(measurementNode(c.type));
        ASSERT_NE(binder, nullptr) << c.type;
        EXPECT_EQ(binder->channelCount(), c.channels);
        EXPECT_EQ(binder->arrayCount(), c.arrays);
        EXPECT_EQ(binder->valueCount(), c.values);
        EXPECT_NE(binder->array(1), nullptr);
        EXPECT_EQ(binder->array(2), nullptr) << "no coherence outside a frequency response";
        // With one channel, an index past the end gives the first sensor itself, not a copy, hence
        // the comparison of addresses.
        EXPECT_EQ(&binder->sensor(5), &binder->sensor(0));
    }
    const std::unique_ptr<wex::Binder> fresp = wex::makeBinder(measurementNode(k6200::DataTypeFresp));
    ASSERT_NE(fresp, nullptr);
    EXPECT_EQ(fresp->channelCount(), 2);
    EXPECT_EQ(fresp->valueCount(), fresp->params().getDataLength());
    EXPECT_NE(fresp->array(2), nullptr);
    EXPECT_NE(fresp->referenceSpectrum(), nullptr);
    // A type without a binder yields null instead of an exception, so callers have to test the
    // pointer.
    EXPECT_EQ(wex::makeBinder(measurementNode(k6200::DataTypeWideband)), nullptr);
}

TEST(WexBinder, TurningOrdersTurnsThePhasesOnly)
{
    const std::unique_ptr<wex::Binder> binder = wex::makeBinder(measurementNode(k6200::DataTypeOrda));
    for (int i = 0; i < binder->valueCount(); ++i) {
        binder->array(0)[i] = 1.0 + i;
        // The phases run from -50 to 50 in steps of 10. Half a turn takes -50 to 130, while 50 has
        // to wrap to -130 instead of becoming 230.
        binder->array(1)[i] = 10.0 * i - 50;
    }
    binder->shiftPhase180();
    EXPECT_EQ(binder->array(0)[3], 4.0);
    EXPECT_EQ(binder->array(1)[0], 130.0);
    EXPECT_EQ(binder->array(1)[10], -130.0);
}

TEST(WexBinder, TurningAFrequencyResponseKeepsTheSpectraTheStoreNeeds)
{
    const std::unique_ptr<wex::Binder> binder = wex::makeBinder(measurementNode(k6200::DataTypeFresp));
    auto& buffer = static_cast<k6200::DataBufferFresp&>(binder->buffer());
    const int values = binder->valueCount();
    for (int i = 0; i < values; ++i) {
        // Real 3 and imaginary 4 give amplitude 5. The turn negates both parts, so the amplitude
        // stays 5 and only the phase moves.
        buffer.real[i] = 3.0;
        buffer.imaginary[i] = 4.0;
        buffer.coherence[i] = 0.9;
        buffer.processorLines[0][i] = 0.25;
    }
    buffer.updateDerived();
    // Filled again after updateDerived(), so the 0.25 expected below does not depend on what the
    // derivation does to these lines.
    buffer.processorLines[0].assign(buffer.processorLines[0].size(), 0.25);

    binder->shiftPhase180();
    EXPECT_EQ(buffer.real[7], -3.0);
    EXPECT_EQ(buffer.imaginary[7], -4.0);
    EXPECT_EQ(buffer.coherence[7], 0.9);
    EXPECT_DOUBLE_EQ(buffer.amplitude[7], 5.0);
    EXPECT_NEAR(buffer.phase[7], std::atan2(-4.0, -3.0) * 180 / M_PI, 1e-9);
    EXPECT_EQ(binder->referenceSpectrum()[values - 1], 0.25) << "the reference spectrum survives the turn";

    // Unlike the turn, clearing does reach the reference spectrum along with the response.
    binder->clearData();
    EXPECT_EQ(buffer.real[7], 0.0);
    EXPECT_EQ(binder->referenceSpectrum()[0], 0.0);
}

TEST(WexBinder, TheCommonUnitIsTheDefinitionsOrTheSensorsWhenTheyAgree)
{
    const std::unique_ptr<wex::Binder> aps = wex::makeBinder(measurementNode(k6200::DataTypeAps));
    ASSERT_NE(aps->params().getUnit(), nullptr);
    EXPECT_TRUE(aps->commonUnit() == *aps->params().getUnit());

    const std::unique_ptr<wex::Binder> fresp = wex::makeBinder(measurementNode(k6200::DataTypeFresp));
    ASSERT_EQ(fresp->params().getUnit(), nullptr) << "a response has no unit of its own";
    // Both sensors start with the same unit, so the response takes it over; newtons on the second
    // one then leave no common unit, reported as UnitNotUnit.
    fresp->sensor(0).unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    fresp->sensor(1).unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    EXPECT_TRUE(fresp->commonUnit() == fresp->sensor(0).unit);
    fresp->sensor(1).unit = k6200::Unit(k6200::UnitNewton);
    EXPECT_EQ(fresp->commonUnit().type, k6200::UnitNotUnit);
}

TEST(WexRecord, ACopyTurnsWithoutTouchingItsOriginal)
{
    const std::unique_ptr<wex::Binder> binder = wex::makeBinder(measurementNode(k6200::DataTypeAps));
    binder->array(0)[0] = 0.004;
    binder->array(1)[0] = 30.0;
    binder->header().speed = 25.0;
    binder->sensor(0).sensitivity = 100.0f;
    wex::Record copy(*binder);
    // Turns 30 degrees to -150 in the copy alone; the original's 30 shows that the arrays are not
    // shared. The remaining checks show that header, sensor and parameters came along.
    wex::turnResult180(copy);
    EXPECT_EQ(copy.array(1)[0], -150.0);
    EXPECT_EQ(binder->array(1)[0], 30.0);
    EXPECT_EQ(copy.array(0)[0], 0.004);
    EXPECT_EQ(copy.header().speed, 25.0);
    EXPECT_EQ(copy.sensor(0).sensitivity, 100.0f);
    EXPECT_TRUE(copy.params().equals(binder->params()));
}

} // namespace
