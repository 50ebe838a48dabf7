#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/result/ResultHeader.h"

namespace k6200 {
class Stream;
class TreeNode;
} // namespace k6200

namespace wex {

class IRecord;

// The files of a deflection-shape project folder.
inline constexpr wchar_t settingsFileName[] = L"wex";
inline constexpr wchar_t treeFileName[] = L"script";
inline constexpr wchar_t infoFileName[] = L"info";
inline constexpr wchar_t meshFileName[] = L"mesh";
inline constexpr wchar_t dataFolderName[] = L"data";
std::wstring settingsFilePath(std::wstring_view folder);
std::wstring treeFilePath(std::wstring_view folder);
std::wstring meshFilePath(std::wstring_view folder);
std::wstring dataFolderPath(std::wstring_view folder);
// "Data_%05d.bin" of the node in the data folder.
std::wstring dataFilePath(std::wstring_view folder, uint32_t node);

// Header bytes the data file gives a meaning of its own.
inline constexpr uint32_t directionOffset = 82;

// Where one stored result lies in the data file. A result exists once its arrays have a
// position; a write that failed half-way marks the entry broken until the file is read again.
struct IndexEntry {
    uint64_t headerPosition = 0;
    uint64_t sensorPositions[2] = { 0, 0 };
    uint64_t arraysPosition = 0;
    uint8_t header[ResultHeader::byteSize] = {};
    bool broken = false;

    bool exists() const { return arraysPosition != 0; }
    int32_t direction() const;
};

// The tree file: version 5, a zero word, the measuring place and the measurement node.
void writeTreeFile(k6200::Stream& stream, const k6200::TreeNode& place, const k6200::TreeNode& measurement);
void readTreeFile(k6200::Stream& stream, k6200::TreeNode& place, k6200::TreeNode& measurement);

// One result at a direction: a new entry appends it, an existing one is rewritten in place with
// the same shape. A new result whose write fails is cut off again, so the file keeps only whole
// results; a failed rewrite marks the entry broken.
void writeResult(k6200::Stream& stream, int32_t direction, const IRecord& result, IndexEntry& entry);
// Reads the result of an existing entry, or the next one in the file into a new entry (then
// direction becomes the one read).
void readResult(k6200::Stream& stream, int32_t& direction, IRecord& result, IndexEntry& entry);

} // namespace wex
