#pragma once

// The result queue of an online run: the readings that the regulators keep wait here until the
// data collector fetches them through the online server. Readings are appended as records to the
// packet being filled; full packets wait in order; the server takes the oldest. A packet taken
// stays the queue's until the collector acknowledges it, so a collector that goes away before its
// acknowledgement does not lose it: the next one gets it first. When no packet is free, readings
// are dropped, counted, logged and reported with the next packet.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "online/queue/OnlineQueuePacket.h"

namespace k6200 {

class OnlineQueueCfg;

class OnlineQueue {
public:
    // Empties and creates the folder of the file packets and builds the pool from the counts.
    OnlineQueue(const OnlineQueueCfg& config, std::wstring folder);
    // Deletes every packet file and the folder.
    ~OnlineQueue();
    OnlineQueue(const OnlineQueue&) = delete;
    OnlineQueue& operator=(const OnlineQueue&) = delete;

    // Appends one record; a record that finds no room is dropped and counted as lost.
    void push(const std::vector<uint8_t>& record);
    // The oldest ready packet's content, else the packet being filled, else nothing. empty tells
    // whether the queue holds no further packet, lost whether readings were dropped since the
    // previous pop. A packet still unacknowledged from an earlier pop comes first.
    void pop(std::vector<uint8_t>& out, bool& empty, bool& lost);
    // The collector has the packet of the last pop: it goes back to the pool.
    void acknowledge();
    // The collector went away without acknowledging: the packet is sent again at the next pop.
    void returnUnacknowledged();

    const std::wstring& folder() const { return folder_; }
    std::wstring errorText() const;

private:
    struct Taken {
        OnlineQueuePacket* packet = nullptr;
        bool lost = false;
    };

    OnlineQueuePacket* takeFree(size_t size);
    void release(OnlineQueuePacket* packet);
    void noteLoss(size_t size);

    mutable std::recursive_mutex lock_;
    std::wstring folder_;
    uint32_t optimalPacket_;
    std::vector<std::unique_ptr<OnlineQueuePacket>> packets_;
    std::vector<OnlineQueuePacket*> freeMemory_;
    std::vector<OnlineQueuePacket*> freeFiles_;
    std::deque<OnlineQueuePacket*> ready_;
    OnlineQueuePacket* filling_ = nullptr;
    Taken taken_;
    std::wstring errorText_;
    bool lost_ = false;
    uint64_t lostBytes_ = 0;
    uint64_t lossReportThreshold_ = 0;
};

} // namespace k6200
