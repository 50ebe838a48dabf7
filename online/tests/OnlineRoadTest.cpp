// The online road without the measuring engine: a script of several measurement types is loaded,
// a cell is made for every active measurement's buffer, results are stored and saved as the data
// processors do, a second process reads the cells, and a collector fetches the queued readings.

#include <cstring>
#include <map>

#include <gtest/gtest.h>

#include "core/buffer/old/DataBufferOld.h"
#include "core/paths/PathTable.h"
#include "core/textfile/UnicodeTextFile.h"
#include "online/cell/OnlineCell.h"
#include "online/config/OnlineQueueCfg.h"
#include "online/interface/OnlineInterface.h"
#include "online/script/OnlineScriptLoader.h"
#include "online/tests/CellBlocks.h"
#include "online/tests/OnlineTestBuffers.h"
#include "online/tests/TestCollector.h"
#include "platform/FsPath.h"
#include "platform/SharedMemoryBlock.h"
#include "testing/ChildProcess.h"
#include "testing/LogCapture.h"
#include "testing/OnlineScriptWriter.h"
#include "testing/SharedNames.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

namespace {

using online_test::int32At;

using testing_support::scriptMeasurement;

TEST(OnlineRoadTest, ScriptCellsQueueAndCollector)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    testing_support::SharedNames names;
    k6200::PathTable::build(platform::widePath(dir / "data"), platform::widePath(dir / "bin" / "orv"));
    std::filesystem::create_directories(dir / "data");
    std::string config = unicodeFileBytes(L"[Queue]\r\nuse queue=2\r\n[Regulator]\r\nall readings=on\r\n");
    testing_support::writeBytes(dir / "data" / "online.cfg", std::vector<unsigned char>(config.begin(), config.end()));

    // One unit whose AC inputs 0 and 1, DC input 0 and speed input are enabled.
    const uint32_t base = static_cast<uint32_t>(getpid() % 100000) * 10;
    k6200::OnlineScript script;
    script.units.resize(1);
    script.units[0].acEnabled = { 1, 1, 0, 0 };
    script.units[0].dcEnabled = { 1, 0, 0, 0 };
    script.units[0].speedEnabled = 1;
    script.measurements = { scriptMeasurement(base + 1, k6200::DataTypeWideband, 0),
        scriptMeasurement(base + 2, k6200::DataTypeSpec, 1), scriptMeasurement(base + 3, k6200::DataTypeTime, 0),
        scriptMeasurement(base + 4, k6200::DataTypeSpeed, 0), scriptMeasurement(base + 5, k6200::DataTypeDc, 0),
        scriptMeasurement(base + 6, k6200::DataTypeWideband, 2) };
    testing_support::writeOnlineScript(dir / "data" / "script.r26", script);

    // What the start-up and the engine's preparation do.
    k6200::OnlineScriptLoader loader;
    ASSERT_TRUE(loader.load());
    k6200::OnlineQueueCfg::instance().load(platform::fsPath(k6200::PathTable::current().onlineConfigPath()));
    ASSERT_TRUE(k6200::OnlineQueueCfg::instance().isQueueUsed());
    k6200::OnlineInterface online(L"", 0);
    std::vector<std::unique_ptr<k6200::DataBuffer>> buffers;
    std::vector<OnlineResultCell*> cells;
    for (auto& measurement : loader.script.measurements) {
        if (measurement.node.content.measurement()->inRoute == 0) {
            continue;
        }
        buffers.push_back(k6200::CreateDataBuffer(&measurement.node));
        const std::string name = k6200::describeForCell(*buffers.back());
        names.rememberCell(name);
        cells.push_back(online.createCell(buffers.back().get()));
        ASSERT_NE(cells.back(), nullptr) << name;
    }
    ASSERT_EQ(cells.size(), 5u) << "the measurement on the disabled input has no cell";

    // Three results per measurement, as the data processors store and publish them.
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < buffers.size(); ++i) {
            k6200::DataBuffer& buffer = *buffers[i];
            const FILETIME time = online_test::at(10.0 * round + static_cast<double>(i));
            if (buffer.isValueKind()) {
                online_test::storeValue(buffer, time, 1.0 + round);
            } else {
                online_test::storeArrays(buffer, time, 256, 1.0 + round);
            }
            cells[i]->save();
        }
    }

    // A second process reads every cell as the monitoring server does.
    std::vector<std::string> cellNames;
    for (const auto& cell : online.cells()) {
        cellNames.push_back(cell->name());
    }
    testing_support::ChildProcess reader([&](testing_support::ChildProcess&) {
        for (size_t i = 0; i < cellNames.size(); ++i) {
            const auto [status, params, head, data] = online_test::readCell(cellNames[i]);
            const FILETIME last = online_test::at(20.0 + static_cast<double>(i));
            bool ok = status.size() == 4 && int32At(status.data()) == 1 && params.size() >= 12
                && int32At(params.data() + 4) == static_cast<int32_t>(buffers[i]->dataType()) && head.size() == 131
                && static_cast<uint32_t>(int32At(head.data())) == base + 1 + i
                && static_cast<uint32_t>(int32At(head.data() + 12)) == last.dwLowDateTime
                && int32At(head.data() + 57) == static_cast<int32_t>(data.size()) && !data.empty();
            if (!ok) {
                return false;
            }
        }
        return true;
    });
    EXPECT_EQ(reader.join(), 0);

    // With "all readings" every reading of every measurement reaches the collector once.
    ASSERT_TRUE(testing_support::waitUntil([&] { return online.serverPort() != 0; }));
    online_test::Collector collector(online.serverPort());
    const auto readings = collector.drainReadings();
    ASSERT_TRUE(readings);
    ASSERT_EQ(readings->size(), 5u);
    for (const auto& [name, count] : *readings) {
        EXPECT_EQ(count, 3) << name;
    }
}

} // namespace
