#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

// A mutex that every process of the machine finds by name: a process-shared, robust and recursive
// pthread mutex in a small shared-memory segment of its own. A holder that dies without releasing
// it does not block the others: the next lock takes it over. Objects are created with mode 0660.
// The segment stays in the system after the last user, so processes that meet later share it.
class NamedMutex {
public:
    // Creates the mutex under the name (made valid by sharedObjectName) or opens the existing one.
    explicit NamedMutex(std::string_view name);
    // Releases what this thread still holds through this object.
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool isValid() const { return segment_ != nullptr; }
    const std::string& name() const { return name_; }

    // Waits without a time-out; true once this thread holds the mutex, also when the previous
    // holder ended while holding it. Each lock needs its unlock through the same object.
    bool lock();
    // False when this thread holds nothing through this object.
    bool unlock();

private:
    struct Segment;

    bool attach();

    std::string name_;
    Segment* segment_ = nullptr;
    std::atomic<std::thread::id> owner_ {};
    int holds_ = 0;
};

} // namespace platform
