/*
 * Checks that visiting only the sample positions where a paced processor has work gives the same
 * results as visiting every position. The first test runs the same signal and triggers twice, once
 * position by position and once through ProcessorFeeds, and compares snapshots of the result
 * buffers block by block. The second checks the step itself: one paced processor sets it to its
 * own ratio, and adding one without a cursor brings it down to 1.
 */
#include "core/buffer/DataBuffer.h"
#include "signal/processor/DataProcessorSpec.h"
#include "signal/processor/DataProcessorTime.h"
#include "signal/processor/ProcessorFeeds.h"
#include "signal/processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

using namespace processor_testing;

namespace {

class Feeds : public testing::Test {
protected:
    // The instrument state is process-wide, so it is reset on both sides of a test.
    void SetUp() override { resetInstrument(); }
    void TearDown() override { resetInstrument(); }
};

// A kind without a pacing cursor: it looks at every raw position.
class EveryPosition : public DataProcessor {
public:
    // The test hands this class to the feeds without Init or Start, so the overrides only have to
    // make it concrete.
    void releaseBuffers() override { }
    bool initKind(k6200::DataBuffer*, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&) override
    {
        return true;
    }
    bool setup(int) override { return true; }
};

} // namespace

// Paced processors at several rates visited only where a cursor has a sample give exactly the
// results of a visit at every position, freely running and through a pre-triggered gate.
TEST_F(Feeds, SkippedPositionsChangeNoResult)
{
    // Depends on the sample index alone, so both runs see identical input. The last term scatters
    // values from 0 to 0.4995 (n = 1 gives 761 / 2000 = 0.3805), so a sample taken one position
    // off is likely to change a result.
    const Signal signal = [](int64_t n) {
        return 2.0 * std::sin(0.093 * static_cast<double>(n)) + 0.4 * std::sin(0.0017 * static_cast<double>(n))
            + static_cast<double>((static_cast<uint64_t>(n) * 2654435761u) % 1000u) / 2000.0;
    };
    for (const int32_t triggerMode : { 0, 3 }) {
        SCOPED_TRACE(triggerMode);
        // Indexed by perSample: [1] holds the visit at every position, [0] the run through the
        // feeds.
        std::vector<std::vector<uint64_t>> seen[2];
        for (const bool perSample : { true, false }) {
            std::vector<std::unique_ptr<Measurement>> measurements;
            const auto add = [&](k6200::DataType type, float fmax, uint32_t count) {
                auto m = std::make_unique<Measurement>(type);
                m->params().setBandFmax(&fmax);
                if (type == k6200::DataTypeSpec) {
                    m->params().setLineCount(&count);
                } else {
                    m->params().setSampleCount(&count);
                }
                // The constructor made the buffer for the default definition, so it is rebuilt
                // once the band and size are set.
                m->rebind();
                measurements.push_back(std::move(m));
            };
            add(k6200::DataTypeSpec, 1600.0f, 400);
            add(k6200::DataTypeSpec, 6400.0f, 3200);
            add(k6200::DataTypeTime, 1000.0f, 1024);
            add(k6200::DataTypeTime, 3200.0f, 2048);
            Rig rig(4096);
            rig.perSample = perSample;
            rig.setSignal(0, signal);
            // All marks fall within the 60 * 4096 = 245760 samples of the run. 9000 and 9001 are
            // neighbours, and 65535 is the last sample of block 15.
            rig.setTriggers({ 700, 9000, 9001, 30000, 65535, 90000, 150000 });
            rig.start(triggerMode, triggerMode == 0 ? 0 : 25);
            DataProcessorSpec spectra[2];
            DataProcessorTime waveforms[2];
            std::vector<DataProcessor*> processors { &spectra[0], &spectra[1], &waveforms[0], &waveforms[1] };
            for (size_t i = 0; i < processors.size(); ++i) {
                ASSERT_TRUE(initAndStart(*processors[i], *measurements[i], rig));
            }
            ProcessorFeeds feeds;
            feeds.set(processors);
            // With a step of 1 nothing would be skipped and the comparison would prove nothing.
            EXPECT_GT(feeds.step(), 1u) << "every processor is paced";
            for (int block = 0; block < 60; ++block) {
                rig.runBlock(processors);
                std::vector<uint64_t> now;
                for (const auto& m : measurements) {
                    now.push_back(m->buffer->header.averages);
                    now.push_back(m->buffer->hasResult);
                    const double* values = m->buffer->getMainArray();
                    for (uint32_t i = 0; i < m->buffer->header.dataLength; ++i) {
                        // Bit patterns make the comparison exact, and equal NaNs compare equal.
                        now.push_back(std::bit_cast<uint64_t>(values[i]));
                    }
                }
                seen[perSample].push_back(std::move(now));
            }
        }
        // Starts at the second block, as each snapshot is compared with the one before it in the
        // vector. Two runs without results would also match, hence the minimum of five changes.
        const auto changes = std::count_if(seen[0].begin() + 1, seen[0].end(),
            [&](const auto& now) { return now != *(&now - 1); });
        EXPECT_GE(changes, 5) << "several results";
        for (size_t block = 0; block < seen[0].size(); ++block) {
            EXPECT_TRUE(seen[0][block] == seen[1][block]) << "block " << block;
        }
    }
}

TEST_F(Feeds, AProcessorWithoutACursorIsCalledAtEveryPosition)
{
    Measurement m(k6200::DataTypeSpec);
    Rig rig(4096);
    rig.start(0);
    DataProcessorSpec spectrum;
    ASSERT_TRUE(initAndStart(spectrum, m, rig));
    EveryPosition every;
    ProcessorFeeds feeds;
    feeds.set({ &spectrum });
    EXPECT_EQ(feeds.step(), spectrum.pacingCursor()->ratio());
    // The same feeds object takes a new list, so the step must be worked out again.
    feeds.set({ &spectrum, &every });
    EXPECT_EQ(feeds.step(), 1u);
}
