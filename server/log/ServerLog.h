#pragma once

// The monitoring server's log: the file "<base>.log", each line
// "{level} MM/DD H:MM:SS:mmm  text" with CR LF. When the file passes its size limit it becomes
// "<base>_old.log" (replacing an earlier one) and a new file starts. Any thread may write; each
// line is written whole.
//
// Lines are buffered: a flush per line would cost every request two writes to the disc. A writer
// formats its line in a buffer of its thread and only copies it, under a short lock, onto the
// pending text of its thread's shard; the file's own lock is never taken by a writer. Shards keep
// the request threads from queueing on one lock, and the number each line draws keeps the file in
// the order the lines were written. The pending text goes to the file every flush period, on flush
// (before the reply to a request that changes the installation, so its lines are in the file
// before the client learns of it), and when the log ends. Buffers keep their capacity, so a busy
// server logs without allocating.

#include "core/util/Printf.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace r2616 {

class LogFile {
public:
    static constexpr int64_t defaultSizeLimit = 209'715'200;
    // Lines are cut to this many characters.
    static constexpr size_t lineCapacity = 511;

    static constexpr std::chrono::milliseconds defaultFlushPeriod { 1000 };

    // An empty base opens no file; lines then go only to the echo.
    LogFile(bool truncate, int32_t threshold, const std::filesystem::path& base, int64_t sizeLimit = defaultSizeLimit,
        std::chrono::milliseconds flushPeriod = defaultFlushPeriod);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void write(int32_t level, std::string_view text);
    // The buffered lines into the file.
    void flush();
    // Also copies each text to standard error (the console and the service journal).
    void setEcho(bool echo) { echo_ = echo; }
    std::filesystem::path file() const;

    // The line as written, without its line end.
    static std::string formatLine(int32_t level, const std::tm& local, int milliseconds, std::string_view text);

private:
    // Lines in the order they were written, where each ends and the number each drew.
    struct Lines {
        std::string text;
        std::vector<size_t> ends;
        std::vector<uint64_t> numbers;
    };
    struct alignas(64) Shard {
        std::mutex mutex; // guards pending
        Lines pending;
    };
    static constexpr size_t shardCount = 8;

    void openFile();
    void flushEvery(std::chrono::milliseconds period);
    // The lines written so far into the file, oldest first; under the mutex.
    void writePending();
    // Starts "<base>_old.log" from the full file and a new file; under the mutex.
    void rotate();

    const int32_t threshold_;
    const bool truncate_;
    const std::filesystem::path base_;
    const int64_t sizeLimit_;
    bool echo_ = false;
    std::array<Shard, shardCount> shards_;
    std::atomic<uint64_t> nextNumber_ { 0 };
    std::atomic<size_t> pendingBytes_ { 0 };

    std::mutex mutex_; // guards what follows
    std::array<Lines, shardCount> writing_;
    FILE* file_ = nullptr;
    int64_t fileSize_ = 0;
    bool ending_ = false;
    std::condition_variable flushWake_;
    std::thread flusher_;
};

// The process's server log; logPrint does nothing while there is none.
void setServerLog(std::unique_ptr<LogFile> log);
LogFile* serverLog();
void logLine(std::string_view text);
void flushServerLog();

// printf-style, as the server's messages are written.
template <typename... Args> void logPrint(std::string_view format, const Args&... args)
{
    if (serverLog() != nullptr) {
        char text[LogFile::lineCapacity];
        logLine(std::string_view(text, printfCut(text, format, args...)));
    }
}

} // namespace r2616
