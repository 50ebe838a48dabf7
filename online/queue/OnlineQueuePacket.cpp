/*
 * Implements the two kinds of packet behind one contract: open empties a packet and sets its
 * capacity, write appends a whole record or refuses it, read copies everything out and clear gives
 * the storage back. They differ in when they count as full. A memory packet stays below its
 * capacity, while a file packet looks only at what it already holds and so can pass it.
 */
#include "online/queue/OnlineQueuePacket.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>

#include "core/files/PathText.h"
#include "core/stream/StreamFile.h"
#include "core/textfile/StringUtils.h"
#include "core/util/Printf.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"

namespace k6200 {

using namespace std::string_view_literals;

namespace {

// The text of an exception, as the error texts quote it.
std::wstring exceptionText(const std::exception& e) { return platform::fromUtf8(e.what()); }

} // namespace

OnlineQueuePacketMem::OnlineQueuePacketMem(uint32_t index)
    : OnlineQueuePacket(printfText(L"mem.packet.%03d"sv, index))
{
}

bool OnlineQueuePacketMem::open(uint32_t capacity)
{
    capacity_ = capacity;
    // Released, not only emptied: a packet keeps no memory while it waits in the pool.
    std::vector<uint8_t>().swap(bytes_);
    return true;
}

int64_t OnlineQueuePacketMem::write(const std::vector<uint8_t>& bytes)
{
    // Reaching the capacity already counts as full: at capacity 20, two 8-byte records make 16 and
    // a third, making 24, is refused. The sum is taken in 64 bits so that it cannot wrap.
    if (static_cast<uint64_t>(bytes_.size()) + bytes.size() >= capacity_) {
        return 0;
    }
    // Growing the vector can throw when memory is short; on -1 the queue drops the record and
    // stops filling this packet.
    try {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    } catch (const std::exception& e) {
        errorText_ = printfText(L"OnlineQueuePacketMem %s: could not write %u bytes (%s)"sv, name_,
            static_cast<uint32_t>(bytes.size()), exceptionText(e));
        return -1;
    }
    return static_cast<int64_t>(bytes.size());
}

bool OnlineQueuePacketMem::read(std::vector<uint8_t>& out)
{
    try {
        out = bytes_;
    } catch (const std::exception& e) {
        out.clear();
        errorText_ = printfText(
            L"OnlineQueuePacketMem %s: could not read %u bytes (%s)"sv, name_, size(), exceptionText(e));
        return false;
    }
    return true;
}

void OnlineQueuePacketMem::clear() { std::vector<uint8_t>().swap(bytes_); }

OnlineQueuePacketFile::OnlineQueuePacketFile(const std::wstring& folder, uint32_t index)
    : OnlineQueuePacket(pathJoin(folder, printfText(L"file.packet.%03d"sv, index)))
{
}

// Defaulted here, where StreamFile is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
OnlineQueuePacketFile::~OnlineQueuePacketFile() = default;

bool OnlineQueuePacketFile::open(uint32_t capacity)
{
    file_.reset();
    written_ = 0;
    capacity_ = capacity;
    const std::filesystem::path path = platform::fsPath(name_);
    std::error_code error;
    // When the free space cannot be determined, opening goes ahead and openCreate decides.
    const auto space = std::filesystem::space(path.parent_path(), error);
    if (!error && space.available < capacity) {
        errorText_ = printfText(L"OnlineQueuePacketFile %s: could not open (%d %s)"sv, name_, ENOSPC,
            formatSystemError(ENOSPC));
        return false;
    }
    auto file = std::make_unique<StreamFile>();
    if (!file->openCreate(path)) {
        // Saved at once, since building the message may change errno.
        int code = errno;
        errorText_ = printfText(L"OnlineQueuePacketFile %s: could not open (%d %s)"sv, name_, code,
            formatSystemError(code));
        return false;
    }
    file_ = std::move(file);
    return true;
}

int64_t OnlineQueuePacketFile::write(const std::vector<uint8_t>& bytes)
{
    // Only the bytes already held count: at capacity 64 an empty packet takes a 100-byte record,
    // and the next record is refused.
    if (written_ >= capacity_) {
        return 0;
    }
    if (!file_ || !file_->write(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        int code = errno;
        errorText_ = printfText(L"OnlineQueuePacketFile %s: could not write %u bytes (%d %s)"sv, name_,
            static_cast<uint32_t>(bytes.size()), code, formatSystemError(code));
        return -1;
    }
    // Advances only after success, so read leaves out whatever a failed write put in the file.
    written_ += static_cast<uint32_t>(bytes.size());
    return static_cast<int64_t>(bytes.size());
}

bool OnlineQueuePacketFile::read(std::vector<uint8_t>& out)
{
    out.clear();
    bool ok = false;
    try {
        out.resize(written_);
        ok = file_ && file_->seek(0) && (written_ == 0 || file_->read(out.data(), written_));
    } catch (const std::bad_alloc&) {
        // Lets the failure branch below report a failed allocation in the same way as a file
        // error.
        errno = ENOMEM;
    }
    if (!ok) {
        int code = errno;
        out.clear();
        errorText_ = printfText(L"OnlineQueuePacketFile %s: could not read %u bytes (%d %s)"sv, name_, written_, code,
            formatSystemError(code));
    }
    return ok;
}

void OnlineQueuePacketFile::clear()
{
    // The file is closed before it is deleted by name; a failed deletion is not reported.
    file_.reset();
    written_ = 0;
    std::error_code ignored;
    std::filesystem::remove(platform::fsPath(name_), ignored);
}

} // namespace k6200
