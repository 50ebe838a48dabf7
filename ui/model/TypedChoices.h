#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/model/ParamEditCycle.h"

// The entries of a row's choice list with the values they stand for. The entry of the present
// value is found by comparing values with ==, never by their bytes.
template <class T>
class TypedChoices {
public:
    void add(std::wstring label, T value) { entries_.push_back({ std::move(label), std::move(value) }); }
    // The last entry: opens the text entry.
    void addManualEntry(std::wstring label) { entries_.push_back({ std::move(label), std::nullopt }); }

    void fill(std::vector<ParamChoice>& choices, const T& present) const
    {
        for (const Entry& entry : entries_) {
            choices.push_back(ParamChoice { entry.value ? 0 : ParamEditCycle::manualEntryId, entry.label,
                entry.value && *entry.value == present });
        }
    }
    // The value of an entry; none for the manual entry or an index out of range.
    const T* value(int index) const
    {
        if (index < 0 || index >= static_cast<int>(entries_.size()) || !entries_[static_cast<size_t>(index)].value)
            return nullptr;
        return &*entries_[static_cast<size_t>(index)].value;
    }
    // The label of the entry standing for the value, or the fallback.
    std::wstring labelOf(const T& present, const std::wstring& fallback) const
    {
        for (const Entry& entry : entries_) {
            if (entry.value && *entry.value == present)
                return entry.label;
        }
        return fallback;
    }

private:
    struct Entry {
        std::wstring label;
        std::optional<T> value;
    };
    std::vector<Entry> entries_;
};
