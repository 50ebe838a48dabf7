/*
 * Keeps one state per dialog parameter: reset sizes the table, merge folds in the comparison of
 * one more item, and markChanged records an edit by the user.
 */
#include "core/util/ParamChangeTable.h"

#include <algorithm>

void ParamChangeTable::reset(int n)
{
    // A negative n gives an empty table.
    states_.assign(static_cast<size_t>(std::max(n, 0)), Unset);
}

void ParamChangeTable::setState(int i, int32_t state)
{
    if (inside(i)) {
        states_[static_cast<size_t>(i)] = state;
    }
}

void ParamChangeTable::merge(int i, bool same)
{
    if (!inside(i)) {
        return;
    }
    int32_t& state = states_[static_cast<size_t>(i)];
    if (!same) {
        // This overrides Changed too, so merging belongs before the user's edits.
        state = Differs;
    } else if (state == Unset) {
        state = Same;
    }
}

void ParamChangeTable::markChanged(int i)
{
    setState(i, Changed);
}

bool ParamChangeTable::differs(int i) const
{
    return !inside(i) || states_[static_cast<size_t>(i)] == Differs;
}

bool ParamChangeTable::isChanged(int i) const
{
    return inside(i) && states_[static_cast<size_t>(i)] == Changed;
}

bool ParamChangeTable::anyChanged() const
{
    return std::find(states_.begin(), states_.end(), Changed) != states_.end();
}
