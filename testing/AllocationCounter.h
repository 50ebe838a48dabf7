#pragma once

namespace testing_support {

// Counts the calls of the global operator new made by the current thread while a counter is
// alive, to show that a processing path allocates nothing. Linking this helper replaces the
// global operator new and delete of the test binary (both by malloc and free).
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    int count() const { return count_; }

private:
    friend void countAllocation();
    int count_ = 0;
    AllocationCounter* outer_;
};

// Called by the replaced operator new: adds one to the current thread's innermost counter.
void countAllocation();

} // namespace testing_support
