/*
 * Exercises OnlineInterface with real folders, sockets and its server thread. The fixture builds
 * the path table on a temporary directory and captures the log, so the tests can check files and
 * messages as well as return values. PortHolder occupies a port to force the server's retry path.
 * The server comes up on its own thread, so the tests poll for its arrival.
 */
#include "online/interface/OnlineInterface.h"

#include <filesystem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/paths/PathTable.h"
#include "core/textfile/UnicodeTextFile.h"
#include "online/cell/OnlineCell.h"
#include "online/config/OnlineQueueCfg.h"
#include "online/tests/OnlineTestBuffers.h"
#include "platform/FsPath.h"
#include "testing/LogCapture.h"
#include "testing/SharedNames.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

namespace {

using k6200::OnlineInterface;

// A listening socket on a free loopback port, standing for another program that holds it.
class PortHolder {
public:
    PortHolder()
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // sin_port stays zero, so the system picks a free port; getsockname below tells which one.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(socket_, 1);
        socklen_t length = sizeof address;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~PortHolder() { release(); }
    void release()
    {
        // The descriptor is reset after closing, so the destructor does not close it again after
        // an explicit release.
        if (socket_ >= 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }
    uint16_t port() const { return port_; }

private:
    int socket_ = -1;
    uint16_t port_ = 0;
};

class OnlineInterfaceTest : public testing::Test {
protected:
    // The path table has to exist before a test builds an OnlineInterface, whose constructor takes
    // its folders from it.
    void SetUp() override
    {
        k6200::PathTable::build(platform::widePath(dir_ / "data"), platform::widePath(dir_ / "bin" / "orv"));
        std::filesystem::create_directories(dir_ / "data");
    }

    // Node numbers of this process, so the cells of tests running side by side never share a name.
    uint32_t nodeId(uint32_t n) const { return static_cast<uint32_t>(getpid() % 100000) * 10 + n; }
    // With process id 12345 and n = 1 the node id is 123451; n has to stay below 10, or it would
    // run into the ids of the next process number.
    online_test::Measurement measurement(uint32_t n, k6200::DataType type)
    {
        auto m = online_test::makeMeasurement(nodeId(n), type);
        if (!m.buffer) {
            return m;
        }
        std::string name = k6200::describeForCell(*m.buffer);
        // createCell may publish the plain name or the one with the id suffix, so both are
        // remembered.
        for (const std::string& each : { name, name + "#" + std::to_string(nodeId(n)) }) {
            names_.rememberCell(each);
        }
        return m;
    }

    testing_support::TempDir dir_;
    testing_support::LogCapture log_;
    testing_support::SharedNames names_;
};

TEST_F(OnlineInterfaceTest, PreparesItsFoldersQueueAndServer)
{
    const k6200::PathTable& paths = k6200::PathTable::current();
    std::filesystem::create_directories(platform::fsPath(paths.regulatorLogFolder()));
    testing_support::writeBytes(platform::fsPath(paths.regulatorLogFolder()) / "old.txt", { 1 });
    std::string regulators = unicodeFileBytes(L"[7]\r\nlog=4\r\n");
    testing_support::writeBytes(dir_ / "data" / "regulators_Pumps.cfg",
        std::vector<unsigned char>(regulators.begin(), regulators.end()));
    {
        // The project name selects regulators_Pumps.cfg, whose section 7 holds the log value
        // checked below.
        OnlineInterface online(L"Pumps", 0);
        EXPECT_TRUE(std::filesystem::is_directory(platform::fsPath(paths.regulatorFolder())));
        EXPECT_TRUE(testing_support::entryNames(platform::fsPath(paths.regulatorLogFolder())).empty());
        EXPECT_EQ(k6200::OnlineQueueCfg::instance().findSettings(7).log, 4);
        EXPECT_TRUE(std::filesystem::is_directory(dir_ / "data" / "queue"));
        EXPECT_TRUE(testing_support::waitUntil([&] { return online.serverPort() != 0; }));
        EXPECT_TRUE(log_.contains("OnlineInterface: OnlineServer created"));
    }
    // Checked after the scope closes, because it is the destruction of the interface that removes
    // the queue folder.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "queue"));
    EXPECT_TRUE(log_.contains("OnlineServer destroyed"));
}

TEST_F(OnlineInterfaceTest, CellsForEveryBufferThatCanHaveOne)
{
    OnlineInterface online(L"", 0);
    auto overall = measurement(1, k6200::DataTypeWideband);
    // Built from the same node number and type as overall, so that the second cell needs the
    // suffix.
    auto twin = measurement(1, k6200::DataTypeWideband);
    auto cross = measurement(2, k6200::DataTypeCrossSpec);

    EXPECT_EQ(online.createCell(nullptr), nullptr);
    EXPECT_TRUE(log_.contains("OnlineInterface: error data"));
    ASSERT_NE(online.createCell(overall.buffer.get()), nullptr);
    // The same description name once more: published under a name of its own.
    ASSERT_NE(online.createCell(twin.buffer.get()), nullptr);
    ASSERT_EQ(online.cells().size(), 2u);
    EXPECT_EQ(online.cells()[1]->name(), online.cells()[0]->name() + "#" + std::to_string(nodeId(1)));
    EXPECT_TRUE(log_.contains("already used, published as"));

    // The measurement may come without a buffer. With one, making the cell is expected to throw,
    // which createCell logs and turns into null.
    if (cross.buffer) {
        EXPECT_EQ(online.createCell(cross.buffer.get()), nullptr);
        EXPECT_TRUE(log_.contains("error: OnlineData: unknown data buffer"));
    }
    for (const auto& cell : online.cells()) {
        EXPECT_NE(cell->regulator(), nullptr) << "every cell regulates into the queue";
    }
}

TEST_F(OnlineInterfaceTest, BusyPortDelaysOnlyTheServer)
{
    PortHolder holder;
    OnlineInterface online(L"", holder.port());
    auto overall = measurement(3, k6200::DataTypeWideband);
    EXPECT_NE(online.createCell(overall.buffer.get()), nullptr) << "cells work without the server";
    // Waits for a failed bind first, so the zero port below follows a real attempt and not a
    // thread that has yet to start.
    EXPECT_TRUE(testing_support::waitUntil([&] { return log_.contains("OnlineServer::bind failed with error"); }));
    EXPECT_EQ(online.serverPort(), 0);
    holder.release();
    // The next attempt comes serverRetry, 5000 ms, after the failed one, so this wait can take
    // seconds.
    EXPECT_TRUE(testing_support::waitUntil([&] { return online.serverPort() != 0; }));
}

} // namespace
