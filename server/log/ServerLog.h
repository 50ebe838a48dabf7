#pragma once

// The monitoring server's log: the file "<base>.log", each line
// "{level} MM/DD H:MM:SS:mmm  text" with CR LF. When the file passes its size limit it becomes
// "<base>_old.log" (replacing an earlier one) and a new file starts. Any thread may write; each
// line is written whole.

#include "core/util/Printf.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace r2616 {

class LogFile {
public:
    static constexpr int64_t defaultSizeLimit = 209'715'200;
    // Lines are cut to this many characters.
    static constexpr size_t lineCapacity = 511;

    // An empty base opens no file; lines then go only to the echo.
    LogFile(bool truncate, int32_t threshold, const std::filesystem::path& base, int64_t sizeLimit = defaultSizeLimit);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void write(int32_t level, std::string_view text);
    // Also copies each text to standard error (the console and the service journal).
    void setEcho(bool echo) { echo_ = echo; }
    std::filesystem::path file() const;

    // The line as written, without its line end.
    static std::string formatLine(int32_t level, const std::tm& local, int milliseconds, std::string_view text);

private:
    void openFile();

    std::recursive_mutex mutex_;
    int32_t threshold_;
    bool truncate_;
    std::filesystem::path base_;
    int64_t sizeLimit_;
    FILE* file_ = nullptr;
    bool echo_ = false;
};

// The process's server log; logPrint does nothing while there is none.
void setServerLog(std::unique_ptr<LogFile> log);
LogFile* serverLog();
void logLine(std::string_view text);

// printf-style, as the server's messages are written.
template <typename... Args> void logPrint(std::string_view format, const Args&... args)
{
    if (serverLog() != nullptr) {
        logLine(fmt::vsprintf(format, fmt::make_printf_args(args...)));
    }
}

} // namespace r2616
