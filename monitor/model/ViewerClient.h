#pragma once

// The viewer's side of the monitoring server's protocol: one connection to one server, opened on
// the first request and dropped after any failed one, so the next request connects anew. Send and
// receive wait at most the client's time-out, so a silent server cannot hold the viewer; a reply
// longer than the frame cap is refused. One request at a time: callers serialise their calls.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/data/R26Meas.h"
#include "server/protocol/FrameSocket.h"

namespace monitor {

// A measurement of the server's list, with the values of a result given to it by setRecord.
class CR26ClientMeas : public r2616::IR26Meas {
public:
    using IR26Meas::IR26Meas;

    // The data as one double: true exactly when the data are 8 bytes.
    bool getScalar(double& value) const;
    // n values of 9 bytes (n the int32 at offset 53 of the result header).
    bool getFlaggedValues(const uint8_t*& data, int32_t& count) const;
    // n doubles (kind 0) or n floats (kind 1).
    bool getValueArray(const uint8_t*& data, int32_t& count, int32_t& kind) const;

private:
    int32_t headerCount() const;
};

class CR2600_Client {
public:
    using MeasMap = std::map<std::wstring, CR26ClientMeas*>;
    static constexpr std::chrono::milliseconds defaultTimeout { 5000 };

    CR2600_Client(const std::string& host, uint16_t port, std::chrono::milliseconds timeout = defaultTimeout);
    ~CR2600_Client();
    CR2600_Client(const CR2600_Client&) = delete;
    CR2600_Client& operator=(const CR2600_Client&) = delete;

    bool connect();
    bool disconnect();
    bool isConnected() const { return socket_ != nullptr; }

    // One request and its reply: a SqlSockErr code; status and reply data are valid on SQLSOCK_OK.
    int32_t transact(int32_t command, const uint8_t* data, size_t length, int32_t& status, std::vector<uint8_t>& reply);
    // The engine status reply; true exactly when the server answered with status 0.
    bool getStatus(std::vector<uint8_t>& reply);
    bool reboot();
    // The server's measurement list into map. The client owns the objects; those of earlier lists
    // stay valid as long as the client lives.
    bool getMeasList(MeasMap& map);

private:
    std::string host_;
    uint16_t port_;
    std::chrono::milliseconds timeout_;
    std::unique_ptr<r2616::R2600Socket> socket_;
    std::vector<std::unique_ptr<CR26ClientMeas>> measurements_;
};

} // namespace monitor
