#pragma once

#include <string>

namespace k6200 {
class TreeNode;
}

// A project node's 8-bit name in the code page stored with it; "???" without a node.
void writeTreeNodeNameText(std::wstring& out, const k6200::TreeNode* node);
std::wstring treeNodeNameText(const k6200::TreeNode* node);
