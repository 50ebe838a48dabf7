/*
 * Keeps a private copy of each engine block under one mutex, so that a reply is packed from a
 * single refresh and never from a half-updated set. A refresh reads the global block first; its
 * card count decides whether the card entries are built anew or only read again. Packing then
 * works from the copies without touching shared memory.
 */
#include "server/engine/EngineStatus.h"

#include <algorithm>

#include "core/stream/LittleEndian.h"

namespace r2616 {

namespace {

// The error code of a card whose record cannot be read: "not used".
constexpr uint32_t cardNotUsed = 1;

} // namespace

std::string cardBlockId(int32_t card) { return "R2600_CARD" + std::to_string(card); }

EngineStatus::EngineStatus()
{
    std::lock_guard lock(mutex_);
    // refreshLocked returns early without the global block, so these two get their first read
    // here.
    readEntry(multiplexer_);
    readEntry(board_);
    refreshLocked();
}

template <size_t N> void EngineStatus::readEntry(Entry<N>& entry)
{
    entry.read = entry.block.readFixed(entry.copy.data(), static_cast<int32_t>(N));
    if (!entry.read) {
        entry.copy.fill(0);
    }
}

void EngineStatus::readCard(CardEntry& card)
{
    card.read = card.block.readFixed(card.copy.data(), cardStatusBytes);
    if (!card.read) {
        card.copy.fill(0);
        // An unreadable card stays in the list as zeros with this code at byte 12, which keeps the
        // records after it in their places.
        k6200::storeU32LE(card.copy.data() + 12, cardNotUsed);
    }
}

std::unique_ptr<EngineStatus::CardEntry> EngineStatus::makeCard(int32_t card)
{
    auto entry = std::make_unique<CardEntry>(cardBlockId(card));
    k6200::storeU32LE(entry->copy.data(), cardStatusBytes);
    readCard(*entry);
    return entry;
}

void EngineStatus::refresh()
{
    std::lock_guard lock(mutex_);
    refreshLocked();
}

// The caller holds mutex_. Without the global block the multiplexer and board copies stay as they
// were, but pack sends none of them while valid_ is false.
void EngineStatus::refreshLocked()
{
    uint8_t global[globalBlockBytes] = {};
    k6200::storeU32LE(global, globalBlockBytes);
    if (!global_.readFixed(global, globalBlockBytes)) {
        valid_ = false;
        cards_.clear();
        return;
    }
    valid_ = true;
    const auto count = static_cast<int32_t>(k6200::loadU32LE(global + 4));
    if (count != lastCount_) {
        cards_.clear();
        // A count of 70 opens 64 blocks and a count of -3 opens none.
        const int32_t opened = std::clamp(count, 0, maxCardCount);
        for (int32_t card = 0; card < opened; ++card) {
            cards_.push_back(makeCard(card));
        }
    } else {
        for (auto& card : cards_) {
            readCard(*card);
        }
    }
    globalCopy_ = { static_cast<int32_t>(k6200::loadU32LE(global)), count };
    lastCount_ = count;
    readEntry(multiplexer_);
    readEntry(board_);
}

std::vector<uint8_t> EngineStatus::pack()
{
    std::lock_guard lock(mutex_);
    std::vector<uint8_t> out;
    if (!valid_) {
        k6200::appendU32LE(out, 0);
        return out;
    }
    // With two cards and both parts present: 12 + 66 + 8 + 16 + 3728 = 3830 bytes.
    out.reserve(12 + cards_.size() * cardStatusBytes + 8 + multiplexerStatusBytes + onlineBoardStatusBytes);
    k6200::appendU32LE(out, 1);
    k6200::appendU32LE(out, static_cast<uint32_t>(globalCopy_[0]));
    // The number of records that follow, which can be lower than the published count.
    k6200::appendU32LE(out, static_cast<uint32_t>(cards_.size()));
    // A count that came back unchanged after the global block was gone finds no card entries: the
    // next refresh then opens them again.
    lastCount_ = static_cast<int32_t>(cards_.size());
    for (const auto& card : cards_) {
        out.insert(out.end(), card->copy.begin(), card->copy.end());
    }
    // The flag tells the reader whether the record follows; 0 is followed directly by the next
    // part.
    k6200::appendU32LE(out, multiplexer_.read ? 1 : 0);
    if (multiplexer_.read) {
        out.insert(out.end(), multiplexer_.copy.begin(), multiplexer_.copy.end());
    }
    k6200::appendU32LE(out, board_.read ? 1 : 0);
    if (board_.read) {
        out.insert(out.end(), board_.copy.begin(), board_.copy.end());
    }
    return out;
}

} // namespace r2616
