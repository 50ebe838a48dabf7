#include "server/log/ServerLog.h"

#include <chrono>

#include <fmt/format.h>

namespace r2616 {

namespace {

std::unique_ptr<LogFile>& logSlot()
{
    static std::unique_ptr<LogFile> log;
    return log;
}

std::atomic<LogFile*> currentLog { nullptr };

// Lines waiting for the timer are bounded: beyond this, a writer writes them itself.
constexpr size_t maxPendingBytes = 16u << 20;

std::filesystem::path withSuffix(const std::filesystem::path& base, const char* suffix)
{
    std::filesystem::path file = base;
    file += suffix;
    return file;
}

} // namespace

LogFile::LogFile(bool truncate, int32_t threshold, const std::filesystem::path& base, int64_t sizeLimit,
    std::chrono::milliseconds flushPeriod)
    : threshold_(threshold)
    , truncate_(truncate)
    , base_(base)
    , sizeLimit_(sizeLimit)
{
    std::lock_guard lock(mutex_);
    openFile();
    if (!base_.empty()) {
        flusher_ = std::thread([this, flushPeriod] { flushEvery(flushPeriod); });
    }
}

LogFile::~LogFile()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    flushWake_.notify_all();
    if (flusher_.joinable()) {
        flusher_.join();
    }
    std::lock_guard lock(mutex_);
    writePending();
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void LogFile::flushEvery(std::chrono::milliseconds period)
{
    std::unique_lock lock(mutex_);
    while (!ending_) {
        flushWake_.wait_for(lock, period, [this] { return ending_; });
        writePending();
        if (file_ != nullptr) {
            std::fflush(file_);
        }
    }
}

void LogFile::flush()
{
    std::lock_guard lock(mutex_);
    writePending();
    if (file_ != nullptr) {
        std::fflush(file_);
    }
}

std::filesystem::path LogFile::file() const { return withSuffix(base_, ".log"); }

void LogFile::openFile()
{
    if (base_.empty()) {
        return;
    }
    file_ = std::fopen(file().c_str(), truncate_ ? "w+be" : "a+be");
    std::error_code error;
    const auto size = file_ != nullptr ? std::filesystem::file_size(file(), error) : 0;
    fileSize_ = error ? 0 : static_cast<int64_t>(size);
}

namespace {

// Lines of the longest text fit without allocating.
using LineBuffer = fmt::basic_memory_buffer<char, LogFile::lineCapacity + 64>;

void appendLine(LineBuffer& out, int32_t level, const std::tm& local, int milliseconds, std::string_view text)
{
    fmt::format_to(fmt::appender(out), "{{{}}} {:02}/{:02} {}:{:02}:{:02}:{:03}  {}", level, local.tm_mon + 1,
        local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds, text.substr(0, LogFile::lineCapacity));
}

} // namespace

std::string LogFile::formatLine(int32_t level, const std::tm& local, int milliseconds, std::string_view text)
{
    LineBuffer line;
    appendLine(line, level, local, milliseconds, text);
    return fmt::to_string(line);
}

void LogFile::write(int32_t level, std::string_view text)
{
    if (level < threshold_) {
        return;
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto milliseconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    // The local time takes a lock of the C library; it changes once a second.
    thread_local std::time_t localSecond = -1;
    thread_local std::tm local {};
    if (seconds != localSecond) {
        localtime_r(&seconds, &local);
        localSecond = seconds;
    }
    LineBuffer line;
    appendLine(line, level, local, milliseconds, text);
    if (echo_) {
        // One call, so lines of several threads do not mix.
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stderr);
        line.resize(line.size() - 1);
    }
    if (base_.empty()) {
        return;
    }
    line.append(std::string_view("\r\n"));
    size_t pendingBytes = 0;
    {
        std::lock_guard lock(pendingMutex_);
        pending_.text.append(line.data(), line.size());
        pending_.ends.push_back(pending_.text.size());
        pendingBytes = pending_.text.size();
    }
    // The one writer that passes the bound writes the lines, not all that come after it.
    if (pendingBytes > maxPendingBytes && pendingBytes - line.size() <= maxPendingBytes) {
        flush();
    }
}

void LogFile::writePending()
{
    writing_.text.clear();
    writing_.ends.clear();
    {
        std::lock_guard lock(pendingMutex_);
        std::swap(pending_, writing_);
    }
    // Lines up to the one that passes the size limit go into this file, the rest into the next.
    size_t written = 0;
    size_t lineStart = 0;
    for (const size_t lineEnd : writing_.ends) {
        if (file_ == nullptr) {
            return;
        }
        fileSize_ += static_cast<int64_t>(lineEnd - lineStart);
        lineStart = lineEnd;
        if (fileSize_ > sizeLimit_) {
            std::fwrite(writing_.text.data() + written, 1, lineEnd - written, file_);
            written = lineEnd;
            rotate();
        }
    }
    if (file_ != nullptr) {
        std::fwrite(writing_.text.data() + written, 1, writing_.text.size() - written, file_);
    }
}

void LogFile::rotate()
{
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ignored;
    std::filesystem::rename(file(), withSuffix(base_, "_old.log"), ignored);
    openFile();
}

void setServerLog(std::unique_ptr<LogFile> log)
{
    currentLog.store(log.get());
    logSlot() = std::move(log);
}

LogFile* serverLog() { return currentLog.load(); }

void logLine(std::string_view text)
{
    if (LogFile* log = serverLog()) {
        log->write(0, text);
    }
}

void flushServerLog()
{
    if (LogFile* log = serverLog()) {
        log->flush();
    }
}

} // namespace r2616
