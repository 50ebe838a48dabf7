// Bytes a client of the monitoring server sends: cut into frames as the server's connections cut
// them, and every request handled as the server handles it, in a server folder of its own. The
// commands that reboot, set the clock, start programs or the engine are left out: their effect
// would reach the machine running the fuzzer. The engine's named objects that the server opens are
// removed after every run, though the server lives on to the next.

#include <sys/socket.h>
#include <unistd.h>

#include "core/stream/LittleEndian.h"
#include "fuzz/FuzzTarget.h"
#include "server/command/CommandHandler.h"
#include "server/core/ServerCore.h"
#include "server/protocol/FrameSocket.h"
#include "server/protocol/ServerCommand.h"
#include "testing/SharedNames.h"
#include "testing/TempDir.h"

namespace {

// Inputs are small; the cap keeps a declared length from waiting for bytes that never come.
constexpr uint32_t payloadCap = 1u << 20;

bool reachesTheMachine(int32_t command)
{
    switch (command) {
    case r2616::SRV_CMD_REBOOT:
    case r2616::SRV_CMD_SHUTDOWN:
    case r2616::SRV_CMD_EXEC:
    case r2616::SRV_CMD_CFG:
    case r2616::SRV_CMD_START_MEAS:
    case r2616::SRV_CMD_STOP_MEAS:
    case r2616::SRV_CMD_SET_TIME:
    case r2616::SRV_CMD_SET_SYSTEM_TIME:
    case r2616::SRV_CMD_RESET_REGULATOR:
        return true;
    default:
        return false;
    }
}

struct Server {
    Server()
        : core(r2616::ServerPaths(folder.path()), r2616::ServerSettings())
    {
        std::filesystem::create_directories(folder / "Data");
        core.status = std::make_unique<r2616::EngineStatus>();
        core.dataServer = std::make_unique<r2616::CR26DataServer>(folder / "Data" / "script.r26");
    }
    testing_support::TempDir folder;
    r2616::ServerCore core;
};

void run(fuzz::Input input)
{
    static Server server;
    testing_support::SharedNames names;
    names.rememberEngine();
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return;
    }
    int size = static_cast<int>(input.size()) + 4096;
    setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    setsockopt(ends[0], SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    const ssize_t written = input.empty() ? 0 : send(ends[1], input.data(), input.size(), MSG_DONTWAIT);
    (void)written;
    shutdown(ends[1], SHUT_WR);

    r2616::R2600Socket socket(ends[0]);
    socket.setFrameDeadline(server.core.settings().frameDeadline);
    r2616::CommandHandler handler(server.core, 1);
    std::vector<uint8_t> payload;
    std::vector<uint8_t> reply;
    while (socket.receiveFrame(payload, payloadCap) == r2616::SQLSOCK_OK && payload.size() >= 4) {
        const auto command = static_cast<int32_t>(k6200::loadU32LE(payload.data()));
        if (!reachesTheMachine(command)) {
            const size_t dataSize = payload.size() - 4;
            handler.handle(command, dataSize > 0 ? payload.data() + 4 : nullptr, dataSize, reply);
        }
    }
    close(ends[1]);
}

const fuzz::Registration registration("ServerRequests", run);

} // namespace
