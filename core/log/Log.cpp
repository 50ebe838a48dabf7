/*
 * Builds a log line whole in memory, then writes and flushes it under the lock, so that lines from
 * several threads do not mix. Before a line is written, a full file is closed and the other of the
 * pair is opened empty. A null file_ means there is nowhere to write, and lines are dropped:
 * before open, during an export or after a failed open.
 */
#include "core/log/Log.h"

#include <chrono>
#include <ctime>

#include "core/log/DriverListing.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"

std::atomic<int> Log::globalLevel_ { 0 };

namespace {

constexpr int hexBytesPerRow = 16;
// The time stamp takes 25 characters, so the bytes start 8 columns to the right of the message.
constexpr int hexIndent = 33;

std::string linePrefix()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local {};
    localtime_r(&seconds, &local);
    return printfText("%04d/%02d/%02d %02d:%02d:%02d,%03d: ", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
        local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
}

// The files are text files as the Windows build wrote them: every line feed ends with CR LF.
void appendText(std::string& line, const std::wstring& text)
{
    for (const char c : platform::toUtf8(text)) {
        if (c == '\n') {
            line += '\r';
        }
        line += c;
    }
}

void appendHexRows(std::string& line, const uint8_t* bytes, size_t count)
{
    // A row starts at indexes 0, 16, 32 and so on: 17 bytes give two rows, and a count of 0 adds
    // nothing.
    for (size_t i = 0; i < count; ++i) {
        if (i % hexBytesPerRow == 0) {
            line += "\r\n";
            line.append(hexIndent, ' ');
        }
        line += printfText("%02x ", bytes[i]);
    }
}

} // namespace

Log& Log::instance()
{
    static Log log;
    return log;
}

Log::~Log()
{
    closeFile();
}

void Log::open(const std::wstring& folder, const std::wstring& baseName, const std::vector<std::string>& driverLister)
{
    const std::wstring base = folder + L"/" + baseName;
    {
        // The lock covers this block only. The print further down takes the same mutex, which is
        // not recursive, so holding it until then would deadlock.
        std::lock_guard guard(lock_);
        closeFile();
        folder_ = folder;
        pair_ = std::make_unique<TwoFileLog>(base + L"_(1).txt", base + L"_(2).txt", fileLimit_);
        // w empties the file, b leaves the line ends alone, and e closes it on exec, so the lister
        // does not inherit it.
        openFile(pair_->currentName(), "wbe");
    }
    if (driverLister.empty()) {
        return;
    }
    std::string failure;
    if (writeDriverListing(platform::fsPath(base + L"_(usb).txt"), driverLister, failure)
        == DriverListingResult::NotStarted) {
        print(0, L"Driver listing %s not started: %s", platform::fromUtf8(driverLister.front()),
            platform::fromUtf8(failure));
    }
}

void Log::writeLine(const std::wstring& message, const uint8_t* bytes, size_t count)
{
    std::lock_guard guard(lock_);
    // Comes before the null test because opening the next file can fail.
    switchIfFull();
    if (file_ == nullptr) {
        return;
    }
    std::string line = linePrefix();
    appendText(line, message);
    appendHexRows(line, bytes, count);
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

// The test comes before a line, so a file ends at the limit plus at most one line.
void Log::switchIfFull()
{
    if (file_ == nullptr || !pair_) {
        return;
    }
    const off_t position = ftello(file_);
    if (position < 0 || !pair_->isFull(position)) {
        return;
    }
    // The reference is to the pair's current name, which stays put until the next toggle.
    const std::wstring& next = pair_->toggle();
    closeFile();
    openFile(next, "wbe");
}

bool Log::openFile(const std::wstring& name, const char* mode)
{
    // Appended line by line, each flushed at once so a crash loses nothing: never rewritten whole.
    file_ = std::fopen(platform::fsPath(name).c_str(), mode);
    return file_ != nullptr;
}

void Log::closeFile()
{
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void Log::beginExport()
{
    // Printed before the lock is taken, as print locks for itself, and while the file is still
    // open.
    print(0, L"Exporting logs...");
    std::lock_guard guard(lock_);
    closeFile();
}

void Log::endExport()
{
    {
        std::lock_guard guard(lock_);
        if (pair_ && file_ == nullptr) {
            // Mode a continues the file where the export interrupted it; w would lose its lines.
            openFile(pair_->currentName(), "abe");
        }
    }
    print(0, L"Logs exported");
}

std::wstring Log::folder() const
{
    std::lock_guard guard(lock_);
    return folder_;
}

std::wstring Log::currentFile() const
{
    std::lock_guard guard(lock_);
    return pair_ ? pair_->currentName() : std::wstring();
}
