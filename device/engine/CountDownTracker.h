#pragma once

#include <cstdint>
#include <mutex>

class DataProcessor;

// The seconds of the longest result of a run that have passed, for the count-down window. The
// engine owns one: it resets it and lets it consider every processor of every unit once per run;
// only the measuring loop of the unit that owns the tracked processor updates it, and the window
// reads it from the user interface. Every field is guarded by the lock.
class CountDownTracker {
public:
    CountDownTracker() = default;
    CountDownTracker(const CountDownTracker&) = delete;
    CountDownTracker& operator=(const CountDownTracker&) = delete;

    void reset();
    // Tracks the processor when its measuring time is the longest so far and not below the
    // run's "minimal meas count down global" setting.
    void consider(DataProcessor* processor, int32_t minimumSeconds);
    // After every processor was considered: the tracked one counts its elapsed time.
    void prepare();
    void clearStarted();
    // After every measured block, on the loop of the tracked processor's unit.
    void update();

    DataProcessor* tracked() const;
    int32_t shownSeconds() const;
    double totalSeconds() const;

private:
    mutable std::mutex lock_;
    DataProcessor* processor_ = nullptr;
    int32_t shownSeconds_ = 0;
    double totalSeconds_ = 0.0;
    double elapsed_ = 0.0;
    bool started_ = false;
    double resultSeconds_ = 0.0;
    double stepSeconds_ = 0.0;
    double firstOffset_ = 0.0;
    bool valid_ = false;
};
