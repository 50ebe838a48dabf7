/*
 * Gives the test binary its own operator new and delete on top of malloc and free, with each new
 * reporting to the calling thread's active counter. Counters form a stack through outer_: the
 * constructor puts itself on top and the destructor restores the one below, so they must end in
 * reverse order of creation.
 */
#include "testing/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace testing_support {
namespace {

// One pointer per thread keeps other threads' allocations out of the count and needs no lock.
thread_local AllocationCounter* activeCounter = nullptr;

} // namespace

void countAllocation()
{
    if (activeCounter != nullptr) {
        ++activeCounter->count_;
    }
}

AllocationCounter::AllocationCounter()
    : outer_(activeCounter)
{
    activeCounter = this;
}

AllocationCounter::~AllocationCounter()
{
    activeCounter = outer_;
}

} // namespace testing_support

namespace {

void* allocate(std::size_t size)
{
    // malloc(0) may return null, which would be mistaken for exhausted memory.
    if (size == 0) {
        size = 1;
    }
    for (;;) {
        if (void* p = std::malloc(size)) {
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        // The handler may have released memory, so malloc is tried again; the loop ends by
        // success, a removed handler or an exception.
        handler();
    }
}

} // namespace

void* operator new(std::size_t size)
{
    testing_support::countAllocation();
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    testing_support::countAllocation();
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    testing_support::countAllocation();
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    testing_support::countAllocation();
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
