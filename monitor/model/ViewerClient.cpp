/*
 * Exchanges framed requests and replies with the server over one TCP socket, and reads typed
 * values out of the result bytes of a measurement. The status, reboot and list requests all go
 * through transact, which connects when needed, sends one frame and splits the answering frame
 * into a status and the remaining data. socket_ is the whole connection state: set when a
 * connection is ready for use, reset after a failed exchange.
 */
#include "monitor/model/ViewerClient.h"

#include <algorithm>

#include <netdb.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/stream/LittleEndian.h"
#include "server/protocol/ServerCommand.h"

namespace monitor {

int32_t CR26ClientMeas::headerCount() const { return static_cast<int32_t>(k6200::loadU32LE(head().data() + 53)); }

bool CR26ClientMeas::getScalar(double& value) const
{
    if (data().size() != 8) {
        return false;
    }
    value = k6200::loadDoubleLE(data().data());
    return true;
}

bool CR26ClientMeas::getFlaggedValues(const uint8_t*& values, int32_t& count) const
{
    const int64_t n = headerCount();
    // The 64-bit product cannot overflow for any header count. Empty data are refused apart, since
    // a count of 0 would match them; a count of 3 needs 27 bytes.
    if (data().empty() || static_cast<int64_t>(data().size()) != 9 * n) {
        return false;
    }
    values = data().data();
    count = static_cast<int32_t>(n);
    return true;
}

bool CR26ClientMeas::getValueArray(const uint8_t*& values, int32_t& count, int32_t& kind) const
{
    if (data().empty()) {
        return false;
    }
    const int64_t n = headerCount();
    values = data().data();
    count = static_cast<int32_t>(n);
    const auto size = static_cast<int64_t>(data().size());
    // The size alone tells the kind: with a count of 3, 24 bytes are doubles and 12 bytes are
    // floats.
    if (size == 8 * n) {
        kind = 0;
        return true;
    }
    if (size == 4 * n) {
        kind = 1;
        return true;
    }
    return false;
}

CR2600_Client::CR2600_Client(const std::string& host, uint16_t port, std::chrono::milliseconds timeout)
    : host_(host)
    , port_(port)
    , timeout_(timeout)
{
}

CR2600_Client::~CR2600_Client() = default;

bool CR2600_Client::connect()
{
    // transact calls this before every request, so an open connection is simply kept.
    if (socket_) {
        return true;
    }
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    // "localhost", the viewer's default server, is the loopback address itself: a minimal system
    // has no hosts file, and a name server need not know the name.
    const bool loopback = strcasecmp(host_.c_str(), "localhost") == 0;
    if (loopback) {
        hints.ai_flags = AI_NUMERICHOST;
    }
    addrinfo* found = nullptr;
    if (getaddrinfo(loopback ? "127.0.0.1" : host_.c_str(), std::to_string(port_).c_str(), &hints, &found) != 0
        || found == nullptr) {
        return false;
    }
    auto socket = std::make_unique<r2616::R2600Socket>(
        ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol));
    const bool connected = socket->isOpen() && ::connect(socket->fd(), found->ai_addr, found->ai_addrlen) == 0;
    // connect has read the address by now, so the list is freed here once for both outcomes.
    freeaddrinfo(found);
    if (!connected || !socket->setTimeouts(timeout_)) {
        return false;
    }
    // Stored only after the connection and its time-outs are in place, so isConnected does not
    // report a half-made one.
    socket_ = std::move(socket);
    return true;
}

bool CR2600_Client::disconnect()
{
    const bool had = socket_ != nullptr;
    socket_.reset();
    return had;
}

int32_t CR2600_Client::transact(
    int32_t command, const uint8_t* data, size_t length, int32_t& status, std::vector<uint8_t>& reply)
{
    // Set before the first step that can fail, so a failed call does not leave the results of an
    // earlier one.
    status = r2616::SRV_ERR_FAILED;
    reply.clear();
    if (!connect()) {
        return r2616::SQLSOCK_ERR_NOT_CONNECTED;
    }
    std::vector<uint8_t> request(4 + length);
    k6200::storeU32LE(request.data(), static_cast<uint32_t>(command));
    if (length > 0) {
        std::copy(data, data + length, request.begin() + 4);
    }
    int32_t result = socket_->sendFrame(request.data(), request.size());
    std::vector<uint8_t> payload;
    if (result == r2616::SQLSOCK_OK) {
        result = socket_->receiveFrame(payload);
    }
    if (result != r2616::SQLSOCK_OK) {
        // A reply that comes late would be taken for the answer to the next request if this
        // connection were kept.
        disconnect();
        return result;
    }
    if (payload.size() < 4) {
        disconnect();
        return r2616::SQLSOCK_ERR_SHORT_REPLY;
    }
    status = static_cast<int32_t>(k6200::loadU32LE(payload.data()));
    // Only the status is taken off: a payload of 0 0 0 0 9 9 gives status 0 and two bytes of data.
    reply.assign(payload.begin() + 4, payload.end());
    return r2616::SQLSOCK_OK;
}

bool CR2600_Client::getStatus(std::vector<uint8_t>& reply)
{
    int32_t status = 0;
    return transact(r2616::SRV_CMD_STATUS, nullptr, 0, status, reply) == r2616::SQLSOCK_OK && status == r2616::SRV_OK;
}

bool CR2600_Client::reboot()
{
    int32_t status = 0;
    std::vector<uint8_t> reply;
    // False also when the connection ends before the reply, even if the command had reached the
    // server.
    return transact(r2616::SRV_CMD_REBOOT, nullptr, 0, status, reply) == r2616::SQLSOCK_OK && status == r2616::SRV_OK;
}

bool CR2600_Client::getMeasList(MeasMap& map)
{
    int32_t status = 0;
    std::vector<uint8_t> reply;
    if (transact(r2616::SRV_CMD_GET_MEAS_LIST, nullptr, 0, status, reply) != r2616::SQLSOCK_OK || reply.size() < 4) {
        return false;
    }
    const uint32_t count = k6200::loadU32LE(reply.data());
    size_t at = 4;
    for (uint32_t item = 0; item < count; ++item) {
        // The position never passes the end, so the subtraction cannot wrap, whereas adding a huge
        // length to the position could. Items read before a failure stay in the map.
        if (reply.size() - at < 4) {
            return false;
        }
        const uint32_t length = k6200::loadU32LE(reply.data() + at);
        at += 4;
        if (reply.size() - at < length) {
            return false;
        }
        // A record of another size ends the list without an error, and the items before it count.
        if (length != r2616::nodeRecordBytes) {
            break;
        }
        r2616::NodeRecord record;
        std::copy_n(reply.begin() + static_cast<std::ptrdiff_t>(at), record.size(), record.begin());
        at += length;
        auto meas = std::make_unique<CR26ClientMeas>(record);
        const std::wstring name = meas->name();
        // The pointer stays good when ownership moves below, as the object itself does not move.
        // For a repeated name the later one wins in the map, while the earlier object stays owned.
        map[name] = meas.get();
        measurements_.push_back(std::move(meas));
    }
    return true;
}

} // namespace monitor
