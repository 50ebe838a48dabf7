#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The texts of one language as one immutable set: for every registered text (by its slot) the
// translated text, or null where the English default holds. A load builds a new set beside the one
// in force and publishes it with a single atomic store. Published sets are kept to the end of the
// process, so a reader holding a text's reference keeps a valid text; a set costs only its
// translations, and languages change rarely (start-up and the language setting).
class TextSet {
public:
    // A draft of the next set, starting as a copy of the set in force.
    static std::unique_ptr<TextSet> draftFromCurrent();
    // Makes the set the one in force.
    static void publish(std::unique_ptr<TextSet> set);
    // The set in force; null while no language has been published.
    static const TextSet* current();

    // A new place for a text being registered.
    static uint32_t allocateSlot();

    // The translation of a slot, or null for its default.
    const std::wstring* find(uint32_t slot) const { return slot < texts_.size() ? texts_[slot] : nullptr; }

    void setText(uint32_t slot, std::wstring_view text);
    void setDefault(uint32_t slot);

private:
    std::vector<const std::wstring*> texts_;
    std::deque<std::wstring> translations_; // the texts this set brought in; earlier sets own the rest
};
