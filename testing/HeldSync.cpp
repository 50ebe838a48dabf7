/*
 * Defines fdatasync, write, pwrite and pwrite64 in front of the C library's, so that a test can
 * stretch or skip syncs and see which writes wait. All four share one Disc, which HeldSync arms
 * and disarms; while it is unarmed, calls pass straight through. An armed sync, unless skipped,
 * keeps the files mutex while it waits and then syncs, and a write to a regular file must take
 * that mutex first.
 */
#include "testing/HeldSync.h"

#include <atomic>
#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::HeldSync;

struct Disc {
    std::atomic<bool> armed { false };
    HeldSync::Kind kind = HeldSync::Kind::Skipped;
    std::chrono::milliseconds each {};
    // Held by a sync for as long as it lasts, taken by every write meanwhile.
    std::mutex files;
    std::mutex state;
    std::condition_variable releasing;
    bool released = false;
    std::atomic<int> begun { 0 };
    std::atomic<int> holding { 0 };
};

Disc& disc()
{
    static Disc shared;
    return shared;
}

// The definition this one stands in for: the C library's, or a sanitizer's in front of it.
template <typename Function>
Function* next(const char* name)
{
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

bool isRegularFile(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

template <typename Call>
ssize_t heldWrite(int descriptor, Call call)
{
    Disc& d = disc();
    if (!d.armed || !isRegularFile(descriptor)) {
        return call();
    }
    // Writes also wait for each other here, whatever file they go to.
    std::lock_guard lock(d.files);
    return call();
}

} // namespace

extern "C" int fdatasync(int descriptor)
{
    static auto* const sync = next<int(int)>("fdatasync");
    Disc& d = disc();
    if (!d.armed) {
        return sync(descriptor);
    }
    // Counted before the files mutex is taken, so a sync queued behind another is in begun but not
    // yet in holding.
    ++d.begun;
    if (d.kind == HeldSync::Kind::Skipped) {
        return 0;
    }
    std::lock_guard hold(d.files);
    ++d.holding;
    {
        std::unique_lock lock(d.state);
        // released stays true until the next HeldSync is made, so later syncs pass either wait at
        // once.
        if (d.kind == HeldSync::Kind::UntilRelease) {
            d.releasing.wait(lock, [&] { return d.released; });
        } else {
            d.releasing.wait_for(lock, d.each, [&] { return d.released; });
        }
    }
    // The real sync runs with the files mutex still held: a Timed hold of 50 ms lasts that long
    // plus the sync itself.
    const int result = sync(descriptor);
    --d.holding;
    return result;
}

extern "C" ssize_t write(int descriptor, const void* bytes, size_t count)
{
    static auto* const call = next<ssize_t(int, const void*, size_t)>("write");
    return heldWrite(descriptor, [&] { return call(descriptor, bytes, count); });
}

extern "C" ssize_t pwrite(int descriptor, const void* bytes, size_t count, off_t offset)
{
    static auto* const call = next<ssize_t(int, const void*, size_t, off_t)>("pwrite");
    return heldWrite(descriptor, [&] { return call(descriptor, bytes, count, offset); });
}

extern "C" ssize_t pwrite64(int descriptor, const void* bytes, size_t count, off64_t offset)
{
    static auto* const call = next<ssize_t(int, const void*, size_t, off64_t)>("pwrite64");
    return heldWrite(descriptor, [&] { return call(descriptor, bytes, count, offset); });
}

namespace testing_support {

HeldSync::HeldSync(Kind kind, std::chrono::milliseconds each)
{
    Disc& d = disc();
    {
        std::lock_guard lock(d.state);
        d.kind = kind;
        d.each = each;
        d.released = false;
    }
    d.begun = 0;
    // Armed last, so a sync that sees it finds kind, each and released already set.
    d.armed = true;
}

HeldSync::~HeldSync()
{
    // Must come before the lock below: an UntilRelease sync keeps the files mutex until it is
    // released.
    release();
    Disc& d = disc();
    // A sync under way ends before the writes go their own way again.
    std::lock_guard hold(d.files);
    d.armed = false;
}

void HeldSync::release()
{
    Disc& d = disc();
    {
        std::lock_guard lock(d.state);
        d.released = true;
    }
    d.releasing.notify_all();
}

int HeldSync::begun() const
{
    return disc().begun;
}

int HeldSync::holding() const
{
    return disc().holding;
}

} // namespace testing_support
