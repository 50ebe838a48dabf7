#pragma once

// The file "script" of an analyser project: u32 version 5, u32 reserved, then the node blocks in
// pre-order to the end of the file (no count is stored).

#include <cstdint>
#include <string_view>

#include "core/project/NodeList.h"

namespace k6200 {

class Stream;
class StreamFileBuffered;

inline constexpr uint32_t scriptVersion = 5;
inline constexpr uint32_t scriptHeaderBytes = 8;

// Opens the file and reads its header: 0, the stream's code (26 missing, 2 shorter than the
// header), 4 for the older versions 3 and 4 that a converter brings up to date, 3 for any other.
int32_t openScript(StreamFileBuffered& stream, std::wstring_view path);

// Reads one node at the stream's position; on failure the code says why, with a last node cut
// short by the end of the file reported as the end of the file (2), not as a damaged block.
bool readScriptNode(Stream& stream, TreeNode& node, int32_t& code);

// Replaces the file as a whole through a file beside it, so a failed save leaves the old tree.
int32_t writeScriptFile(std::wstring_view path, const NodeList& nodes);

} // namespace k6200
