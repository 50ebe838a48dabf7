// The online configuration as a run reads it: "online.cfg", then the project's regulator file
// ("online", "regulators" as parts of the input), and a regulator set up for each section's first
// id and for an id no section lists, with its threshold lists read for a few units. Every id a
// section lists must find settings, and every regulator must start with a relative step above 0.

#include <cstdio>
#include <cstdlib>

#include "core/units/Unit.h"
#include "fuzz/FuzzMeasurement.h"
#include "fuzz/FuzzTarget.h"
#include "online/cell/OnlineData.h"
#include "online/config/OnlineQueueCfg.h"
#include "online/queue/OnlineQueue.h"
#include "online/regulator/OnlineRegulator.h"
#include "online/regulator/RegulatorThresholds.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

using k6200::Unit;

// Regulators are made for at most this many sections, so a file of many sections stays quick.
constexpr size_t regulatedSections = 4;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void regulate(const testing_support::TempDir& folder, const k6200::OnlineQueueCfg& config, uint32_t key)
{
    // The queue's own sizes are not under test: a small fixed queue.
    k6200::OnlineQueueCfg queueSizes;
    queueSizes.memoryPackets = 1;
    queueSizes.filePackets = 0;
    queueSizes.optimalPacket = 1024;
    k6200::OnlineQueue queue(queueSizes, platform::widePath(folder / "queue"));

    // A wideband level: a single value, as the regulators mostly watch.
    fuzz::FuzzMeasurement measurement(0);
    measurement.node.externalKey3 = key;
    const k6200::OnlineData data(measurement.buffer.get(), "fuzz");
    const k6200::RegulatorFolders folders { platform::widePath(folder.path()), platform::widePath(folder.path()) };
    const k6200::OnlineRegulator regulator(data, queue, config, folders);
    if (!(regulator.relativeStep() > 0.0)) {
        fail("a regulator starts without a relative step");
    }

    const k6200::RegulatorSettings& settings = config.findSettings(static_cast<int32_t>(key));
    for (const Unit& unit : { Unit(k6200::UnitG), Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli),
             Unit(k6200::UnitMetre, k6200::PrefixMicro), Unit(k6200::UnitVolt, k6200::PrefixMilli) }) {
        k6200::thresholdForUnit(settings.minimumLevel, &unit);
        k6200::thresholdForUnit(settings.absoluteChange, &unit);
    }
}

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 2);
    testing_support::TempDir folder;
    const auto online = folder / "online.cfg";
    const auto regulators = folder / "regulators_fuzz.cfg";
    testing_support::writeBytes(online, { parts[0].begin(), parts[0].end() });
    testing_support::writeBytes(regulators, { parts[1].begin(), parts[1].end() });

    k6200::OnlineQueueCfg config;
    config.load(online);
    config.loadIds(regulators);

    for (const auto& section : config.sections) {
        for (const int32_t id : section.ids) {
            const auto& found = config.findSettings(id);
            if (&found == &config.defaults) {
                fail("an id a section lists finds no section");
            }
        }
    }
    for (size_t i = 0; i < config.sections.size() && i < regulatedSections; ++i) {
        if (!config.sections[i].ids.empty() && config.sections[i].ids.front() > 0) {
            regulate(folder, config, static_cast<uint32_t>(config.sections[i].ids.front()));
        }
    }
    regulate(folder, config, 0x7FFFFFFF);
}

const fuzz::Registration registration("OnlineConfig", run);

} // namespace
