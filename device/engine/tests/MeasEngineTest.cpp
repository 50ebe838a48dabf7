#include "device/engine/MeasEngine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/buffer/DataBufferStatic.h"
#include "core/instrument/InstrumentState.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/UnitConversion.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "testing/LogCapture.h"
#include "testing/WaitUntil.h"

using namespace processor_testing;
using testing_support::waitUntil;

namespace {

class EngineTest : public testing::Test {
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

    static void overall(Measurement& m, uint32_t detector)
    {
        const float fmax = 1000.0f;
        uint32_t samples = 4096;
        m.params().setBandFmax(&fmax);
        m.params().setDetectType(&detector);
        m.params().setSampleCount(&samples);
        m.rebind();
    }

    bool add(Measurement& m, int32_t expectedStatus = 0)
    {
        int32_t status = -1;
        const bool added = engine.addBuffer(m.buffer.get(), status, errors, warnings);
        EXPECT_EQ(status, expectedStatus);
        return added;
    }

    void runToEnd()
    {
        ASSERT_TRUE(engine.prepare(errors));
        ASSERT_TRUE(engine.start());
        ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); }));
    }

    testing_support::LogCapture log;
    MeasEngine engine;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> warnings;
};

} // namespace

TEST_F(EngineTest, SingleMeasurementOnTheComputedUnit)
{
    ASSERT_TRUE(engine.open());
    Measurement m(k6200::DataTypeWideband);
    overall(m, k6200::DetectorRms);
    ASSERT_TRUE(add(m));
    runToEnd();
    EXPECT_NEAR(m.as<k6200::DataBufferStatic>().value, 1.0, 0.01);
    for (auto& e : errors) ADD_FAILURE() << std::string(e.begin(), e.end());
}
