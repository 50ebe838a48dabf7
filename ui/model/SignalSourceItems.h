#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/model/MenuItem.h"

// The items of the signal-source list: what each is, is its id.
namespace sourceitem {
inline constexpr int32_t Live = 0;
inline constexpr int32_t Record = 1; // one per record of the recorder folder that holds data
inline constexpr int32_t Demo = 2; // one per entry of the demo folder
inline constexpr int32_t AllRecords = 3; // the records one after another, a batch; after the records
} // namespace sourceitem

// "Live", the demo files, then the records; demo files and records each sorted by name. With any
// record, "All records" closes the list.
std::vector<MenuItem> signalSourceItems(std::wstring_view demoFolder, std::wstring_view recorderFolder);
// The row of the source in use (its name and item kind), else "Live".
int signalSourceItemToSelect(const std::vector<MenuItem>& items, std::wstring_view name, int32_t id);
