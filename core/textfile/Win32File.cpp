/*
 * Wraps a Linux file descriptor behind Windows-style access and creation choices, which two
 * helpers translate into open flags and seek origins. open() stores the path and the handle, and
 * the later calls use both, the path only to name the file in the log. System calls that fail are
 * logged with errno and reported as false, except on closing, which returns nothing.
 */
#include "core/textfile/Win32File.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "core/log/Log.h"

namespace {

int openFlags(uint32_t access, Win32File::Creation creation)
{
    int flags = O_CLOEXEC;
    // Both bits are tested together first, since a test for Write alone would also match
    // ReadWrite. Access without either bit opens read-only.
    if ((access & Win32File::ReadWrite) == Win32File::ReadWrite) {
        flags |= O_RDWR;
    } else {
        flags |= (access & Win32File::Write) != 0 ? O_WRONLY : O_RDONLY;
    }
    switch (creation) {
    case Win32File::Creation::CreateNew:
        // O_EXCL makes the open fail when the file already exists.
        return flags | O_CREAT | O_EXCL;
    case Win32File::Creation::CreateAlways:
        return flags | O_CREAT | O_TRUNC;
    case Win32File::Creation::OpenExisting:
        return flags;
    case Win32File::Creation::OpenAlways:
        return flags | O_CREAT;
    case Win32File::Creation::TruncateExisting:
        return flags | O_TRUNC;
    }
    // Reached only by a value outside the enumeration; it then acts like OpenExisting.
    return flags;
}

int whenceOf(Win32File::Origin origin)
{
    switch (origin) {
    case Win32File::Origin::Begin:
        return SEEK_SET;
    case Win32File::Origin::Current:
        return SEEK_CUR;
    case Win32File::Origin::End:
        return SEEK_END;
    }
    return SEEK_SET;
}

} // namespace

Win32File::~Win32File()
{
    close();
}

void Win32File::logFailure(const wchar_t* format, int error) const
{
    Log::instance().print(0, format, path_.wstring(), error);
}

void Win32File::close()
{
    if (handle_ >= 0 && ::close(handle_) != 0) {
        logFailure(L"File close error %s %d", errno);
    }
    // Given up even when closing failed: Linux has released the number by then, and a second close
    // could hit another file that got it.
    handle_ = -1;
}

bool Win32File::open(const std::filesystem::path& path, uint32_t access, Creation creation)
{
    // Comes before path_ changes, so a failure to close is logged with the old file's name.
    close();
    path_ = path;
    // The process umask takes its bits from 0666 for a new file.
    handle_ = ::open(path.c_str(), openFlags(access, creation), 0666);
    if (handle_ < 0) {
        logFailure(L"File open error %s %d", errno);
        return false;
    }
    return true;
}

bool Win32File::write(const void* bytes, uint32_t count)
{
    ssize_t written;
    do {
        // EINTR with a negative result means a signal came before any byte was written, so
        // repeating cannot write data twice.
        written = ::write(handle_, bytes, count);
    } while (written < 0 && errno == EINTR);
    if (written < 0) {
        logFailure(L"File write error %s %d", errno);
        return false;
    }
    return static_cast<uint32_t>(written) == count;
}

bool Win32File::seek(int64_t distance, Origin origin)
{
    // Without an open file the handle is -1, which the system refuses with EBADF, so the call is
    // logged and fails.
    if (::lseek(handle_, distance, whenceOf(origin)) < 0) {
        logFailure(L"File seek error %s %d", errno);
        return false;
    }
    return true;
}

bool Win32File::flush()
{
    if (::fsync(handle_) != 0) {
        logFailure(L"File flush error %s %d", errno);
        return false;
    }
    return true;
}
