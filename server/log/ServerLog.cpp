#include "server/log/ServerLog.h"

#include <atomic>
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
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void LogFile::flushEvery(std::chrono::milliseconds period)
{
    std::unique_lock lock(mutex_);
    while (!ending_) {
        flushWake_.wait_for(lock, period, [this] { return ending_; });
        if (file_ != nullptr) {
            std::fflush(file_);
        }
    }
}

void LogFile::flush()
{
    std::lock_guard lock(mutex_);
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

std::string LogFile::formatLine(int32_t level, const std::tm& local, int milliseconds, std::string_view text)
{
    return fmt::format("{{{}}} {:02}/{:02} {}:{:02}:{:02}:{:03}  {}", level, local.tm_mon + 1, local.tm_mday,
        local.tm_hour, local.tm_min, local.tm_sec, milliseconds, text.substr(0, lineCapacity));
}

void LogFile::write(int32_t level, std::string_view text)
{
    std::lock_guard lock(mutex_);
    if (level < threshold_) {
        return;
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto milliseconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local {};
    localtime_r(&seconds, &local);
    const std::string line = formatLine(level, local, milliseconds, text) + "\r\n";
    if (echo_) {
        std::fwrite(line.data(), 1, line.size() - 2, stderr);
        std::fputc('\n', stderr);
    }
    if (file_ == nullptr) {
        return;
    }
    std::fwrite(line.data(), 1, line.size(), file_);
    fileSize_ += static_cast<int64_t>(line.size());
    if (fileSize_ > sizeLimit_) {
        std::fclose(file_);
        file_ = nullptr;
        std::error_code ignored;
        std::filesystem::rename(file(), withSuffix(base_, "_old.log"), ignored);
        openFile();
    }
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
