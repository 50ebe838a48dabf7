#pragma once

#include <string>
#include <string_view>
#include <vector>

// The first label, in list order, that begins with the prefix regardless of letter case; -1 when
// none does. An empty prefix matches the first label.
int findByPrefix(const std::vector<std::wstring>& labels, std::wstring_view prefix);

// The row to show at the top so that the found row has up to five rows above it.
int topRowForFound(int found);
