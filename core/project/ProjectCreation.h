#pragma once

// Making new analyser projects in a module folder (root) and resetting existing ones.

#include <cstdint>
#include <string_view>

#include "core/project/TreeNode.h"

namespace k6200 {

// A project whose tree is one copy of the node, which names itself as its parent.
int32_t createAnalyserProject(std::wstring_view root, std::wstring_view name, const TreeNode& node);
// The template's route without results, references or notes: only "script" is written.
int32_t createProjectFromTemplate(std::wstring_view root, std::wstring_view newName, std::wstring_view templateName);
// Removes all results and data sets and leaves every measurement unmeasured; 24 when a data
// folder cannot be removed, the save's code when the tree cannot be written (a project without a
// tree to open has only its data folders).
int32_t resetProjectData(std::wstring_view root, std::wstring_view name);
// Marks every measurement for a new pass; the results stay. The save's code when the tree cannot
// be written; a project without a tree to open has nothing to mark.
int32_t resetProjectMeasuredStates(std::wstring_view root, std::wstring_view name);

} // namespace k6200
