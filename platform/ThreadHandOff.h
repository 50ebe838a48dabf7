#pragma once

// Qt's event queue locks with futexes, which ThreadSanitizer does not see: an event that one thread
// builds and posts and the user-interface thread then reads would be reported as a race. Marking
// the hand-off on both sides tells it what the queue's lock already guarantees. Nothing in other
// builds.

#if defined(__SANITIZE_THREAD__)
#define ORV_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORV_THREAD_SANITIZER 1
#endif
#endif

#if defined(ORV_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {

// Called by the thread that built the object, just before it is handed over.
inline void markHandedOver([[maybe_unused]] const void* object)
{
#if defined(ORV_THREAD_SANITIZER)
    __tsan_release(const_cast<void*>(object));
#endif
}

// Called by the thread that receives the object, before it reads it.
inline void markTakenOver([[maybe_unused]] const void* object)
{
#if defined(ORV_THREAD_SANITIZER)
    __tsan_acquire(const_cast<void*>(object));
#endif
}

} // namespace platform
