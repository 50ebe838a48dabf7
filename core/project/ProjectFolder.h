#pragma once

// What project lists and pages ask of an analyser project folder without loading its tree: the
// first node, the summary cached in "info", whether results exist, and the notes files.
// Projects are addressed by their module folder (root) and name.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/project/ProjectInfo.h"
#include "core/project/TreeNode.h"

namespace k6200 {

bool readFirstNode(std::wstring_view root, std::wstring_view name, TreeNode& node);
// 3 when the first node cannot be read.
uint32_t readFirstNodeKind(std::wstring_view root, std::wstring_view name);

// "info": "INFO", u32 version 1, then the summary block. Writing stamps the record's time.
bool writeProjectInfo(std::wstring_view folder, ProjectInfo& record);
bool readProjectInfo(std::wstring_view folder, ProjectInfo& record);
// The summary from "info"; rebuilt from "script" and cached when "info" is missing or unreadable.
// The record stays as it is when the project folder does not exist.
void loadProjectInfo(std::wstring_view root, std::wstring_view name, ProjectInfo& record);

// A "data" or "records" folder, or a time-stamped data set folder.
bool projectFolderHasData(std::wstring_view root, std::wstring_view name);
// Removes every sub-folder except "notices" and "ref"; the project's own files stay. True when
// there was nothing to clear.
bool clearProjectFolders(std::wstring_view root, std::wstring_view name);

// The "notices" folder, made when missing; empty when the project folder does not exist or the
// folder cannot be made.
std::wstring noticesFolderPath(std::wstring_view root, std::wstring_view name);
std::wstring noticesFilePathFor(std::wstring_view root, std::wstring_view name, uint32_t id);
std::wstring firstNodeNoticesPath(std::wstring_view root, std::wstring_view name);
bool firstNodeHasNotices(std::wstring_view root, std::wstring_view name);
bool noticesFileExists(std::wstring_view folder, uint32_t id);

} // namespace k6200
