// An online run through the measuring engine on the emulated unit: the interface is the engine's
// cell provider, the data processors publish their results into the cells, a second process reads
// them, and the regulators queue the readings that a collector fetches. The engine goes first at
// the end, as its processors hold the interface's cells.

#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "core/textfile/UnicodeTextFile.h"
#include "device/engine/MeasEngine.h"
#include "device/usb/UsbUnitTable.h"
#include "online/cell/OnlineCell.h"
#include "online/config/OnlineQueueCfg.h"
#include "online/interface/OnlineInterface.h"
#include "online/script/OnlineScriptLoader.h"
#include "online/tests/CellBlocks.h"
#include "online/tests/TestCollector.h"
#include "platform/FsPath.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "testing/ChildProcess.h"
#include "testing/EmulatedUnit.h"
#include "testing/LogCapture.h"
#include "testing/OnlineScriptWriter.h"
#include "testing/SharedNames.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

namespace {

using online_test::int32At;

// In mm/s, the unit the test's tones are given in.
OnlineScriptMeasurement velocityMeasurement(uint32_t id, k6200::DataType type, uint8_t channel)
{
    OnlineScriptMeasurement r = testing_support::scriptMeasurement(id, type, channel);
    const k6200::Unit velocity(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    r.node.content.measurement()->params.setUnit(&velocity);
    return r;
}

TEST(OnlineEngineRunTest, TheEnginesResultsReachTheCellsAndTheCollector)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    testing_support::SharedNames names;
    // These settings are shared by the whole process, so values left by an earlier test are
    // replaced first.
    GlobalSettings::live() = GlobalSettings::factory();
    // The script loader is given no path and the configuration path is read from this table, so it
    // must point at the temporary directory before either is loaded.
    k6200::PathTable::build(platform::widePath(dir / "data"), platform::widePath(dir / "bin" / "orv"));
    std::filesystem::create_directories(dir / "data");
    std::string config = unicodeFileBytes(L"[Queue]\r\nuse queue=2\r\n[Regulator]\r\nall readings=on\r\n");
    testing_support::writeBytes(dir / "data" / "online.cfg", std::vector<unsigned char>(config.begin(), config.end()));

    // One unit with AC inputs 0 and 1 enabled; the measurement on input 2 stays inactive.
    const uint32_t base = static_cast<uint32_t>(getpid() % 100000) * 10;
    k6200::OnlineScript script;
    script.units.resize(1);
    script.units[0].acEnabled = { 1, 1, 0, 0 };
    script.measurements = { velocityMeasurement(base + 1, k6200::DataTypeWideband, 0),
        velocityMeasurement(base + 2, k6200::DataTypeSpec, 1), velocityMeasurement(base + 3, k6200::DataTypeTime, 0),
        velocityMeasurement(base + 4, k6200::DataTypeWideband, 2) };
    testing_support::writeOnlineScript(dir / "data" / "script.r26", script);
    k6200::OnlineScriptLoader loader;
    ASSERT_TRUE(loader.load());

    k6200::InstrumentState& instrument = k6200::InstrumentState::instance();
    k6200::SensorAC velocity;
    velocity.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    velocity.sensitivity = 100.0f;
    // All four channels get the sensor, including those the script leaves disabled, so a missing
    // sensor cannot be why input 2 yields nothing.
    for (int32_t channel = 0; channel < 4; ++channel) {
        instrument.setAcSensor(channel, velocity);
    }
    instrument.useHardwareUnits();
    testing_support::EmulatedUnitDriver driver;
    driver.add("EMU0001");
    // Unit 0 is tied to the emulated device by its serial, which must match the one added to the
    // driver.
    UsbUnitTable table;
    table.set(0, "EMU0001");

    // What the owner of a run does when the configuration asks for the queue.
    k6200::OnlineQueueCfg::instance().load(platform::fsPath(k6200::PathTable::current().onlineConfigPath()));
    ASSERT_TRUE(k6200::OnlineQueueCfg::instance().isQueueUsed());
    // Created before the engine, which keeps a plain pointer to it; should an assertion leave the
    // test early, reverse destruction still ends the engine first.
    auto online = std::make_unique<k6200::OnlineInterface>(L"", 0);
    auto engine = std::make_unique<MeasEngine>(online.get(), driver, table);
    engine->filterEnvironment() = filter_test::committedEnvironment();
    std::vector<std::wstring> errors;
    ASSERT_TRUE(engine->open(RunInputs::current(), errors));
    engine->setUnitsStopMode(0);
    std::vector<std::unique_ptr<k6200::DataBuffer>> buffers;
    std::vector<std::wstring> warnings;
    // Taken by reference because each buffer is made from the address of the node inside the
    // loader's script. A copy would be gone after the pass, and the list must not be resized while
    // the buffers live.
    for (auto& m : loader.script.measurements) {
        // Loading leaves 0 here for a measurement whose input is disabled. That drops the fourth
        // one, on input 2, and leaves three buffers.
        if (m.node.content.measurement()->inRoute == 0) {
            continue;
        }
        buffers.push_back(k6200::CreateDataBuffer(&m.node));
        int32_t status = -1;
        ASSERT_TRUE(engine->addBuffer(buffers.back().get(), status, errors, warnings)) << status;
    }
    ASSERT_EQ(buffers.size(), 3u);
    ASSERT_TRUE(engine->prepare(errors));
    // Copies of the names, as they are needed again after the interface and its cells have been
    // destroyed.
    std::vector<std::string> cellNames;
    for (const auto& cell : online->cells()) {
        cellNames.push_back(cell->name());
        names.rememberCell(cell->name());
    }
    ASSERT_EQ(cellNames.size(), 3u) << "one cell per measured buffer";
    ASSERT_TRUE(engine->start());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !engine->isRunning(); })) << "one result each ends the run";
    EXPECT_EQ(instrument.unit(0)->status.errorCode(), 0);

    // A second process reads every cell as the monitoring server does.
    testing_support::ChildProcess reader([&](testing_support::ChildProcess&) {
        // Pairs cell i with buffer i, which relies on the interface listing its cells in the order
        // the buffers were added.
        for (size_t i = 0; i < cellNames.size(); ++i) {
            const auto [status, params, head, data] = online_test::readCell(cellNames[i]);
            // Sizes are tested before the bytes they cover, since a block that cannot be opened
            // arrives as an empty vector. The head is 131 bytes, with the measurement id at offset
            // 0 and the length of the data block at offset 57; params holds the data type at
            // offset 4.
            const bool ok = status.size() == 4 && int32At(status.data()) == 1 && params.size() >= 12
                && int32At(params.data() + 4) == static_cast<int32_t>(buffers[i]->dataType()) && head.size() == 131
                && static_cast<uint32_t>(int32At(head.data())) == buffers[i]->getNode()->id
                && int32At(head.data() + 57) == static_cast<int32_t>(data.size()) && !data.empty();
            if (!ok) {
                return false;
            }
        }
        return true;
    });
    EXPECT_EQ(reader.join(), 0);

    // The port reads 0 until the server is listening, so connecting sooner would have no target.
    ASSERT_TRUE(testing_support::waitUntil([&] { return online->serverPort() != 0; }));
    {
        // Scoped so that the collector has disconnected before the engine and the interface are
        // taken down.
        online_test::Collector collector(online->serverPort());
        const auto readings = collector.drainReadings();
        ASSERT_TRUE(readings);
        // Comparing the whole map also rejects a surplus cell name or a reading delivered twice,
        // not just a missing one.
        EXPECT_EQ(*readings, (std::map<std::string, int> { { cellNames[0], 1 }, { cellNames[1], 1 }, { cellNames[2], 1 } }));
    }

    engine.reset();
    online.reset();
    for (const std::string& name : cellNames) {
        // The reader found four bytes in this block during the run, so an empty result now means
        // it can no longer be opened or holds nothing.
        EXPECT_TRUE(online_test::usedBytes(k6200::OnlineCell::blockId(name, "STATUS")).empty())
            << name << ": the interface withdraws its cells";
    }
}

} // namespace
