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

// Threads take the shards in turn.
size_t threadShard()
{
    static std::atomic<size_t> nextShard { 0 };
    thread_local const size_t shard = nextShard.fetch_add(1, std::memory_order_relaxed);
    return shard;
}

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
    // Appended batch by batch while the server runs and moved aside when full: never rewritten whole.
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
    Shard& shard = shards_[threadShard() % shardCount];
    size_t pendingBytes = 0;
    {
        std::lock_guard lock(shard.mutex);
        shard.pending.numbers.push_back(nextNumber_.fetch_add(1, std::memory_order_relaxed));
        shard.pending.text.append(line.data(), line.size());
        shard.pending.ends.push_back(shard.pending.text.size());
        // Counted under the shard's lock, so a flush never takes a line before its bytes are counted.
        pendingBytes = pendingBytes_.fetch_add(line.size(), std::memory_order_relaxed) + line.size();
    }
    // The one writer that passes the bound writes the lines, not all that come after it.
    if (pendingBytes > maxPendingBytes && pendingBytes - line.size() <= maxPendingBytes) {
        flush();
    }
}

void LogFile::writePending()
{
    // All shards at once: a line drawn before the swap is then in it, every later one after it.
    std::array<std::unique_lock<std::mutex>, shardCount> locks;
    size_t taken = 0;
    for (size_t i = 0; i < shardCount; ++i) {
        locks[i] = std::unique_lock(shards_[i].mutex);
        writing_[i].text.clear();
        writing_[i].ends.clear();
        writing_[i].numbers.clear();
        std::swap(shards_[i].pending, writing_[i]);
        taken += writing_[i].text.size();
    }
    pendingBytes_.fetch_sub(taken, std::memory_order_relaxed);
    for (auto& lock : locks) {
        lock.unlock();
    }
    // Merged by their numbers; lines up to the one that passes the size limit go into this file,
    // the rest into the next.
    std::array<size_t, shardCount> next {};
    for (;;) {
        size_t from = shardCount;
        for (size_t i = 0; i < shardCount; ++i) {
            if (next[i] < writing_[i].numbers.size()
                && (from == shardCount || writing_[i].numbers[next[i]] < writing_[from].numbers[next[from]])) {
                from = i;
            }
        }
        if (from == shardCount || file_ == nullptr) {
            return;
        }
        const Lines& lines = writing_[from];
        const size_t start = next[from] == 0 ? 0 : lines.ends[next[from] - 1];
        const size_t end = lines.ends[next[from]++];
        std::fwrite(lines.text.data() + start, 1, end - start, file_);
        fileSize_ += static_cast<int64_t>(end - start);
        if (fileSize_ > sizeLimit_) {
            rotate();
        }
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
