// The monitoring server over loopback: status requests and measurement-data requests per second,
// with one client and with 32 clients at once, each client on its own connection as the viewer
// keeps it. The engine's blocks and one online cell are published in this process. Pings from 8
// clients are set against the least server of the same framing, which answers without commands
// or log: what the server spends beyond reading and writing frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/Comparison.h"

#include "core/project/TreeNode.h"
#include "core/stream/LittleEndian.h"
#include "core/stream/Stream.h"
#include "monitor/model/ViewerClient.h"
#include "online/cell/OnlineCell.h"
#include "platform/NamedMutex.h"
#include "platform/SharedMemoryBlock.h"
#include "platform/WideText.h"
#include "server/core/ServerCore.h"
#include "server/data/R26Meas.h"
#include "server/log/ServerLog.h"
#include "server/protocol/ServerCommand.h"
#include "testing/TempDir.h"

namespace {

// "script.r26" with one measurement record: version, a header holding the counts, the record.
std::vector<uint8_t> scriptWith(const k6200::TreeNode& node)
{
    // The buffer takes its length from blockSize(), so the node must write no more than it reports
    // there.
    std::vector<uint8_t> nodeBytes(node.blockSize());
    k6200::StreamMem stream;
    stream.attach(nodeBytes.data(), static_cast<uint32_t>(nodeBytes.size()));
    node.write(stream);
    // The node's bytes begin at 20: 4 bytes of version, 12 of header and the 4-byte length in
    // front of the record.
    constexpr size_t recordStart = 4 + 12 + 4;
    std::vector<uint8_t> script(recordStart + nodeBytes.size());
    k6200::storeU32LE(script.data(), 1);
    // The 12 covers offsets 4 to 15, so the header's length counts its own field.
    k6200::storeU32LE(script.data() + 4, 12);
    k6200::storeU32LE(script.data() + 8, 0);
    k6200::storeU32LE(script.data() + 12, 1);
    // This length counts itself too: a node of 100 bytes is stored as 104.
    k6200::storeU32LE(script.data() + 16, static_cast<uint32_t>(4 + nodeBytes.size()));
    std::copy(nodeBytes.begin(), nodeBytes.end(), script.begin() + recordStart);
    return script;
}

// The caller keeps the returned block; Installation holds each one in blocks until its destructor,
// so that the server finds them throughout the run.
std::unique_ptr<platform::SharedMemoryBlock> publish(const std::string& id, const std::vector<uint8_t>& bytes)
{
    auto block = std::make_unique<platform::SharedMemoryBlock>(id);
    block->create(static_cast<int32_t>(bytes.size()));
    block->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    return block;
}

// What the server needs is put in place before it starts: the log, the script on disc, then the
// shared blocks. Teardown runs the other way, with the server going first.
struct Installation {
    Installation()
    {
        r2616::setServerLog(std::make_unique<r2616::LogFile>(false, 0, folder / "R2616_Server"));
        k6200::TreeNode node;
        node.initDefaultMeasurement();
        node.id = 1;
        node.setDefaultName(0);
        // The online cell's two blocks are published under this name, and
        // BM_MeasurementDataRequests sends the same name, so both have to come from the same node.
        name = platform::toUtf8(r2616::measurementName(node));
        std::filesystem::create_directories(folder / "Data");
        const auto script = scriptWith(node);
        FILE* file = std::fopen((folder / "Data" / "script.r26").c_str(), "wb");
        std::fwrite(script.data(), 1, script.size(), file);
        std::fclose(file);

        std::vector<uint8_t> global(8);
        k6200::storeU32LE(global.data(), 8);
        k6200::storeU32LE(global.data() + 4, 4);
        blocks.push_back(publish(r2616::globalBlockId, global));
        for (int card = 0; card < 4; ++card) {
            blocks.push_back(publish(r2616::cardBlockId(card), std::vector<uint8_t>(33, 1)));
        }
        blocks.push_back(publish(r2616::multiplexerBlockId, std::vector<uint8_t>(16, 2)));
        blocks.push_back(publish(r2616::onlineBoardBlockId, std::vector<uint8_t>(3728, 3)));
        blocks.push_back(publish(k6200::OnlineCell::blockId(name, "HEAD"), std::vector<uint8_t>(131, 4)));
        // A 3200-line spectrum of floats.
        blocks.push_back(publish(k6200::OnlineCell::blockId(name, "DATA"), std::vector<uint8_t>(12800, 5)));

        r2616::ServerSettings settings;
        // Port 0 lets the system pick a free port; clients ask core->port() for the one it got.
        settings.port = 0;
        settings.bindAddress = "127.0.0.1";
        core = std::make_unique<r2616::ServerCore>(r2616::ServerPaths(folder.path()), settings);
        // Both are set before startTcp(), as requests can arrive from then on.
        core->status = std::make_unique<r2616::EngineStatus>();
        core->dataServer = std::make_unique<r2616::CR26DataServer>(folder / "Data" / "script.r26");
        core->startTcp();
    }
    ~Installation()
    {
        // The server is destroyed while the blocks, the log and the folder it works with still
        // exist.
        core.reset();
        for (auto& block : blocks) {
            block->reset();
        }
        r2616::setServerLog(nullptr);
    }

    // Declared first, so it exists before the constructor's body uses it and is removed after the
    // other members are gone.
    testing_support::TempDir folder;
    std::string name;
    std::vector<std::unique_ptr<platform::SharedMemoryBlock>> blocks;
    std::unique_ptr<r2616::ServerCore> core;
};

Installation& installation()
{
    static Installation instance;
    return instance;
}

// The same frames, CRC and thread per connection as the server; every request answered with the
// status 0 alone.
class ReferenceServer {
public:
    ReferenceServer()
    {
        listener_.listen("127.0.0.1", 0);
        // Started in the body and not in an initializer, because the thread uses mutex_ and
        // connections_, which are declared after acceptor_.
        acceptor_ = std::thread([this] {
            for (int fd; (fd = listener_.accept()) >= 0;) {
                std::lock_guard lock(mutex_);
                auto& connection = connections_.emplace_back();
                connection.socket = std::make_unique<r2616::R2600Socket>(fd);
                // The thread gets a plain pointer to the socket, so the entry has to outlive it.
                // Entries therefore stay in the list, even after their client has left, until the
                // destructor has joined their threads.
                connection.thread = std::thread([socket = connection.socket.get()] { serve(*socket); });
            }
        });
    }
    ~ReferenceServer()
    {
        // The order matters: the shutdown has to end accept(), and once the acceptor is joined
        // nothing adds connections, so the loop below needs no lock. Each socket is then shut down
        // to get its thread out of receiveFrame() before the join.
        listener_.shutdown();
        acceptor_.join();
        for (auto& connection : connections_) {
            connection.socket->shutdown();
            connection.thread.join();
        }
    }
    uint16_t port() const { return listener_.localPort(); }

private:
    struct Connection {
        std::unique_ptr<r2616::R2600Socket> socket;
        std::thread thread;
    };

    // Serves one connection until a receive or send fails or a frame of fewer than 4 bytes
    // arrives.
    static void serve(r2616::R2600Socket& socket)
    {
        const uint8_t ok[4] = {};
        std::vector<uint8_t> request;
        while (socket.receiveFrame(request) == r2616::SQLSOCK_OK && request.size() >= 4
            && socket.sendFrame(ok, sizeof ok) == r2616::SQLSOCK_OK) {
        }
    }

    r2616::R2600SocketServer listener_;
    std::thread acceptor_;
    std::mutex mutex_;
    std::list<Connection> connections_;
};

ReferenceServer& referenceServer()
{
    static ReferenceServer instance;
    return instance;
}

// Each benchmark thread runs this with a client of its own. The default port is evaluated at each
// call that omits it, which leads to the installation's server.
void requests(benchmark::State& state, int32_t command, const std::vector<uint8_t>& data,
    uint16_t port = installation().core->port())
{
    monitor::CR2600_Client client("127.0.0.1", port);
    int32_t status = 0;
    std::vector<uint8_t> reply;
    for (auto _ : state) {
        // Both the transport and the status in the reply must be good, so a refused request ends
        // the run with an error instead of counting as a fast one.
        if (client.transact(command, data.data(), data.size(), status, reply) != r2616::SQLSOCK_OK
            || status != r2616::SRV_OK) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(reply.data());
    }
    // The library adds this up over the threads: 8 clients with 1000 iterations each give 8000
    // items.
    state.SetItemsProcessed(state.iterations());
}

void BM_StatusRequests(benchmark::State& state) { requests(state, r2616::SRV_CMD_STATUS, {}); }

void BM_MeasurementDataRequests(benchmark::State& state)
{
    // The request carries a field of fixed size; zeros fill what the name leaves over, and the
    // name must fit.
    std::vector<uint8_t> name(r2616::measNameBytes);
    std::copy(installation().name.begin(), installation().name.end(), name.begin());
    requests(state, r2616::SRV_CMD_GET_MEAS_DATA, name);
}

void BM_PingServer(benchmark::State& state) { requests(state, r2616::SRV_CMD_PING, {}); }

void BM_PingReferenceServer(benchmark::State& state)
{
    // The command is the same as in BM_PingServer, so client and framing cost the same on both
    // sides.
    requests(state, r2616::SRV_CMD_PING, {}, referenceServer().port());
}

// Once before the threads start, so no client waits for a server being set up.
const bool installed = (installation(), referenceServer(), true);

// Wall-clock time, since a client spends much of a request waiting for the reply, which its
// processor time would leave out.
BENCHMARK(BM_StatusRequests)->Threads(1)->Threads(32)->UseRealTime();
BENCHMARK(BM_MeasurementDataRequests)->Threads(1)->Threads(32)->UseRealTime();
BENCHMARK(BM_PingServer)->Apply([](auto* b) { bench::repeated(b->Threads(8)->UseRealTime()->MinTime(1.0), 5); });
BENCHMARK(BM_PingReferenceServer)->Apply([](auto* b) {
    bench::repeated(b->Threads(8)->UseRealTime()->MinTime(1.0), 5);
});

} // namespace

// Both servers are already up here, through the initialisation of installed.
int main(int argc, char** argv)
{
    // The names must match the registered functions. As a ratio of times, 1.0 / 0.9 is about 1.11,
    // where the server answers 90 pings while the reference answers 100.
    return bench::runComparisons(argc, argv,
        "pings of 8 clients over loopback, the server vs a server of the same framing without commands or log "
        "(ReferenceServer in bench/server_bench.cpp)",
        "both baseline x86-64",
        { { "ping, 8 clients: server / reference server", "BM_PingServer", "BM_PingReferenceServer", 1.0 / 0.9,
            true } });
}
