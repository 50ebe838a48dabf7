#pragma once

// Publishes the latest result of one measurement in shared memory for the monitoring server: four
// blocks named "R2600_<name>_STATUS", "_PARAM", "_HEAD" and "_DATA" and the group mutex
// "R2600_<name>" that readers hold while they read HEAD and DATA, so they never see the header of
// one result with the data of another. After every save the cell's regulator decides whether the
// reading goes to the result queue.

#include <cstdint>
#include <memory>
#include <string>

#include "online/cell/OnlineData.h"
#include "online/regulator/OnlineRegulator.h"
#include "platform/NamedMutex.h"
#include "platform/SharedMemoryBlock.h"
#include "signal/processor/OnlineCellProvider.h"

namespace k6200 {

class OnlineCell : public OnlineResultCell {
public:
    static constexpr int32_t statusBytes = 4;
    static constexpr int32_t paramBytes = 99;
    static constexpr uint32_t savedBit = 1;

    // Throws std::runtime_error with the reason when the cell cannot be made. Without a queue the
    // cell has no regulator.
    OnlineCell(DataBuffer* buffer, const std::string& name, OnlineQueue* queue, const OnlineQueueCfg& config,
        const RegulatorFolders& folders);
    // Withdraws the blocks, so readers see the measurement gone.
    ~OnlineCell() override;

    void save() override;

    const std::string& name() const { return data_.name(); }
    OnlineRegulator* regulator() const { return regulator_.get(); }

    // The names the cell's blocks and mutex have for a description name.
    static std::string blockId(const std::string& name, const char* block);
    static std::string groupMutexName(const std::string& name);

private:
    std::unique_ptr<platform::SharedMemoryBlock> createBlock(const char* block, int32_t capacity);
    void writeStatus();

    OnlineData data_;
    uint32_t status_ = 0;
    bool logSaves_ = false;
    platform::NamedMutex group_;
    std::unique_ptr<platform::SharedMemoryBlock> statusBlock_;
    std::unique_ptr<platform::SharedMemoryBlock> paramBlock_;
    std::unique_ptr<platform::SharedMemoryBlock> headBlock_;
    std::unique_ptr<platform::SharedMemoryBlock> dataBlock_;
    std::unique_ptr<OnlineRegulator> regulator_;
};

} // namespace k6200
