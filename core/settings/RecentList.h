#pragma once

#include <memory>
#include <vector>

// A bounded most-recently-used list of owned copies, the newest last. Adding an item that is
// already there moves it to the end; adding to a full list drops the oldest.
// Items compare with `equals` when they have it (bearing records), else with ==.
template <typename T> class RecentList {
public:
    explicit RecentList(int capacity)
        : capacity_(capacity)
    {
        items_.reserve(static_cast<size_t>(capacity));
    }

    // For records: a null record adds nothing. Returns the stored copy.
    T* addBearing(const T* record) { return record != nullptr ? add(*record) : nullptr; }
    // For plain values.
    void addValue(const T& value) { add(value); }

    // Null outside 0 .. count-1.
    T* at(int index) const
    {
        return index >= 0 && index < count() ? items_[static_cast<size_t>(index)].get() : nullptr;
    }
    void clear() { items_.clear(); }
    int count() const { return static_cast<int>(items_.size()); }
    int capacity() const { return capacity_; }

private:
    static bool same(const T& a, const T& b)
    {
        if constexpr (requires { a.equals(b); }) {
            return a.equals(b);
        } else {
            return a == b;
        }
    }

    T* add(const T& item)
    {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (same(**it, item)) {
                std::unique_ptr<T> found = std::move(*it);
                items_.erase(it);
                items_.push_back(std::move(found));
                return items_.back().get();
            }
        }
        if (capacity_ <= 0) {
            return nullptr;
        }
        if (count() == capacity_) {
            items_.erase(items_.begin());
        }
        items_.push_back(std::make_unique<T>(item));
        return items_.back().get();
    }

    std::vector<std::unique_ptr<T>> items_;
    int capacity_;
};
