#pragma once

#include <cstdint>
#include <vector>

// Per-parameter state of a settings dialog that edits several items at once: whether a parameter
// has the same value in all items (so it can be shown), differs (shown as "-"), or was changed by
// the user (so only it is applied to every item).
class ParamChangeTable {
public:
    enum State : int32_t { Unset = 0, Same = 1, Differs = 2, Changed = 3 };

    // n parameters, all unset.
    void reset(int n);
    int count() const { return static_cast<int>(states_.size()); }
    // The setters ignore parameter numbers outside the table.
    void setState(int i, int32_t state);
    // Folds one more item's comparison in: a difference sticks, sameness only fills an unset state.
    void merge(int i, bool same);
    void markChanged(int i);
    // Outside the table a parameter counts as differing, so nothing unknown is shown as a value.
    bool differs(int i) const;
    bool isChanged(int i) const;
    bool anyChanged() const;

private:
    bool inside(int i) const { return i >= 0 && i < count(); }

    std::vector<int32_t> states_;
};
