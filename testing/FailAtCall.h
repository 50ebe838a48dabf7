#pragma once

// Makes a piece of work meet a failing disc at a chosen point: the n-th system call that a test
// picks fails with EIO, as a read error or a disc giving up part way would make it fail.

#include <functional>
#include <string_view>

#include "testing/TracedChild.h"

namespace testing_support {

// The call reads from, or writes to, an open file whose path holds part.
bool readsFrom(const TracedCall& call, std::string_view part);
bool writesTo(const TracedCall& call, std::string_view part);

// Runs work in a forked, traced child (see TracedChild.h) in which the n-th call that picks (n
// from 1) fails. Returns what work returned as the child's exit code, -1 when the child did not
// end normally; failed tells whether the n-th call came.
int runFailingAt(
    int n, const std::function<bool(const TracedCall&)>& picks, const std::function<int()>& work, bool& failed);

} // namespace testing_support
