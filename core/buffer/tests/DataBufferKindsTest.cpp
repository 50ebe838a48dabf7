/*
 * Holds the buffer kinds against tables: the class and data size the factory makes, the
 * definitions it refuses, the kind flags, the class named by the measurement kinds table, and the
 * bytes of the data sections. KindRoundTripTest runs once for each entry of kKinds; it stores a
 * filled buffer twice, reopens the file in a second buffer and compares the data sections.
 * bufferClassOf ties the kinds table to the classes, so that the factories can be checked over the
 * whole range of types.
 */
#include <functional>
#include <limits>
#include <typeinfo>

#include <gtest/gtest.h>

#include "core/buffer/old/DataBufferOld.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/buffer/tests/KindCases.h"
#include "core/measure/MeasurementKinds.h"
#include "testing/GoldenBytes.h"

using namespace buffer_testing;
using namespace k6200;

namespace {

TEST(DataBufferFactory, MakesTheKindOfEachTypeWithItsDataSize)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.type);
        TreeNode node;
        makeMeasurementNode(node, c.type);
        std::unique_ptr<DataBuffer> buffer = CreateDataBuffer(&node);
        ASSERT_NE(buffer, nullptr);
        // Through this reference typeid names the class really made, not DataBuffer.
        const DataBuffer& made = *buffer;
        EXPECT_EQ(typeid(made), c.kind);
        // The length is an argument here and need not be the node's own. Kinds without arrays of
        // that length give the same size for any other.
        EXPECT_EQ(buffer->getDataSize(11), c.dataSize11);
        EXPECT_EQ(buffer->getNode(), &node);
        EXPECT_EQ(buffer->header.dataLength, static_cast<uint32_t>(node.content.measurement()->params.getDataLength()));
        // A new buffer counts as changed although it has no result yet.
        EXPECT_TRUE(buffer->changed);
        EXPECT_FALSE(buffer->hasResult);
    }
}

TEST(DataBufferFactory, GivesNoBufferWhereNoResultsAreKept)
{
    // A null node is accepted and gives no buffer, so callers need not test for it first.
    EXPECT_EQ(CreateDataBuffer(nullptr), nullptr);
    // These are valid measurement types, yet no buffer belongs to them.
    for (DataType type : { DataTypeCrossSpec, DataTypeZelt2 }) {
        TreeNode node;
        makeMeasurementNode(node, type);
        EXPECT_EQ(CreateDataBuffer(&node), nullptr);
    }
    // The node must also be a measurement: a measuring place gives no buffer either.
    TreeNode place;
    place.content.setKind(NodeMeasPlace);
    EXPECT_EQ(CreateDataBuffer(&place), nullptr);
}

// The result size follows from the line count, the sample count and the zoom or band range, so a
// definition with impossible numbers must give null instead of a buffer.
TEST(DataBufferFactory, GivesNoBufferForADefinitionWhoseResultSizeIsOutOfTheLimits)
{
    struct Case {
        const char* name;
        DataType type;
        std::function<void(MeasParams&)> change;
        bool made;
    };
    // count is captured by value because the returned closure runs later, in the loop below, when
    // the helper's own parameter is gone. The setters take an address, which then points into the
    // closure.
    const auto lines = [](uint32_t count) { return [count](MeasParams& p) { p.setLineCount(&count); }; };
    const auto samples = [](uint32_t count) { return [count](MeasParams& p) { p.setSampleCount(&count); }; };
    const auto zoom = [](float centre, float fmax) {
        return [centre, fmax](MeasParams& p) {
            // Reaches into the spectrum parameters, so this helper belongs to rows of type
            // DataTypeSpec.
            auto& spectrum = *p.params<SpectrumParams>();
            spectrum.zoom = 1;
            spectrum.zoomCenter = centre;
            spectrum.bandFmax = fmax;
        };
    };
    // Ordinary values stand next to ones at the edge of their number types: 0x7FFFFFFF is the
    // largest 32-bit int, so adding even 1 overflows, and 0xFFFFFFFF does not fit one at all. 1000
    // lines are refused for another reason, as a count that is not offered. -3e38 is still a
    // finite float, while infinity is not.
    const Case cases[] = {
        { "spectrum of 3200 lines", DataTypeSpec, lines(3200), true },
        { "spectrum of lines beyond int", DataTypeSpec, lines(0x7FFFFFFF), false },
        { "cepstrum of lines not in the list", DataTypeCepstrum, lines(1000), false },
        { "time signal of 8192 samples", DataTypeTime, samples(8192), true },
        { "time signal of samples beyond int", DataTypeTime, samples(0xFFFFFFFF), false },
        { "zoom around 1000 Hz", DataTypeSpec, zoom(1000.0f, 200.0f), true },
        { "zoom in the high range far below 0 Hz", DataTypeSpec, zoom(-3e38f, 51200.0f), false },
        { "zoom of a band beyond float", DataTypeSpec, zoom(1000.0f, std::numeric_limits<float>::infinity()), false },
        { "high range of a band beyond the limits", DataTypeSpec, [](MeasParams& p) {
             const float fmax = 1e30f;
             p.setBandFmax(&fmax);
         }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeNode node;
        makeMeasurementNode(node, c.type);
        // Has to come before the factory call, which judges the size from these parameters.
        c.change(node.content.measurement()->params);
        EXPECT_EQ(CreateDataBuffer(&node) != nullptr, c.made);
    }
}

TEST(DataBufferFactory, KindFlagsFollowTheirTypes)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.type);
        TreeNode node;
        makeMeasurementNode(node, c.type);
        auto buffer = CreateDataBuffer(&node);
        // Phase shift and ultrasound count as value kinds although they measure through several
        // inner buffers. Binary input does not; it has the flag checked next.
        EXPECT_EQ(buffer->isValueKind(),
            typeIn(c.type,
                { DataTypeWideband, DataTypeSpeed, DataTypeDemodWideband, DataTypeDc, DataTypeSmax, DataTypeSoundLevel,
                    DataTypeEqSoundLevel, DataTypeIrTemperature, DataTypePhaseShift, DataTypeUltrasound }));
        EXPECT_EQ(buffer->isBinaryKind(), c.type == DataTypeBinaryInput);
        EXPECT_EQ(buffer->hasArrays(),
            typeIn(c.type,
                { DataTypeTime, DataTypeOrbit, DataTypeSpec, DataTypeZelt, DataTypeOrda, DataTypeFresp,
                    DataTypeDemodSpec, DataTypeDemodTime, DataTypeOctaveSpectrum, DataTypeCepstrum,
                    DataTypeFilteredOrbit }));
        // A type has arrays of the data length exactly when one more element changes its data
        // size.
        EXPECT_EQ(hasLengthArrays(c.type), buffer->getDataSize(11) != buffer->getDataSize(12));
        EXPECT_EQ(buffer->isTimeSignal(), typeIn(c.type, { DataTypeTime, DataTypeOrbit, DataTypeDemodTime }));
    }
}

// Null stands for a kind without a buffer. The switch has no default, so a compiler that warns
// about unhandled enum values points here when a BufferKind is added; the return at the end serves
// values outside the enum.
const std::type_info* bufferClassOf(BufferKind kind)
{
    switch (kind) {
    case BufferKind::None:
        return nullptr;
    case BufferKind::Static:
        return &typeid(DataBufferStatic);
    case BufferKind::Time:
        return &typeid(DataBufferTime);
    case BufferKind::Orbit:
        return &typeid(DataBufferOrbit);
    case BufferKind::Spec:
        return &typeid(DataBufferSpec);
    case BufferKind::Zelt:
        return &typeid(DataBufferZelt);
    case BufferKind::Orda:
        return &typeid(DataBufferOrda);
    case BufferKind::Aps:
        return &typeid(DataBufferAps);
    case BufferKind::Fresp:
        return &typeid(DataBufferFresp);
    case BufferKind::Gaps:
        return &typeid(DataBufferGaps);
    case BufferKind::Binary:
        return &typeid(DataBufferBinary);
    case BufferKind::Octave:
        return &typeid(DataBufferOctave);
    case BufferKind::Ceps:
        return &typeid(DataBufferCeps);
    case BufferKind::Morav:
        return &typeid(DataBufferMorav);
    case BufferKind::PhaseShift:
        return &typeid(DataBufferPhaseShift);
    case BufferKind::Record:
        return &typeid(DataBufferRecord);
    case BufferKind::Ultrasound:
        return &typeid(DataBufferUltrasound);
    case BufferKind::FOrbit:
        return &typeid(DataBufferFOrbit);
    }
    return nullptr;
}

// The factories of current and older buffers make what the kinds table names, for every type.
TEST(DataBufferFactory, FollowsTheMeasurementKindsOfEveryType)
{
    // One step beyond either end there is no entry, while inside the range a missing one stops the
    // test.
    EXPECT_EQ(measurementKind(dataTypeFirst - 1), nullptr);
    EXPECT_EQ(measurementKind(dataTypeLast + 1), nullptr);
    for (uint32_t value = dataTypeFirst; value <= dataTypeLast; ++value) {
        SCOPED_TRACE(value);
        const MeasurementKind* entry = measurementKind(value);
        ASSERT_NE(entry, nullptr);
        // The entry must carry the number it was looked up by, so a missing or misplaced row shows
        // here and is not taken for a wrong buffer class.
        EXPECT_EQ(entry->type, value);
        TreeNode node;
        makeMeasurementNode(node, entry->type);
        std::unique_ptr<DataBuffer> buffer = CreateDataBuffer(&node);
        const std::type_info* expected = bufferClassOf(entry->buffer);
        if (expected == nullptr) {
            EXPECT_EQ(buffer, nullptr);
        } else {
            ASSERT_NE(buffer, nullptr);
            const DataBuffer& made = *buffer;
            EXPECT_EQ(typeid(made), *expected);
        }
        // Only whether an old layout exists is compared here, not its class.
        EXPECT_EQ(createOldDataBuffer(value) != nullptr, entry->oldLayout);
    }
}

// Joins the parameter with the folder fixture. Each test gets a new fixture object, so every kind
// writes into a temporary folder of its own.
struct KindRoundTripTest : ::testing::TestWithParam<KindCase>, FolderFixture { };

TEST_P(KindRoundTripTest, StoredResultReadsBackAsWritten)
{
    TreeNode node;
    makeMeasurementNode(node, GetParam().type);
    auto writer = CreateDataBuffer(&node);
    fillResult(*writer);
    // Taken before storing, this is the reference for what the file has to give back.
    const std::vector<uint8_t> written = dataSection(*writer);
    // The announced size must match the bytes really written; the size in the stored entry is held
    // against the same number at the end.
    EXPECT_EQ(written.size(), writer->getDataSize(writer->header.dataLength));

    ASSERT_TRUE(writer->openAppend(folder));
    {
        // The lock covers both results and ends with the block, before the file is closed.
        std::lock_guard guard(*writer);
        ASSERT_TRUE(writer->storeResult(processorHeader(*writer, 1), true));
        ASSERT_TRUE(writer->storeResult(processorHeader(*writer, 2), true));
    }
    writer->closeFile();

    // A second node and buffer read the file, so nothing left in the writer's memory can make the
    // comparison succeed.
    TreeNode readerNode;
    makeMeasurementNode(readerNode, GetParam().type);
    auto reader = CreateDataBuffer(&readerNode);
    ASSERT_TRUE(reader->openDataFile(folder));
    ASSERT_EQ(reader->getResultCount(), 2u);
    std::lock_guard guard(*reader);
    // Indexes count from 0, so this is the second result, the one appended behind the first.
    ASSERT_TRUE(reader->selectStoredResult(1));
    EXPECT_EQ(dataSection(*reader), written);
    EXPECT_EQ(reader->getResultEntry(1)->header.dataSize, written.size());
}

INSTANTIATE_TEST_SUITE_P(AllKinds, KindRoundTripTest, ::testing::ValuesIn(kKinds), kindCaseName);

// Data sections spelt out from their layouts: f64 little-endian, arrays one after another.
TEST(DataBufferLayout, DataSectionsFollowTheirLayouts)
{
    TreeNode node;
    makeMeasurementNode(node, DataTypeSpec);
    DataBufferSpec spectrum;
    spectrum.bind(&node);
    // The header's length and the array sizes are set separately and have to agree, since
    // dataSection works out its space from the header.
    spectrum.header.dataLength = 2;
    spectrum.resize(2);
    spectrum.amplitude = { 1.0, 2.0 };
    // Phases are written through an accessor, not a plain member like amplitude. In the section
    // they follow behind all amplitudes.
    spectrum.writablePhases()[0] = 0.5;
    spectrum.writablePhases()[1] = -90.0;
    EXPECT_EQ(dataSection(spectrum), testing_support::GoldenBytes().f64(1.0).f64(2.0).f64(0.5).f64(-90.0).bytes());

    // The same node now describes an orbit, so spectrum, which is still bound to it, is not used
    // from here on.
    makeMeasurementNode(node, DataTypeOrbit);
    DataBufferOrbit orbit;
    orbit.bind(&node);
    orbit.header.dataLength = 2;
    orbit.resize(2);
    // The section holds all of a, all of b and then one flag per sample, 16 + 16 + 2 = 34 bytes.
    // The old orbit layout instead put a flag before every value.
    orbit.a = { 1.0, 2.0 };
    orbit.b = { 3.0, 4.0 };
    orbit.flags = { 1, 0 };
    EXPECT_EQ(
        dataSection(orbit), testing_support::GoldenBytes().f64(1.0).f64(2.0).f64(3.0).f64(4.0).u8(1).u8(0).bytes());

    makeMeasurementNode(node, DataTypeOctaveSpectrum);
    DataBufferOctave octave;
    octave.bind(&node);
    octave.header.dataLength = 2;
    octave.resize(2);
    // The first three numbers are the overall values and the last two the bands, which is why
    // bands points three doubles into the block.
    octave.block = { 10.0, 11.0, 12.0, 1.0, 2.0 };
    EXPECT_EQ(octave.bands, octave.block.data() + 3);
    EXPECT_EQ(
        dataSection(octave), testing_support::GoldenBytes().f64(10.0).f64(11.0).f64(12.0).f64(1.0).f64(2.0).bytes());

    makeMeasurementNode(node, DataTypeFilteredOrbit);
    DataBufferFOrbit orders;
    orders.bind(&node);
    testing_support::GoldenBytes expected;
    // The section is grouped by channel: eleven amplitudes, then eleven phases, for one channel
    // after the other. That makes 2 * 2 * 11 * 8 = 352 bytes, as many as in the old layout, which
    // groups by order instead; the two cannot be copied into each other byte for byte.
    for (uint32_t c = 0; c < 2; ++c) {
        for (uint32_t k = 0; k < 11; ++k) {
            orders.amplitudes[c][k] = 100.0 * c + k;
            expected.f64(100.0 * c + k);
        }
        for (uint32_t k = 0; k < 11; ++k) {
            orders.phases[c][k] = -(100.0 * c + k);
            expected.f64(-(100.0 * c + k));
        }
    }
    EXPECT_EQ(dataSection(orders), expected.bytes());
}

} // namespace
