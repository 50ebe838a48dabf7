/*
 * Moves bytes to and from regular files in two ways: through a descriptor with a position kept
 * here, and through a FILE that buffers. The public openers choose flags and hand them to one
 * private open, which first closes what was open; transfers need that open file. In the descriptor
 * class, put and read advance the position as bytes move, while a seek only changes the number. A
 * failed open, transfer or seek leaves its code through setError.
 */
#include "core/stream/StreamFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/RegularFile.h"

namespace k6200 {

// ---- StreamFile

StreamFile::~StreamFile()
{
    close();
}

bool StreamFile::open(const std::filesystem::path& path, int flags, Links links)
{
    close();
    if (links == Links::Refuse) {
        // With this flag the system fails with ELOOP when the last part of the path is a symbolic
        // link.
        flags |= O_NOFOLLOW;
    }
    handle_ = platform::openRegularFile(path, flags);
    position_ = 0;
    // Decides in put and writeWhole between writing at the file's end and writing at the position.
    appending_ = (flags & O_APPEND) != 0;
    if (handle_ < 0) {
        // errno is still the open's own, as only plain assignments came between. When links are
        // followed, ELOOP means a chain of links that does not resolve and counts as an ordinary
        // failed open.
        setError(
            links == Links::Refuse && errno == ELOOP ? InterfaceError::InvalidPath : InterfaceError::FileDescriptor);
        return false;
    }
    return true;
}

bool StreamFile::openRead(const std::filesystem::path& path, Links links)
{
    return open(path, O_RDONLY, links);
}
bool StreamFile::openReadWrite(const std::filesystem::path& path, Links links)
{
    return open(path, O_RDWR, links);
}
bool StreamFile::openReadWriteCreate(const std::filesystem::path& path)
{
    return open(path, O_RDWR | O_CREAT);
}
bool StreamFile::openCreate(const std::filesystem::path& path)
{
    return open(path, O_RDWR | O_CREAT | O_TRUNC);
}

bool StreamFile::openAppend(const std::filesystem::path& path, Links links)
{
    if (!open(path, O_RDWR | O_CREAT | O_APPEND, links)) {
        return false;
    }
    // open left the position at 0; a length of -1 means the size could not be read, and the file
    // is closed again.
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
        // Makes a second close, such as the destructor's, do nothing instead of closing a number
        // the system may have reused.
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

// If 6 of 10 bytes go out first, the next turn hands over the 4 from bytes + 6 at a position 6
// further on. A count of 0 makes no system call.
uint32_t StreamFile::put(const void* data, uint32_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t done = 0;
    // A regular file takes everything in one call; the loop only covers signals and a full disc.
    while (done < count) {
        // Written in place, block by block while measuring: a whole-file copy per write would not keep up.
        ssize_t n = appending_ ? ::write(handle_, bytes + done, count - done)
                               : ::pwrite(handle_, bytes + done, count - done, position_);
        // Interrupted before anything was transferred, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero ends the loop too, as repeating a call that makes no progress might never finish.
        if (n <= 0) {
            setError(InterfaceError::Write);
            break;
        }
        done += static_cast<uint32_t>(n);
        position_ += n;
    }
    return done;
}

bool StreamFile::write(const void* data, uint32_t count)
{
    // On failure the bytes already written stay in the file, with the position after them;
    // writeWhole is the one that cuts them back.
    return put(data, count) == count;
}

bool StreamFile::writeWhole(const void* data, uint32_t count)
{
    if (!appending_) {
        return Stream::writeWhole(data, count);
    }
    const uint32_t done = put(data, count);
    if (done == count) {
        return true;
    }
    if (done > 0) {
        // An appending write leaves the descriptor's offset after its own bytes. With 20 of 50
        // bytes written at 150 the offset is 170, so the file is cut to 150.
        const off_t end = ::lseek(handle_, 0, SEEK_CUR);
        // Also rejects the -1 of a failed lseek, so the new length is never negative.
        if (end >= static_cast<off_t>(done)) {
            position_ = end - done;
            setLength(position_);
        }
    }
    return false;
}

// Gives all count bytes or fails. With 3 bytes left and 8 asked for, the 3 are stored and the
// position moves to the end before Eof is set; StreamReadAhead reads that position through tell.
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
    // There is no upper limit: past the end a read gives Eof and a write makes the file longer.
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
// The position stays where it was, even if the file now ends before it.
bool StreamFile::setLength(int64_t length) { return ::ftruncate(handle_, length) == 0; }

// ---- StreamFileBuffered

StreamFileBuffered::~StreamFileBuffered()
{
    // A failure is lost here, so a caller that must know whether the last bytes arrived calls
    // close first.
    close();
}

bool StreamFileBuffered::open(const std::filesystem::path& path, int flags, const char* mode)
{
    close();
    const int fd = platform::openRegularFile(path, flags);
    file_ = fd >= 0 ? ::fdopen(fd, mode) : nullptr;
    if (file_ == nullptr) {
        // A failed fdopen does not take the descriptor over, so it is still ours to close; after
        // success fclose closes it.
        if (fd >= 0) {
            ::close(fd);
        }
        setError(InterfaceError::FileDescriptor);
        return false;
    }
    return true;
}

bool StreamFileBuffered::openRead(const std::filesystem::path& path)
{
    return open(path, O_RDONLY, "rb");
}
bool StreamFileBuffered::openWrite(const std::filesystem::path& path)
{
    return open(path, O_WRONLY | O_CREAT | O_TRUNC, "wb");
}
bool StreamFileBuffered::openAppend(const std::filesystem::path& path)
{
    return open(path, O_WRONLY | O_CREAT | O_APPEND, "ab");
}

bool StreamFileBuffered::close()
{
    if (file_ == nullptr) {
        return true;
    }
    // The last buffered bytes reach the file only now: a failure here is a failed write.
    const bool closed = std::fclose(file_) == 0;
    // Cleared on failure too, because a FILE may not be used again after fclose, whatever it
    // returned.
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
    // Many small pieces into the open file's buffer, as a stream writes: never the whole file at once.
    if (std::fwrite(data, 1, count, file_) != count) {
        setError(InterfaceError::Write);
        return false;
    }
    return true;
}

bool StreamFileBuffered::read(void* data, uint32_t count)
{
    if (std::fread(data, 1, count, file_) != count) {
        // fread returns a short count for both cases; only the end-of-file flag tells them apart.
        setError(std::feof(file_) ? InterfaceError::Eof : InterfaceError::Read);
        return false;
    }
    return true;
}

int64_t StreamFileBuffered::length()
{
    struct stat info { };
    // The system's size leaves out bytes still in the buffer until they are flushed.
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
    // Flushed first, or buffered bytes could reach the file after the cut and lengthen it again.
    return std::fflush(file_) == 0 && ::ftruncate(::fileno(file_), length) == 0;
}

} // namespace k6200
