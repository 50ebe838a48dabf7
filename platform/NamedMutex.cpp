#include "platform/NamedMutex.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SharedObjectName.h"

namespace platform {

namespace {

constexpr mode_t objectMode = 0660;
constexpr uint32_t segmentReady = 0x4D545831; // set once the mutex is initialised

// How long an opener waits for the creator to finish; far longer than initialising takes, so
// running out means the creator died half-way.
constexpr auto creatorGrace = std::chrono::seconds(2);

template <typename Condition> bool waitFor(Condition condition)
{
    auto deadline = std::chrono::steady_clock::now() + creatorGrace;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

struct NamedMutex::Segment {
    // Zero (the file's fill) until the creator has initialised the mutex.
    std::atomic<uint32_t> state;
    pthread_mutex_t mutex;
};

NamedMutex::NamedMutex(std::string_view name)
    : name_(sharedObjectName(name))
{
    // A segment whose creator died before finishing it is removed and made again, once.
    if (!attach()) {
        attach();
    }
}

bool NamedMutex::attach()
{
    bool creator = true;
    int fd = shm_open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, objectMode);
    if (fd < 0 && errno == EEXIST) {
        creator = false;
        fd = shm_open(name_.c_str(), O_RDWR | O_CLOEXEC, 0);
    }
    if (fd < 0) {
        return false;
    }
    bool sized = true;
    if (creator) {
        // The mode must not depend on the umask of whoever comes first.
        sized = fchmod(fd, objectMode) == 0 && ftruncate(fd, sizeof(Segment)) == 0;
    } else {
        sized = waitFor([fd] {
            struct stat info {};
            return fstat(fd, &info) == 0 && info.st_size >= static_cast<off_t>(sizeof(Segment));
        });
    }
    void* view = sized ? mmap(nullptr, sizeof(Segment), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (view == MAP_FAILED) {
        if (!creator && !sized) {
            shm_unlink(name_.c_str());
        }
        return false;
    }
    auto* segment = static_cast<Segment*>(view);
    if (creator) {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        int rc = pthread_mutex_init(&segment->mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
        if (rc != 0) {
            munmap(view, sizeof(Segment));
            shm_unlink(name_.c_str());
            return false;
        }
        segment->state.store(segmentReady, std::memory_order_release);
    } else if (!waitFor([segment] { return segment->state.load(std::memory_order_acquire) == segmentReady; })) {
        munmap(view, sizeof(Segment));
        shm_unlink(name_.c_str());
        return false;
    }
    segment_ = segment;
    return true;
}

NamedMutex::~NamedMutex()
{
    if (segment_ == nullptr) {
        return;
    }
    if (owner_.load() == std::this_thread::get_id()) {
        while (holds_ > 0 && unlock()) {
        }
    }
    munmap(segment_, sizeof(Segment));
}

bool NamedMutex::lock()
{
    if (segment_ == nullptr) {
        return false;
    }
    int rc = pthread_mutex_lock(&segment_->mutex);
    if (rc == EOWNERDEAD) {
        // The holder died; what it guarded may be half-written, but the mutex itself is sound again.
        rc = pthread_mutex_consistent(&segment_->mutex);
    }
    if (rc != 0) {
        return false;
    }
    if (owner_.load() == std::this_thread::get_id()) {
        ++holds_;
    } else {
        owner_.store(std::this_thread::get_id());
        holds_ = 1;
    }
    return true;
}

bool NamedMutex::unlock()
{
    if (segment_ == nullptr) {
        return false;
    }
    // Only a hold this thread took through this object is released; the system would refuse the
    // others too, but asking it to release a mutex nobody holds is a misuse the thread checker reports.
    if (owner_.load() != std::this_thread::get_id() || holds_ == 0) {
        return false;
    }
    if (holds_ == 1) {
        // Cleared before the release, so a thread taking over never sees itself named stale.
        owner_.store(std::thread::id());
    }
    if (pthread_mutex_unlock(&segment_->mutex) != 0) {
        if (holds_ == 1) {
            owner_.store(std::this_thread::get_id());
        }
        return false;
    }
    --holds_;
    return true;
}

} // namespace platform
