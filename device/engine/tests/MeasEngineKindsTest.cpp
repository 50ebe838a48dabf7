#include "device/engine/MeasEngine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferCeps.h"
#include "core/buffer/DataBufferFresp.h"
#include "core/buffer/DataBufferMorav.h"
#include "core/buffer/DataBufferOrders.h"
#include "core/instrument/InstrumentState.h"
#include "core/result/ResultStatus.h"
#include "core/util/NoValue.h"
#include "core/util/NoValueMath.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "signal/morav/MoravReadout.h"
#include "signal/morav/MoravRecord.h"
#include "signal/morav/MoravRules.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "testing/LogCapture.h"
#include "testing/WaitUntil.h"
#include "text/sections/MoravTexts.h"

using namespace processor_testing;
using testing_support::waitUntil;

namespace {

// The computed unit: a 50 Hz cosine of 1 mm/s RMS on the first input, silence on the others and
// one tacho pulse per period.
class EngineKinds : public testing::Test {
protected:
    void SetUp() override
    {
        resetInstrument();
        k6200::InstrumentState::instance().useComputedUnits();
        engine.filterEnvironment() = filter_test::committedEnvironment();
    }
    void TearDown() override
    {
        engine.stopAndFreeAll();
        resetInstrument();
    }

    void runToEnd(std::initializer_list<Measurement*> measurements)
    {
        ASSERT_TRUE(engine.open());
        for (Measurement* m : measurements) {
            int32_t status = -1;
            ASSERT_TRUE(engine.addBuffer(m->buffer.get(), status, errors, warnings))
                << m->params().dataType() << " " << status;
        }
        ASSERT_TRUE(engine.prepare(errors));
        ASSERT_TRUE(engine.start());
        ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); })) << "stop mode 0 ends by itself";
        engine.stopAndFreeAll();
    }

    testing_support::LogCapture log;
    MeasEngine engine;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> warnings;
};

const k6200::Unit millimetrePerSecond(k6200::UnitMetrePerSecond, k6200::PrefixMilli);

} // namespace

TEST_F(EngineKinds, OrdersVectorAndExpertOfTheComputedShaft)
{
    Measurement aps(k6200::DataTypeAps, 1);
    aps.params().setUnit(&millimetrePerSecond);
    aps.rebind();
    Measurement orders(k6200::DataTypeOrda, 2);
    orders.params().setUnit(&millimetrePerSecond);
    orders.rebind();
    Measurement expert(k6200::DataTypeMorav, 3);
    runToEnd({ &aps, &orders, &expert });

    // The 1x vector and order 1 are the cosine's RMS, at the same phase against the tacho.
    const auto& vector = aps.as<k6200::DataBufferAps>();
    EXPECT_NEAR(vector.amplitude, 1.0, 0.01);
    EXPECT_NEAR(vector.header.speed, 50.0, 0.05);
    const auto& analysis = orders.as<k6200::DataBufferOrda>();
    EXPECT_NEAR(analysis.amplitudes[0][1], 1.0, 0.01);
    EXPECT_NEAR(normalizeAngle180(analysis.phases[0][1] - vector.phase), 0.0, 0.5);
    for (int order = 2; order <= 10; ++order) {
        EXPECT_LT(analysis.amplitudes[0][order], 0.01) << order;
    }
    EXPECT_TRUE(isNoValue(analysis.amplitudes[0][0])) << "no half order asked";

    // 3000 rpm: the velocity limit is 2.5 mm/s, so 1 mm/s is a bar of 34, all of it unbalance.
    const auto& fault = expert.as<k6200::DataBufferMorav>();
    const MoravRecord record = MoravRecord::read(fault.block);
    EXPECT_NEAR(fault.header.speed, 50.0, 0.1);
    EXPECT_NEAR(record.value1, 1.0, 0.01);
    EXPECT_DOUBLE_EQ(record.limit1, moravLimit(MoravCurve::Velocity, fault.header.speed * 60.0));
    EXPECT_NEAR(record.limit1, 2.5, 1e-9);
    EXPECT_NEAR(record.unbalance, 1.0, 0.02);
    EXPECT_NEAR(record.barValue1, 34, 1);
    MoravReadout readout(const_cast<k6200::DataBufferMorav&>(fault));
    EXPECT_EQ(readout.verdict(), MoravTexts.ConditionOk.str());
}

TEST_F(EngineKinds, ResponseAndCepstrumOfTheComputedChannels)
{
    // Input: the cosine; output: the silent second input. Without output power every line of the
    // response is 0, while the input's spectrum shows the cosine.
    Measurement response(k6200::DataTypeFresp, 1);
    Measurement cepstrum(k6200::DataTypeCepstrum, 2);
    runToEnd({ &response, &cepstrum });
    const auto& fresp = response.as<k6200::DataBufferFresp>();
    EXPECT_EQ(fresp.header.averages, 4);
    for (uint32_t line = 0; line < fresp.header.dataLength; ++line) {
        ASSERT_EQ(fresp.amplitude[line], 0.0) << line;
        ASSERT_EQ(fresp.coherence[line], 0.0) << line;
    }
    // 800 lines of 1 Hz: 50 Hz is line 50.
    EXPECT_NEAR(fresp.processorLines[0][50], 1.0, 0.02);
    const auto& ceps = cepstrum.as<k6200::DataBufferCeps>();
    EXPECT_TRUE(ceps.hasResult);
    EXPECT_EQ(ceps.header.dataLength, 2048u);
    EXPECT_GT(ceps.maximum, ceps.minimum);
}
