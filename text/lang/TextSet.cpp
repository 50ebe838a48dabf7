/*
 * Builds and publishes the sets of translated texts. A loader takes a draft, changes it with
 * setText and setDefault and hands it to publish; from then on readers get it through current. A
 * draft copies only pointers, so some of its texts may live in earlier sets, and publishedSets
 * therefore keeps all of them.
 */
#include "text/lang/TextSet.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<uint32_t> slotCount{0};
std::atomic<const TextSet*> currentSet{nullptr};

std::mutex& publishedLock()
{
    static std::mutex lock;
    return lock;
}

// Every set ever published; readers may still hold references into any of them.
std::vector<std::unique_ptr<const TextSet>>& publishedSets()
{
    static std::vector<std::unique_ptr<const TextSet>> sets;
    return sets;
}

} // namespace

uint32_t TextSet::allocateSlot()
{
    return slotCount.fetch_add(1, std::memory_order_relaxed);
}

std::unique_ptr<TextSet> TextSet::draftFromCurrent()
{
    auto draft = std::make_unique<TextSet>();
    if (const TextSet* set = current()) {
        draft->texts_ = set->texts_;
    }
    // Slots allocated since the copied set was built start at null, which means the English
    // default.
    draft->texts_.resize(slotCount.load(std::memory_order_relaxed), nullptr);
    return draft;
}

void TextSet::publish(std::unique_ptr<TextSet> set)
{
    std::lock_guard guard(publishedLock());
    publishedSets().push_back(std::move(set));
    // The release store pairs with the acquire load in current: a reader that sees the new pointer
    // also sees the filled set behind it.
    currentSet.store(publishedSets().back().get(), std::memory_order_release);
}

const TextSet* TextSet::current()
{
    return currentSet.load(std::memory_order_acquire);
}

void TextSet::setText(uint32_t slot, std::wstring_view text)
{
    if (slot < texts_.size()) {
        // Growing a deque at its end leaves its elements in place, so the pointers already stored
        // in texts_ stay valid.
        texts_[slot] = &translations_.emplace_back(text);
    }
}

void TextSet::setDefault(uint32_t slot)
{
    if (slot < texts_.size()) {
        texts_[slot] = nullptr;
    }
}
