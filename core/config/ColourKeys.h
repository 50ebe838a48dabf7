#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

// Keys of the colour scheme files ("*.col" in the colours folder). Every colour is one key whose
// value is "r;g;b"; a scheme keeps its colours in the order of these tables.
namespace k6200::colourKeys {

inline constexpr std::wstring_view graphSection = L"Graph";
inline constexpr std::array<std::wstring_view, 32> graph = {
    L"signal1",
    L"signal2",
    L"signal3",
    L"signal4",
    L"signal general",
    L"background",
    L"text not selected",
    L"text selected",
    L"text error",
    L"text warning",
    L"graph selected",
    L"graph not selected",
    L"cursor",
    L"axes",
    L"grid",
    L"trigger",
    L"tacho",
    L"fault freqs",
    L"reference",
    L"orbit arrow",
    L"undefined value",
    L"cascade selected",
    L"cascade cursor",
    L"semaphore notice",
    L"cascade cursor pen",
    L"cascade1",
    L"cascade2",
    L"cascade3",
    L"cascade4",
    L"cascade5",
    L"cascade6",
    L"cascade7",
};
// Where the signal and cascade colours begin in the graph table.
inline constexpr size_t firstSignal = 0;
inline constexpr size_t signalCount = 4;
inline constexpr size_t firstCascade = 25;
inline constexpr size_t cascadeCount = 7;

// The deflection-shape module's colours.
inline constexpr std::wstring_view wexSection = L"WEX";
inline constexpr std::array<std::wstring_view, 8> wex = {
    L"vertices",
    L"selected vertices",
    L"suggested vertices",
    L"edges",
    L"dirs",
    L"measured dirs",
    L"selected dirs",
    L"axes",
};

} // namespace k6200::colourKeys

namespace k6200 {

// Reads the colour of every key into the same position of `colours` (the shorter of the two counts);
// a key that is missing or does not hold a colour keeps the colour already there.
void readColourKeys(const std::filesystem::path& file, std::wstring_view section,
    std::span<const std::wstring_view> keys, std::span<uint32_t> colours);
// Writes every key's colour with one rewrite of the file; false when it fails.
bool writeColourKeys(const std::filesystem::path& file, std::wstring_view section,
    std::span<const std::wstring_view> keys, std::span<const uint32_t> colours);

} // namespace k6200
