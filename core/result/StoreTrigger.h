#pragma once

// Decides when continuous saving starts a new portion of files: after a time interval (optionally
// on whole minutes, hours or days), after a volume of appended result bytes, or after a number of
// results. The measuring threads start, tick and feed it; the user interface acknowledges a
// stored portion. Every operation holds the trigger's lock; the flags and the fired time that the
// hardware module and the analyser poll are atomics, so they read them without it.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/util/FileTime.h"

class StoreTrigger {
public:
    // Results after which a portion is due, whatever the other limits say.
    static constexpr uint32_t resultLimit = 3225806;

    // The process-wide trigger.
    static StoreTrigger& instance();

    StoreTrigger() = default;
    StoreTrigger(const StoreTrigger&) = delete;
    StoreTrigger& operator=(const StoreTrigger&) = delete;

    // interval in 100-ns units, 0 for none; resets every count and flag.
    void configure(bool enabled, uint64_t byteLimit, uint64_t interval, bool align);
    // The first call after configure makes the first portion due at once and places the interval grid.
    void start(FILETIME now);
    void tick(FILETIME now);
    // Bytes of one appended record.
    void addData(uint64_t bytes);
    // The due portion was stored.
    void acknowledge();
    void setTimeRangeNaming(bool on);
    // A result could not be appended; the hardware module ends the measurement when it sees it.
    void setDataWriteFailed();

    // Read without the lock.
    bool enabled() const { return enabled_.load(); }
    bool fired() const { return fired_.load(); }
    FILETIME firedTime() const { return fileTimeFromTicks(static_cast<int64_t>(firedTime_.load())); }
    bool timeRangeNaming() const { return timeRangeNaming_.load(); }
    bool dataWriteFailed() const { return dataWriteFailed_.load(); }

    FILETIME nextDueTime() const;
    FILETIME currentTime() const;
    uint64_t appendedBytes() const;
    uint32_t resultCount() const;

private:
    // Called with the lock held.
    void fire(uint64_t at);

    mutable std::recursive_mutex lock_;
    std::atomic<bool> enabled_ { false };
    uint64_t byteLimit_ = 0;
    uint64_t interval_ = 0;
    bool intervalActive_ = false;
    bool align_ = false;
    std::atomic<bool> timeRangeNaming_ { false };
    uint32_t resultCount_ = 0;
    std::atomic<bool> dataWriteFailed_ { false };
    std::atomic<bool> fired_ { false };
    bool startPending_ = false;
    uint64_t appendedBytes_ = 0;
    uint64_t nextDue_ = 0;
    uint64_t current_ = 0;
    std::atomic<uint64_t> firedTime_ { 0 };
};
