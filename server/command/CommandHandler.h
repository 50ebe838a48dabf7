#pragma once

// The commands of the server's protocol: one request's command code and data in, its status and
// reply data out, with the log lines of the connection it came on. Request data come from the
// network: every field is read within its bounds, and files, programs and paths are taken only
// inside the server's folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace r2616 {

class ServerCore;

class CommandHandler {
public:
    CommandHandler(ServerCore& core, int32_t connection);

    // The reply status; data may be null when size is 0.
    int32_t handle(int32_t command, const uint8_t* data, size_t size, std::vector<uint8_t>& reply);

    // Commands that change files, programs, the engine, the clock or the power: answered only to
    // loopback and allowed peers.
    static bool changesTheInstallation(int32_t command);

private:
    int32_t dispatch(int32_t command, const uint8_t* data, size_t size);
    int32_t sendFile(const uint8_t* data, size_t size);
    int32_t receiveFile(const uint8_t* data, size_t size);
    int32_t exec(const uint8_t* data, size_t size);
    int32_t serialNumber();
    int32_t setTime(const uint8_t* data, size_t size, bool local);
    int32_t measList();
    int32_t measData(const uint8_t* data, size_t size);
    int32_t resetRegulator();
    int32_t deleteFile(const uint8_t* data, size_t size);
    int32_t fileExist(const uint8_t* data, size_t size);
    std::optional<std::filesystem::path> pathInFolder(const std::string& requested);

    ServerCore& core_;
    const int32_t n_;
    std::vector<uint8_t> reply_;
};

} // namespace r2616
