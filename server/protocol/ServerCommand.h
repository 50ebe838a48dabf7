#pragma once

// Command codes of the requests and statuses of the replies of the monitoring server's protocol,
// and the fixed sizes of its request records.

#include <cstddef>
#include <cstdint>

namespace r2616 {

enum ServerCommand : int32_t {
    SRV_CMD_PING = 0,
    SRV_CMD_REBOOT = 1,
    SRV_CMD_SHUTDOWN = 2,
    SRV_CMD_SEND_FILE = 3,
    SRV_CMD_RECV_FILE = 4,
    SRV_CMD_EXEC = 5,
    SRV_CMD_CFG = 6,
    SRV_CMD_STATUS = 7,
    SRV_CMD_GET_SN = 8,
    SRV_CMD_START_MEAS = 9,
    SRV_CMD_STOP_MEAS = 10,
    SRV_CMD_SET_TIME = 11,
    SRV_CMD_GET_TIME = 12,
    SRV_CMD_TS_CONFIRM = 13,
    SRV_CMD_SET_SYSTEM_TIME = 14,
    SRV_CMD_GET_SYSTEM_TIME = 15,
    SRV_CMD_GET_VER = 16,
    SRV_CMD_GET_MEAS_LIST = 17,
    SRV_CMD_GET_MEAS_DATA = 19,
    SRV_CMD_RESET_REGULATOR = 24,
    SRV_CMD_DELETE_FILE = 25,
    SRV_CMD_FILE_EXIST = 26,
};

enum ServerStatus : int32_t {
    SRV_OK = 0,
    SRV_ERR_UNKNOWN_CMD = 1,
    SRV_ERR_FAILED = 2,
    SRV_ERR_CREATE_FILE = 3,
    SRV_ERR_OPEN_FILE = 4,
    SRV_ERR_EXEC_TIMEOUT = 5,
    SRV_ERR_NOT_RUNNING = 6,
    SRV_ERR_SET_TIME = 7,
};

inline constexpr uint16_t serverPort = 26160;
inline constexpr int32_t serverVersion = 2;

// char path[1024] before the file bytes of a send, alone in a receive request.
inline constexpr size_t requestPathBytes = 1024;
// char file[1024], char parameters[100], int32 wait in milliseconds.
inline constexpr size_t execRequestBytes = 1128;
inline constexpr size_t execParameterBytes = 100;
inline constexpr size_t systemTimeBytes = 16;
inline constexpr size_t measNameBytes = 128;
inline constexpr size_t serialNumberBytes = 64;

} // namespace r2616
