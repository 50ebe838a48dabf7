/*
 * Compares notices pairwise in order; lists of different length are unequal.
 */
#include "core/notices/Notice.h"

#include <algorithm>

bool NoticeList::equals(const NoticeList& other) const
{
    return std::ranges::equal(items, other.items, [](const Notice& a, const Notice& b) { return a.equals(b); });
}
