#include "core/stream/Stream.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k6200 {

namespace {

template <typename T> void storeLittleEndian(T value, uint8_t* bytes)
{
    for (size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

template <typename T> T loadLittleEndian(const uint8_t* bytes)
{
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        value |= static_cast<T>(bytes[i]) << (8 * i);
    }
    return value;
}

template <typename T> bool writeLittleEndian(Stream& stream, T value)
{
    uint8_t bytes[sizeof(T)];
    storeLittleEndian(value, bytes);
    return stream.write(bytes, sizeof(T));
}

template <typename T> bool readLittleEndian(Stream& stream, T& value)
{
    uint8_t bytes[sizeof(T)];
    if (!stream.read(bytes, sizeof(T))) {
        return false;
    }
    value = loadLittleEndian<T>(bytes);
    return true;
}

} // namespace

int64_t offsetPosition(int64_t base, int64_t offset)
{
    int64_t target = 0;
    return base < 0 || __builtin_add_overflow(base, offset, &target) ? -1 : target;
}

bool Stream::writeU16(uint16_t value) { return writeLittleEndian(*this, value); }
bool Stream::writeU32(uint32_t value) { return writeLittleEndian(*this, value); }
bool Stream::writeU64(uint64_t value) { return writeLittleEndian(*this, value); }
bool Stream::writeFloat(float value) { return writeU32(std::bit_cast<uint32_t>(value)); }
bool Stream::writeDouble(double value) { return writeU64(std::bit_cast<uint64_t>(value)); }

bool Stream::readU16(uint16_t& value)
{
    return readLittleEndian(*this, value);
}
bool Stream::readU32(uint32_t& value)
{
    return readLittleEndian(*this, value);
}
bool Stream::readU64(uint64_t& value)
{
    return readLittleEndian(*this, value);
}

bool Stream::readI32(int32_t& value)
{
    uint32_t raw = 0;
    if (!readU32(raw)) {
        return false;
    }
    value = static_cast<int32_t>(raw);
    return true;
}

bool Stream::readI64(int64_t& value)
{
    uint64_t raw = 0;
    if (!readU64(raw)) {
        return false;
    }
    value = static_cast<int64_t>(raw);
    return true;
}

bool Stream::readFloat(float& value)
{
    uint32_t raw = 0;
    if (!readU32(raw)) {
        return false;
    }
    value = std::bit_cast<float>(raw);
    return true;
}

bool Stream::readDouble(double& value)
{
    uint64_t raw = 0;
    if (!readU64(raw)) {
        return false;
    }
    value = std::bit_cast<double>(raw);
    return true;
}

// ---- StreamFile

StreamFile::~StreamFile()
{
    close();
}

bool StreamFile::open(const std::filesystem::path& path, int flags)
{
    close();
    handle_ = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    position_ = 0;
    if (handle_ < 0) {
        setError(InterfaceError::FileDescriptor);
        return false;
    }
    return true;
}

bool StreamFile::openRead(const std::filesystem::path& path)
{
    return open(path, O_RDONLY);
}
bool StreamFile::openReadWrite(const std::filesystem::path& path)
{
    return open(path, O_RDWR);
}
bool StreamFile::openReadWriteCreate(const std::filesystem::path& path)
{
    return open(path, O_RDWR | O_CREAT);
}
bool StreamFile::openCreate(const std::filesystem::path& path)
{
    return open(path, O_RDWR | O_CREAT | O_TRUNC);
}

bool StreamFile::openAppend(const std::filesystem::path& path)
{
    if (!open(path, O_RDWR | O_CREAT)) {
        return false;
    }
    position_ = length();
    if (position_ < 0) {
        close();
        setError(InterfaceError::FileDescriptor);
        return false;
    }
    return true;
}

bool StreamFile::close()
{
    if (handle_ >= 0) {
        ::close(handle_);
        handle_ = -1;
    }
    return true;
}

bool StreamFile::sync()
{
    if (::fsync(handle_) != 0) {
        setError(InterfaceError::Write);
        return false;
    }
    return true;
}

bool StreamFile::write(const void* data, uint32_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t done = 0;
    // A regular file takes everything in one call; the loop only covers signals.
    while (done < count) {
        ssize_t n = ::pwrite(handle_, bytes + done, count - done, position_);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            setError(InterfaceError::Write);
            return false;
        }
        done += static_cast<uint32_t>(n);
        position_ += n;
    }
    return true;
}

bool StreamFile::read(void* data, uint32_t count)
{
    auto* bytes = static_cast<uint8_t*>(data);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(handle_, bytes + done, count - done, position_);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            setError(InterfaceError::Read);
            return false;
        }
        if (n == 0) {
            setError(InterfaceError::Eof);
            return false;
        }
        done += static_cast<uint32_t>(n);
        position_ += n;
    }
    return true;
}

int64_t StreamFile::length()
{
    struct stat info { };
    if (::fstat(handle_, &info) != 0) {
        return -1;
    }
    return info.st_size;
}

// A closed file or a position before the start fails and keeps the position, as a seek of the
// descriptor would.
bool StreamFile::moveTo(int64_t position)
{
    if (handle_ < 0 || position < 0) {
        setError(InterfaceError::Read);
        return false;
    }
    position_ = position;
    return true;
}

bool StreamFile::seek(int64_t position)
{
    return moveTo(position);
}
bool StreamFile::seekRelative(int64_t offset)
{
    return moveTo(offsetPosition(position_, offset));
}
bool StreamFile::seekFromEnd(int64_t offset)
{
    return moveTo(offsetPosition(length(), offset));
}

int64_t StreamFile::tell()
{
    return handle_ >= 0 ? position_ : -1;
}
bool StreamFile::setLength(int64_t length) { return ::ftruncate(handle_, length) == 0; }

// ---- StreamFileBuffered

StreamFileBuffered::~StreamFileBuffered()
{
    close();
}

bool StreamFileBuffered::open(const std::filesystem::path& path, const char* mode)
{
    close();
    file_ = std::fopen(path.c_str(), mode);
    if (file_ == nullptr) {
        setError(InterfaceError::FileDescriptor);
        return false;
    }
    return true;
}

bool StreamFileBuffered::openRead(const std::filesystem::path& path)
{
    return open(path, "rbe");
}
bool StreamFileBuffered::openWrite(const std::filesystem::path& path)
{
    return open(path, "wbe");
}
bool StreamFileBuffered::openAppend(const std::filesystem::path& path)
{
    return open(path, "abe");
}

bool StreamFileBuffered::close()
{
    if (file_ == nullptr) {
        return true;
    }
    // The last buffered bytes reach the file only now: a failure here is a failed write.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) {
        setError(InterfaceError::Write);
    }
    return closed;
}

bool StreamFileBuffered::flush()
{
    return file_ != nullptr && std::fflush(file_) == 0;
}

bool StreamFileBuffered::write(const void* data, uint32_t count)
{
    if (std::fwrite(data, 1, count, file_) != count) {
        setError(InterfaceError::Write);
        return false;
    }
    return true;
}

bool StreamFileBuffered::read(void* data, uint32_t count)
{
    if (std::fread(data, 1, count, file_) != count) {
        setError(std::feof(file_) ? InterfaceError::Eof : InterfaceError::Read);
        return false;
    }
    return true;
}

int64_t StreamFileBuffered::length()
{
    struct stat info { };
    if (::fstat(::fileno(file_), &info) != 0) {
        return -1;
    }
    return info.st_size;
}

bool StreamFileBuffered::seekTo(int64_t offset, int whence)
{
    if (::fseeko(file_, offset, whence) != 0) {
        setError(InterfaceError::Read);
        return false;
    }
    return true;
}

bool StreamFileBuffered::seek(int64_t position)
{
    return seekTo(position, SEEK_SET);
}
bool StreamFileBuffered::seekRelative(int64_t offset)
{
    return seekTo(offset, SEEK_CUR);
}
bool StreamFileBuffered::seekFromEnd(int64_t offset)
{
    return seekTo(offset, SEEK_END);
}
int64_t StreamFileBuffered::tell()
{
    return ::ftello(file_);
}

bool StreamFileBuffered::setLength(int64_t length)
{
    return std::fflush(file_) == 0 && ::ftruncate(::fileno(file_), length) == 0;
}

// ---- StreamMem

bool StreamMem::attach(void* buffer, uint32_t size)
{
    buffer_ = nullptr;
    size_ = 0;
    position_ = 0;
    if (buffer == nullptr || size == 0) {
        setError(InterfaceError::FileDescriptor);
        return false;
    }
    buffer_ = static_cast<uint8_t*>(buffer);
    size_ = size;
    return true;
}

bool StreamMem::fits(uint32_t count, uint32_t& n)
{
    uint32_t room = size_ - position_;
    bool complete = room != 0 && count <= room;
    n = complete ? count : room;
    if (!complete) {
        setError(InterfaceError::Eof);
    }
    return complete;
}

bool StreamMem::write(const void* data, uint32_t count)
{
    if (buffer_ == nullptr) {
        setError(InterfaceError::Write);
        return false;
    }
    uint32_t n = 0;
    bool complete = fits(count, n);
    if (n != 0) {
        std::memcpy(buffer_ + position_, data, n);
    }
    position_ += n;
    return complete;
}

bool StreamMem::read(void* data, uint32_t count)
{
    if (buffer_ == nullptr) {
        setError(InterfaceError::Write);
        return false;
    }
    uint32_t n = 0;
    bool complete = fits(count, n);
    if (n != 0) {
        std::memcpy(data, buffer_ + position_, n);
    }
    position_ += n;
    return complete;
}

bool StreamMem::moveTo(int64_t target)
{
    if (target < 0 || target > static_cast<int64_t>(size_)) {
        position_ = size_;
        setError(InterfaceError::Eof);
        return false;
    }
    position_ = static_cast<uint32_t>(target);
    return true;
}

} // namespace k6200
