#pragma once

#include <atomic>

#include "core/records/RecordPlayer.h"
#include "device/source/SignalSource.h"

// Replays a stored record through its player: the blocks as they were stored, from the player's
// play position on, optionally in a loop. The player stays its owner's.
class SignalSourceRec : public SignalSource {
public:
    explicit SignalSourceRec(k6200::RecordPlayer* player);
    ~SignalSourceRec() override;

    bool isRecordReplay() const override { return true; }
    bool isHeadFirst() const override;
    // The record's name.
    std::wstring name() const override;
    // The time of the block at the player's position.
    FILETIME getStartTime() override;
    bool hasAcChannel(int channel) const override;
    bool hasDcChannel(int channel) const override;
    bool hasSpeedChannel(int channel) const override;
    bool canDecimateTo(int32_t rate) const override;
    bool supportsSampleRate(int32_t rate) const override;
    int32_t defaultSampleRate() const override;

    // Takes the record's format; false without a player.
    bool attach(k6200::MeasuringUnit* unit) override;
    bool connect() override;
    bool disconnect() override;
    // Keeps the settings, and answers whether the record can deliver them.
    bool setSignalSettings(const SignalSettings& settings) override;
    bool setup() override { return true; }
    // Starts preBlocks blocks before the player's position, never before the first block.
    bool startReading(int32_t preBlocks) override;
    bool stopTransfer() override;
    // Every block handed out moves the player's position on by one.
    bool getBlock(const uint8_t*& block, uint32_t& length) override;

protected:
    bool readBlock(uint8_t* buffer, uint32_t length) override;
    bool onReadingStart() override { return true; }
    bool onReadingStop() override { return true; }
    bool onInputBufferFull() override { return true; }

private:
    k6200::RecordPlayer* player_;
    // The unit error of a record that could not be read on, from the reader to the loop.
    std::atomic<int> readFailure_ { 0 };
};
