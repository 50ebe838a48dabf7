#pragma once

// The measuring engine's state as it publishes it in shared memory: the global block with the card
// count, one status record per card, the multiplexer and the online relay board. The watchdog
// refreshes the copy; connection threads pack it into the status reply.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SharedMemoryBlock.h"

namespace r2616 {

inline constexpr int32_t cardStatusBytes = 33;
inline constexpr int32_t multiplexerStatusBytes = 16;
inline constexpr int32_t onlineBoardStatusBytes = 3728;
inline constexpr int32_t globalBlockBytes = 8;
// More cards than any installation holds; a damaged count opens no more blocks than this.
inline constexpr int32_t maxCardCount = 64;

// The ids of the engine's blocks.
std::string cardBlockId(int32_t card);
inline constexpr const char* globalBlockId = "R2600_GLOBAL";
inline constexpr const char* multiplexerBlockId = "R2600_MULTIPLEXER";
inline constexpr const char* onlineBoardBlockId = "R2600_ONLINE_BOARD";
inline constexpr const char* watchdogBlockId = "R2600_WATCHDOG";
inline constexpr const char* stopRequestBlockId = "R2600_STOP_RQ";
inline constexpr const char* timeSetConfirmBlockId = "TS_CONFIRM";

class EngineStatus {
public:
    // Opens the blocks and reads them once.
    EngineStatus();
    EngineStatus(const EngineStatus&) = delete;
    EngineStatus& operator=(const EngineStatus&) = delete;

    void refresh();
    // The status reply: version 0 alone while the global block cannot be read, else version 1, the
    // global block's first word, the card records and the multiplexer and board parts.
    std::vector<uint8_t> pack();

private:
    template <size_t N> struct Entry {
        explicit Entry(const std::string& id)
            : block(id)
        {
        }
        platform::SharedMemoryBlock block;
        std::array<uint8_t, N> copy {};
        bool read = false;
    };
    using CardEntry = Entry<cardStatusBytes>;

    static std::unique_ptr<CardEntry> makeCard(int32_t card);
    static void readCard(CardEntry& card);
    template <size_t N> static void readEntry(Entry<N>& entry);
    void refreshLocked();

    std::recursive_mutex mutex_;
    Entry<multiplexerStatusBytes> multiplexer_ { multiplexerBlockId };
    Entry<onlineBoardStatusBytes> board_ { onlineBoardBlockId };
    platform::SharedMemoryBlock global_ { globalBlockId };
    std::array<int32_t, 2> globalCopy_ { -1, -1 };
    int32_t lastCount_ = -1;
    bool valid_ = false;
    std::vector<std::unique_ptr<CardEntry>> cards_;
};

} // namespace r2616
