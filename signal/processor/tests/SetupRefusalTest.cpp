/*
 * Takes one processor per table row through Init with valid parameters, then changes a single
 * measurement parameter and expects Start to return false and setupFailed() to say so. Two blocks
 * are still driven through the refused processor afterwards, and the buffer must hold no result.
 * The rows share the instrument state behind unit(), so it is reset before each row and once more
 * at the end.
 */
#include "signal/processor/DataProcessorSpec.h"
#include "signal/processor/DataProcessorWideband.h"
#include "signal/processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace processor_testing;

// Definitions the definition checks would refuse, changed after Init: a kind's set-up refuses
// them instead of computing on blocks that do not fit or at every sample.
TEST(SetupRefusal, KindsRefuseBlocksThatDoNotFitAndRatiosOfZero)
{
    struct Case {
        const char* name;
        k6200::DataType type;
        std::function<std::unique_ptr<DataProcessor>()> make;
        std::function<void(k6200::MeasParams&)> spoil;
    };
    const Case cases[] = {
        { "spectrum of no lines", k6200::DataTypeSpec, [] { return std::make_unique<DataProcessorSpec>(); },
            [](k6200::MeasParams& p) {
                const uint32_t none = 0;
                p.setLineCount(&none);
            } },
        { "overall value sampled above the unit's rate", k6200::DataTypeWideband,
            [] { return std::make_unique<DataProcessorWideband>(); },
            [](k6200::MeasParams& p) {
                const float fmax = 40000.0f;
                p.setBandFmax(&fmax);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetInstrument();
        unit().workingTrigger.triggerSource = 4;
        Measurement m(c.type);
        Rig rig(4096);
        rig.start(4);
        const auto processor = c.make();
        int32_t status = -1;
        std::vector<std::wstring> errors;
        std::vector<std::wstring> warnings;
        // Init has to accept the parameters while they are still good; if it refused here, the
        // later checks would say nothing about Start.
        ASSERT_TRUE(processor->Init(m.buffer.get(), RunInputs::current(), status, errors, warnings));
        // Spoiled between Init and Start, because the refusal under test belongs to the set-up.
        c.spoil(m.params());
        EXPECT_FALSE(processor->Start(&rig.bank, 0));
        EXPECT_TRUE(processor->setupFailed());
        rig.runBlocks({ processor.get() }, 2);
        EXPECT_FALSE(m.buffer->hasResult);
    }
    resetInstrument();
}
