#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/stream/StreamFile.h"
#include "core/util/FileTime.h"
#include "device/source/SignalSettings.h"
#include "core/records/RecordFormat.h"
#include "core/instrument/MeasuringUnit.h"
#include "platform/Event.h"
#include "platform/HugePageBuffer.h"

// The producer of sample blocks for one measuring unit. A reader thread of its own fills a ring of
// preallocated blocks; the device's loop thread takes them in order with getBlock. The ring is
// full at one block less than it holds, so the block handed out last stays untouched until the
// consumer asks for the next one and may be used in place until then.
class SignalSource {
public:
    SignalSource();
    virtual ~SignalSource();
    SignalSource(const SignalSource&) = delete;
    SignalSource& operator=(const SignalSource&) = delete;

    virtual bool isSimulated() const { return true; }
    // A stored record: it hands out only blocks with valid heads in their order, passing over
    // damage itself, and is never connected again after a failure, as it would fail again there.
    virtual bool isRecordReplay() const { return false; }
    // The 16-byte head of a block follows its samples, as the measuring unit sends it.
    virtual bool isHeadFirst() const { return false; }
    virtual std::wstring name() const { return L"LIVE"; }
    virtual FILETIME getStartTime() { return fileTimeNow(); }
    virtual bool hasAcChannel(int) const { return true; }
    virtual bool hasDcChannel(int) const { return true; }
    virtual bool hasSpeedChannel(int) const { return true; }
    virtual bool canDecimateTo(int32_t) const { return true; }
    virtual bool supportsSampleRate(int32_t rate) const;
    virtual int32_t defaultSampleRate() const { return 32768; }

    // The unit stays the caller's; false for none.
    virtual bool attach(k6200::MeasuringUnit* unit);
    virtual bool connect() = 0;
    // After a failed connect: no unit is there to connect to at all, so a retry is in vain.
    virtual bool unitMissing() const { return false; }
    virtual bool disconnect() = 0;
    virtual bool setSignalSettings(const SignalSettings& settings) = 0;
    virtual bool setup() = 0;
    virtual bool startReading(int32_t preBlocks) = 0;
    virtual bool stopTransfer() = 0;
    // The next filled block; false once the source has no more to give.
    virtual bool getBlock(const uint8_t*& block, uint32_t& length) = 0;
    virtual uint32_t bufferedBytes() const { return 0; }

    // Raw dump of every block read, into a file of its own per unit and reader start in the folder.
    void setRawDump(bool on, const std::filesystem::path& folder);
    // The file of the current or last dump; empty when none was written.
    std::filesystem::path dumpPath() const;

    const k6200::RecordFormat& format() const { return format_; }
    // The settings last given to setSignalSettings.
    const SignalSettings& pendingSettings() const { return pendingSettings_; }
    const std::wstring& logName() const { return name_; }
    bool supplySwitchedOn() const { return supplySwitchedOn_; }
    bool readerActive() const { return readerActive_.load(); }
    bool nonRealTime() const { return nonRealTime_; }

    std::atomic<bool> loopPlayback { false };

protected:
    // The kinds' reader side.
    virtual void readerLoop();
    virtual bool readBlock(uint8_t* buffer, uint32_t length) = 0;
    virtual bool onReadingStart() = 0;
    virtual bool onReadingStop() = 0;
    // The ring is full: true waits for space, false stops reading.
    virtual bool onInputBufferFull() = 0;

    void allocRing(uint32_t blockLength, uint32_t totalBytes, uint32_t rtMin, uint32_t rtMax);
    bool startReaderThread();
    // Never from the reader thread: it waits for that thread to end.
    void stopReading();
    bool getBlockFromRing(const uint8_t*& block, uint32_t& length);
    void freeRing();

    // The block the reader fills next; called once per block, before filling it.
    uint8_t* writeBlock();
    // Hands the block just filled to the consumer (dump, count, wake, advance) and waits while the
    // ring is full; false when reading shall end.
    bool commitBlock();
    void dumpBytes(const uint8_t* bytes, uint32_t count);
    void reportError(int code);

    k6200::MeasuringUnit* unit_ = nullptr;
    k6200::ModuleStatus* unitStatus_ = nullptr;
    std::wstring name_;
    k6200::RecordFormat format_;
    SignalSettings pendingSettings_;
    bool supplySwitchedOn_ = false;

    std::atomic<bool> running_ { false };
    std::atomic<bool> readerActive_ { false };
    std::atomic<bool> stopRequested_ { true };
    std::atomic<bool> endOfData_ { false };
    std::atomic<bool> readError_ { false };

    uint32_t blockLength_ = 0;
    std::atomic<uint32_t> bytesWaiting_ { 0 };

private:
    void readerBody();
    void openDump();
    void reportRealTime(bool nonRealTime);

    uint32_t rtMin_ = 0;
    uint32_t rtMax_ = 0;
    bool nonRealTime_ = false;
    uint32_t blockCount_ = 0;
    uint32_t fullCount_ = 0;
    // The blocks one after another; left unfilled, as every block is written before it is read.
    // The reader fills the lowest block that is neither waiting nor still with the consumer, so
    // only as much of the ring is touched as the longest backlog needs.
    platform::HugePageBuffer ring_;
    uint32_t writeIndex_ = 0;
    // Under lock_: the filled blocks in the order they were filled (filledCount_ of them from
    // queueHead_ on), which blocks are in use, and the one the consumer has.
    std::vector<uint32_t> queue_;
    std::vector<uint8_t> inUse_;
    uint32_t queueHead_ = 0;
    uint32_t consumerBlock_ = 0;
    bool consumerHasBlock_ = false;
    uint32_t filledCount_ = 0;
    platform::Event dataEvent_ { platform::Event::Reset::Auto };
    platform::Event spaceEvent_ { platform::Event::Reset::Auto };
    std::mutex lock_;
    std::thread reader_;

    mutable std::mutex dumpLock_;
    bool dumpWanted_ = false;
    std::filesystem::path dumpFolder_;
    std::filesystem::path dumpPath_;
    bool dumping_ = false;
    k6200::StreamFile dumpFile_;
};
