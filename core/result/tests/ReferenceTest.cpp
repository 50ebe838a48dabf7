#include <gtest/gtest.h>

#include <vector>

#include "core/project/NodeFiles.h"
#include "core/result/ReferenceSpectrum.h"
#include "core/result/ReferenceValue.h"
#include "core/stream/Stream.h"
#include "platform/FsPath.h"
#include "testing/GoldenBytes.h"
#include "testing/TempDir.h"

using namespace k6200;
using testing_support::GoldenBytes;

namespace {

struct Follows {
    uint8_t params = 0;
    uint8_t sensor1 = 0;
    uint8_t sensor2 = 0;
};

// A 131-byte result header: node 7, the follows bytes at 29 to 31, the data length at 53.
std::vector<uint8_t> header(Follows follows, uint32_t dataLength)
{
    GoldenBytes g;
    g.u32(7).zeros(25).u8(follows.params).u8(follows.sensor1).u8(follows.sensor2).zeros(21).u32(dataLength);
    g.zeros(131 - g.size());
    return g;
}

// A measurement definition block holding only the type: the type's record keeps its defaults.
std::vector<uint8_t> paramsBlock(uint32_t dataType)
{
    return GoldenBytes().u32(12).u32(dataType).u32(0);
}

// A sensor block holding only its size.
const std::vector<uint8_t> emptySensor = GoldenBytes().u32(4);

std::vector<uint8_t> values(const std::vector<double>& data)
{
    GoldenBytes g;
    for (double v : data) {
        g.f64(v);
    }
    return g;
}

template <typename Kind>
bool readFrom(std::vector<uint8_t> bytes, Kind& reference, const MeasParams* nodeParams, int64_t* end = nullptr)
{
    StreamMem in;
    in.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bool ok = reference.read(in, nodeParams);
    if (end != nullptr) {
        *end = in.tell();
    }
    return ok;
}

TEST(ReferenceTest, ValueFileWithoutParametersTakesTheNodes)
{
    testing_support::TempDir dir;
    const std::wstring folder = platform::widePath(dir.path());
    const std::wstring file = refFilePath(7, folder);
    testing_support::writeBytes(platform::fsPath(file), GoldenBytes().append(header({}, 1)).f64(4.25));

    const MeasParams nodeParams(DataTypeSmax);
    ReferenceValue reference;
    ASSERT_TRUE(readReferenceFile(reference, file, &nodeParams));
    EXPECT_EQ(reference.value, 4.25);
    EXPECT_EQ(reference.header.nodeId, 7u);
    EXPECT_EQ(reference.params.dataType(), DataTypeSmax);

    // Without the node's definition there is nothing to read the file against.
    EXPECT_FALSE(readReferenceFile(reference, file, nullptr));
    EXPECT_FALSE(readReferenceFile(reference, refFilePath(8, folder), &nodeParams));
}

TEST(ReferenceTest, SpectrumPassesOverParametersAndSensors)
{
    // A second record follows in the file: the reader stops after the first one's data.
    const std::vector<uint8_t> bytes = GoldenBytes()
                                           .append(header({ 1, 1, 1 }, 3))
                                           .append(paramsBlock(DataTypeSpec))
                                           .append(emptySensor)
                                           .append(emptySensor)
                                           .append(values({ 0.5, -1.5, 2.0 }))
                                           .append(header({}, 3));
    const MeasParams nodeParams(DataTypeTime);
    ReferenceSpectrum reference;
    int64_t end = 0;
    ASSERT_TRUE(readFrom(bytes, reference, &nodeParams, &end));
    EXPECT_EQ(end, 131 + 12 + 4 + 4 + 24);
    EXPECT_EQ(reference.params.dataType(), DataTypeSpec);
    EXPECT_EQ(reference.data, (std::vector<double> { 0.5, -1.5, 2.0 }));
    EXPECT_EQ(reference.minimum, -1.5);
    EXPECT_EQ(reference.maximum, 2.0);
}

TEST(ReferenceTest, SensorKindFollowsTheMeasurementType)
{
    struct SensorCase {
        uint32_t dataType;
        bool reads;
    };
    // DC types carry DC sensors; speed, binary and temperature carry none a reference can pass over.
    const std::vector<SensorCase> cases = {
        { DataTypeWideband, true },
        { DataTypeDc, true },
        { DataTypeCenterLine, true },
        { DataTypeSpeed, false },
        { DataTypeBinaryInput, false },
        { DataTypeIrTemperature, false },
    };
    for (const SensorCase& c : cases) {
        ReferenceValue reference;
        const std::vector<uint8_t> bytes
            = GoldenBytes().append(header({ 1, 1 }, 1)).append(paramsBlock(c.dataType)).append(emptySensor).f64(3.0);
        EXPECT_EQ(readFrom(bytes, reference, nullptr), c.reads) << "type " << c.dataType;
    }
}

TEST(ReferenceTest, ShortFilesFail)
{
    const MeasParams nodeParams(DataTypeSpec);
    ReferenceSpectrum reference;
    EXPECT_FALSE(readFrom(GoldenBytes().zeros(130), reference, &nodeParams));

    // Data shorter than the header's data length.
    EXPECT_FALSE(
        readFrom(GoldenBytes().append(header({}, 4)).append(values({ 1.0, 2.0, 3.0 })), reference, &nodeParams));
    EXPECT_TRUE(reference.data.empty());
    EXPECT_EQ(reference.minimum, ReferenceSpectrum::clearedMinimum);
    EXPECT_EQ(reference.maximum, ReferenceSpectrum::clearedMaximum);

    // A damaged header promising billions of values fails without allocating for them.
    EXPECT_FALSE(readFrom(GoldenBytes().append(header({}, 0xFFFFFFF0)).f64(1.0), reference, &nodeParams));

    ReferenceValue value;
    EXPECT_FALSE(readFrom(GoldenBytes().append(header({}, 1)).u32(0), value, &nodeParams));
}

TEST(ReferenceTest, SpectrumExtremesAndRereading)
{
    std::vector<double> data;
    for (int i = 0; i <= 1600; ++i) {
        data.push_back(i / 1000.0);
    }
    const MeasParams nodeParams(DataTypeSpec);
    ReferenceSpectrum reference;
    ASSERT_TRUE(readFrom(GoldenBytes().append(header({}, 1601)).append(values(data)), reference, &nodeParams));
    EXPECT_EQ(reference.data.size(), 1601u);
    EXPECT_EQ(reference.minimum, 0.0);
    EXPECT_EQ(reference.maximum, 1.6);

    // A second reference replaces the first, also where it holds fewer values.
    ASSERT_TRUE(readFrom(GoldenBytes().append(header({}, 2)).append(values({ 7.0, 8.0 })), reference, &nodeParams));
    EXPECT_EQ(reference.data, (std::vector<double> { 7.0, 8.0 }));
    EXPECT_EQ(reference.minimum, 7.0);

    // No values: the extremes stay cleared.
    ASSERT_TRUE(readFrom(header({}, 0), reference, &nodeParams));
    EXPECT_TRUE(reference.data.empty());
    EXPECT_EQ(reference.minimum, ReferenceSpectrum::clearedMinimum);
    EXPECT_EQ(reference.maximum, -2.2250738585072014e-308);
}

} // namespace
