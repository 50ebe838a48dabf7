// The monitoring server's replies as the viewer takes them: a status reply, decoded for the
// window, then the measurement list, and a result given to each listed measurement ("status",
// "list", "result" as parts of the input). Each reply is the payload of a well-formed frame,
// status word first; the frame layer itself is the server requests' target.
//
// The view always has a first row; a result's values must fill its data exactly.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include "fuzz/FuzzTarget.h"
#include "monitor/model/StatusView.h"
#include "monitor/model/ViewerClient.h"
#include "server/protocol/FrameSocket.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A server that takes one connection at a time; the connection waits in the listen queue, so no
// thread is needed to accept it.
struct Listener {
    Listener() { socket.listen("127.0.0.1", 0); }
    r2616::R2600SocketServer socket;
};

void appendFrame(std::vector<uint8_t>& stream, fuzz::Input payload)
{
    const size_t at = stream.size();
    stream.resize(at + r2616::frameHeaderBytes);
    r2616::encodeFrameHeader(stream.data() + at, payload.data(), static_cast<uint32_t>(payload.size()));
    stream.insert(stream.end(), payload.begin(), payload.end());
}

void checkView(const monitor::StatusView& view)
{
    if (view.boards.empty()) {
        fail("a status view has no first row");
    }
}

void readResult(monitor::CR26ClientMeas& meas, fuzz::Input result)
{
    if (!meas.setRecord(result.data(), result.size())) {
        return;
    }
    const auto size = static_cast<int64_t>(meas.data().size());
    double scalar = 0.0;
    meas.getScalar(scalar);
    const uint8_t* values = nullptr;
    int32_t count = 0;
    if (meas.getFlaggedValues(values, count) && int64_t { count } * 9 != size) {
        fail("flagged values do not fill the result's data");
    }
    int32_t kind = 0;
    if (meas.getValueArray(values, count, kind) && int64_t { count } * (kind == 0 ? 8 : 4) != size) {
        fail("a value array does not fill the result's data");
    }
}

void run(fuzz::Input input)
{
    static Listener listener;
    const auto parts = fuzz::splitParts(input, 3);
    std::vector<uint8_t> stream;
    appendFrame(stream, parts[0]);
    appendFrame(stream, parts[1]);

    monitor::CR2600_Client client("127.0.0.1", listener.socket.localPort(), std::chrono::milliseconds(2000));
    if (!client.connect()) {
        return;
    }
    r2616::R2600Socket server(listener.socket.accept());
    if (!server.isOpen()) {
        return;
    }
    int size = static_cast<int>(stream.size()) + 4096;
    setsockopt(server.fd(), SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    (void)send(server.fd(), stream.data(), stream.size(), MSG_DONTWAIT);
    shutdown(server.fd(), SHUT_WR);

    std::vector<uint8_t> reply;
    client.getStatus(reply);
    checkView(monitor::decodeStatus(reply));
    if (!client.isConnected()) {
        return;
    }
    monitor::CR2600_Client::MeasMap measurements;
    client.getMeasList(measurements);
    for (const auto& [name, meas] : measurements) {
        readResult(*meas, parts[2]);
    }
}

const fuzz::Registration registration("ViewerReplies", run);

} // namespace
