#pragma once

// The status rows of the graph container: the page counter (row 0) and the trend position (row 1).

#include <string>

#include "graph/model/TrendWindow.h"

// "Graph 2 / 5" ("... maximalized"), "Record" while the preview strip has the keys, and
// "No Measurements" on an empty page.
std::wstring pageStatusText(bool recordPreview, int pageCount, int selected, bool maximised);
// The position as a date or as the time since start, with the selected graph's stored result
// (selectedResult from 0; -1 for none) among resultCount; empty when nothing is stored.
std::wstring trendStatusText(const TrendState& state, int selectedResult, int resultCount);
