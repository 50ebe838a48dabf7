/*
 * Publishes a payload in POSIX shared memory, with a named mutex around changes to the header and
 * a shared flock marking a block whose publisher is alive. create and open both go through
 * mapExisting, which checks the object before its view is used; create falls back to makeNew. The
 * public methods take the mutex, while the private helpers rely on their caller holding it.
 * Descriptor, view, capacity and access mode are set together on mapping and reset together by
 * close, which the other paths use to let go of a block.
 */
#include "platform/SharedMemoryBlock.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SharedObjectName.h"

namespace platform {

// The header's int32 fields are little-endian; on this host that is their memory image.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr mode_t objectMode = 0660;
constexpr int32_t initialisedOffset = 0;
constexpr int32_t capacityOffset = 4;
constexpr int32_t usedOffset = 8;

// Holds the mutex for a scope. Locking can fail, so users test the guard before they touch the
// block, and only a lock that was gained is released.
class MutexGuard {
public:
    explicit MutexGuard(NamedMutex& mutex)
        : mutex_(mutex)
        , held_(mutex.lock())
    {
    }
    ~MutexGuard()
    {
        if (held_) {
            mutex_.unlock();
        }
    }
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;
    explicit operator bool() const { return held_; }

private:
    NamedMutex& mutex_;
    bool held_;
};

// Computed in 64 bits: the largest capacity, 2147483647, gives 2147483659, which an int32 could
// not hold.
int64_t mappedBytes(int32_t capacity) { return SharedMemoryBlock::headerBytes + static_cast<int64_t>(capacity); }

} // namespace

SharedMemoryBlock::SharedMemoryBlock(std::string_view id)
    : mappingName_(sharedObjectName(std::string("SharedMirelData-").append(id)))
    , mutex_(std::make_unique<NamedMutex>(std::string("SharedMirelMutex-").append(id)))
{
}

SharedMemoryBlock::~SharedMemoryBlock() { close(); }

// Tells only that the name is taken; the object behind it may still be withdrawn or damaged, which
// mapExisting finds out.
bool SharedMemoryBlock::exists() const
{
    int fd = shm_open(mappingName_.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

int32_t SharedMemoryBlock::headerField(int32_t offset) const
{
    int32_t value = 0;
    std::memcpy(&value, view_ + offset, sizeof value);
    return value;
}

void SharedMemoryBlock::setHeaderField(int32_t offset, int32_t value)
{
    std::memcpy(view_ + offset, &value, sizeof value);
}

int32_t SharedMemoryBlock::checkedUsedLength() const
{
    int32_t used = headerField(usedOffset);
    // Compared with the capacity noted at mapping, not with the header field, which other
    // processes can change. With a capacity of 100, a used length of 100 passes and 101 gives -1.
    return used >= 0 && used <= capacity_ ? used : -1;
}

// The caller holds the mutex and has no view open, since the fields of an open one would be
// overwritten here and its mapping lost.
bool SharedMemoryBlock::mapExisting(Access mode)
{
    int fd = shm_open(mappingName_.c_str(), (mode == Read ? O_RDONLY : O_RDWR) | O_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    int32_t header[3] = {};
    // The header is read through the descriptor before mapping, because touching a mapped page
    // beyond the object's end raises SIGBUS. A header naming a capacity of 100 needs an object of
    // at least 112 bytes.
    bool sound = fstat(fd, &info) == 0 && info.st_size >= headerBytes
        && pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) && header[1] >= 0
        && mappedBytes(header[1]) <= info.st_size;
    void* view = MAP_FAILED;
    if (sound) {
        // Write access maps for reading too, as the header fields are read through the view in
        // that mode as well.
        int protection = mode == Read ? PROT_READ : PROT_READ | PROT_WRITE;
        view = mmap(nullptr, mappedBytes(header[1]), protection, MAP_SHARED, fd, 0);
    }
    if (view == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    // The fields are set before the last check so that close() can undo the mapping; it takes the
    // length to unmap from capacity_.
    fd_ = fd;
    view_ = static_cast<uint8_t*>(view);
    capacity_ = header[1];
    access_ = mode;
    if (headerField(initialisedOffset) != 1) {
        close();
        return false;
    }
    return true;
}

bool SharedMemoryBlock::makeNew(int32_t capacity)
{
    // O_EXCL makes this fail when the name is taken, so an object that someone else made is not
    // resized or cleared.
    int fd = shm_open(mappingName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, objectMode);
    if (fd < 0) {
        return false;
    }
    // The mode must not depend on the creator's umask. The new size reads as zeros: an empty payload.
    void* view = MAP_FAILED;
    if (fchmod(fd, objectMode) == 0 && ftruncate(fd, mappedBytes(capacity)) == 0) {
        view = mmap(nullptr, mappedBytes(capacity), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (view == MAP_FAILED) {
        ::close(fd);
        shm_unlink(mappingName_.c_str());
        return false;
    }
    fd_ = fd;
    view_ = static_cast<uint8_t*>(view);
    capacity_ = capacity;
    access_ = ReadWrite;
    setHeaderField(capacityOffset, capacity);
    setHeaderField(usedOffset, 0);
    // The valid mark comes last: a creator that ends before this point leaves a 0 here, and
    // mapExisting refuses such a block.
    setHeaderField(initialisedOffset, 1);
    return true;
}

bool SharedMemoryBlock::create(int32_t capacity)
{
    if (capacity < 0) {
        return false;
    }
    MutexGuard guard(*mutex_);
    if (!guard) {
        return false;
    }
    // This also gives up a shared lock held from an earlier create, which would otherwise make the
    // exclusive lock below fail when the same object asks for another capacity.
    close();
    // A publisher holds a shared lock on its block for as long as it has it open, so a block that
    // nobody holds is a leftover of a publisher that ended without withdrawing it.
    if (mapExisting(ReadWrite)) {
        if (capacity_ == capacity) {
            flock(fd_, LOCK_SH);
            return true;
        }
        close();
    }
    // Reached when the block is absent, withdrawn, damaged or of another capacity. It is opened
    // without mapping, so its header need not be sound for it to be replaced.
    int fd = shm_open(mappingName_.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd >= 0) {
        // Without LOCK_NB this would wait for a live publisher while holding the mutex that
        // readers need.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        // Readers still mapping the leftover see it withdrawn and let go of it.
        struct stat info {};
        const int32_t withdrawn = 0;
        if (fstat(fd, &info) == 0 && info.st_size >= static_cast<off_t>(sizeof withdrawn)) {
            (void)!pwrite(fd, &withdrawn, sizeof withdrawn, initialisedOffset);
        }
        shm_unlink(mappingName_.c_str());
        ::close(fd);
    }
    if (!makeNew(capacity)) {
        return false;
    }
    // The lock belongs to the open descriptor and ends when it is closed, also when the process
    // dies, so fd_ stays open beside the mapping.
    flock(fd_, LOCK_SH);
    return true;
}

bool SharedMemoryBlock::open(Access mode)
{
    if (mode != Read && mode != Write && mode != ReadWrite) {
        return false;
    }
    MutexGuard guard(*mutex_);
    // The former view is closed even when the mutex or the new mapping then fails, so a failed
    // open leaves the object closed.
    close();
    return guard && mapExisting(mode);
}

bool SharedMemoryBlock::close()
{
    if (view_ != nullptr) {
        // Must come before capacity_ is reset, as the length to unmap is derived from it.
        munmap(view_, mappedBytes(capacity_));
        view_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    capacity_ = 0;
    access_ = Closed;
    return true;
}

int32_t SharedMemoryBlock::isInitialised()
{
    if (view_ == nullptr && !exists()) {
        return 0;
    }
    MutexGuard guard(*mutex_);
    if (!guard) {
        return 0;
    }
    if (view_ == nullptr) {
        // A closed object stays closed: the block is mapped just to run the checks of mapExisting.
        bool valid = mapExisting(Read);
        close();
        return valid ? 1 : 0;
    }
    int32_t initialised = headerField(initialisedOffset);
    if (initialised == 0) {
        close();
    }
    return initialised;
}

int32_t SharedMemoryBlock::capacity()
{
    if (view_ != nullptr) {
        return capacity_;
    }
    MutexGuard guard(*mutex_);
    if (!guard || !mapExisting(Read)) {
        return 0;
    }
    int32_t result = capacity_;
    close();
    return result;
}

uint8_t* SharedMemoryBlock::data()
{
    return view_ != nullptr && headerField(initialisedOffset) == 1 ? view_ + headerBytes : nullptr;
}

bool SharedMemoryBlock::write(const void* bytes, int32_t length)
{
    if (view_ == nullptr || !isOpenForWriting() || length < 0 || length > capacity_) {
        return false;
    }
    MutexGuard guard(*mutex_);
    if (!guard || headerField(initialisedOffset) != 1) {
        return false;
    }
    setHeaderField(usedOffset, length);
    // A length of 0 empties the payload without touching bytes, which may then be null.
    if (length > 0) {
        std::memcpy(view_ + headerBytes, bytes, length);
    }
    return true;
}

bool SharedMemoryBlock::invalidate()
{
    if (view_ == nullptr && !exists()) {
        return false;
    }
    MutexGuard guard(*mutex_);
    if (!guard) {
        return false;
    }
    // Clearing the mark needs a writable view, so a read-only one is exchanged. If nothing valid
    // can be mapped, the result is still true.
    if (!isOpenForWriting()) {
        close();
        mapExisting(Write);
    }
    if (view_ != nullptr) {
        setHeaderField(initialisedOffset, 0);
        // The name goes with the block, unless a publisher has meanwhile replaced it by a new one.
        struct stat mine {};
        struct stat named {};
        int fd = shm_open(mappingName_.c_str(), O_RDONLY | O_CLOEXEC, 0);
        if (fd >= 0) {
            if (fstat(fd_, &mine) == 0 && fstat(fd, &named) == 0 && mine.st_ino == named.st_ino) {
                shm_unlink(mappingName_.c_str());
            }
            ::close(fd);
        }
    }
    close();
    return true;
}

int32_t SharedMemoryBlock::usedSize()
{
    MutexGuard guard(*mutex_);
    if (!guard) {
        return 0;
    }
    // Noted before mapping, since mapExisting sets view_; a view that was open beforehand must
    // stay open.
    bool temporary = view_ == nullptr;
    if (temporary && !mapExisting(Read)) {
        return 0;
    }
    int32_t used = std::max(checkedUsedLength(), 0);
    if (temporary) {
        close();
    }
    return used;
}

bool SharedMemoryBlock::read(void* buffer, int32_t& length)
{
    if (view_ == nullptr) {
        length = 0;
        return false;
    }
    MutexGuard guard(*mutex_);
    int32_t used = guard && headerField(initialisedOffset) == 1 ? checkedUsedLength() : -1;
    if (used < 0) {
        length = 0;
        return false;
    }
    // With 40 bytes used, a length of 100 becomes 40, 16 stays 16 and a negative one becomes 0.
    length = std::clamp(length, 0, used);
    if (length > 0) {
        std::memcpy(buffer, view_ + headerBytes, length);
    }
    return true;
}

bool SharedMemoryBlock::readFixed(void* buffer, int32_t n)
{
    // Read-write is tried first so that a later writeInt can use the same view; open closes the
    // old view before either attempt.
    if ((access_ == Closed || access_ == Write) && !open(ReadWrite) && !open(Read)) {
        return false;
    }
    // The count actually read stays in this local: true is also returned when the block held fewer
    // than n bytes.
    int32_t length = n;
    if (!read(buffer, length)) {
        close();
        return false;
    }
    return true;
}

bool SharedMemoryBlock::writeInt(int32_t value)
{
    if (!isOpenForWriting() && !open(ReadWrite) && !open(Write)) {
        return false;
    }
    // The used length becomes 4, whatever the block held before; a capacity below 4 makes this
    // fail.
    return write(&value, sizeof value);
}

void SharedMemoryBlock::reset()
{
    // With the view gone, invalidate maps the block that the name leads to now, which need not be
    // the one held until here.
    close();
    invalidate();
}

// Meant for work on the pointer from data(): read and write take this same mutex, so other
// processes using them wait meanwhile.
bool SharedMemoryBlock::lock() { return mutex_->lock(); }

bool SharedMemoryBlock::unlock() { return mutex_->unlock(); }

} // namespace platform
