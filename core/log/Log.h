#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/log/TwoFileLog.h"
#include "core/util/Printf.h"

// The program's log: lines "yyyy/mm/dd hh:mm:ss,mmm: message" in two files used in turn, every line
// flushed at once so that a crash loses nothing logged. Any thread may write; each line is one unit.
// Lines are stored as UTF-8 with CR LF line ends.
class Log {
public:
    static constexpr int64_t defaultFileLimit = 10'000'000;

    // The one log of the process.
    static Log& instance();

    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Starts the pair "<folder>/<baseName>_(1).txt" and "_(2).txt" with the first file emptied. With a
    // driver lister (see usbListerCommand), its output goes to "<folder>/<baseName>_(usb).txt" unless
    // that file exists already.
    void open(
        const std::wstring& folder, const std::wstring& baseName, const std::vector<std::string>& driverLister = {});
    // Size at which writing moves to the other file; takes effect at the next open.
    void setFileLimit(int64_t bytes) { fileLimit_ = bytes; }

    // printf-style format, as the callers quote it; %s takes wide strings.
    template <typename... Args> void print(int level, std::wstring_view format, const Args&... args)
    {
        if (isLevelEnabled(level)) {
            writeLine(printfText(format, args...), nullptr, 0);
        }
    }
    // The same line followed by the bytes as hex, 16 to a row.
    template <typename... Args>
    void printHex(int level, const void* bytes, size_t count, std::wstring_view format, const Args&... args)
    {
        if (isLevelEnabled(level)) {
            writeLine(printfText(format, args...), static_cast<const uint8_t*>(bytes), count);
        }
    }

    // The process-wide level ("loglevel" of the settings); a message is written when its level is at most this.
    static void setGlobalLevel(int level) { globalLevel_.store(level, std::memory_order_relaxed); }
    static int globalLevel() { return globalLevel_.load(std::memory_order_relaxed); }
    static bool isLevelEnabled(int level) { return level <= globalLevel(); }

    // Closes the file so that the log folder can be copied; lines until endExport are dropped.
    // Called by the user-interface thread while measurements are idle.
    void beginExport();
    void endExport();

    std::wstring folder() const;
    // The file being written, empty before open.
    std::wstring currentFile() const;

private:
    void writeLine(const std::wstring& message, const uint8_t* bytes, size_t count);
    void switchIfFull();
    bool openFile(const std::wstring& name, const char* mode);
    void closeFile();

    static std::atomic<int> globalLevel_;

    mutable std::mutex lock_;
    FILE* file_ = nullptr;
    std::unique_ptr<TwoFileLog> pair_;
    std::wstring folder_;
    int64_t fileLimit_ = defaultFileLimit;
};
