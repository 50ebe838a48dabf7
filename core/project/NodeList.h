#pragma once

// A project tree as one list of owned nodes in pre-order, and the list operations that do not
// need a project.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/project/TreeNode.h"

namespace k6200 {

struct ChildIterator;

using NodeList = std::vector<std::unique_ptr<TreeNode>>;

// Deletes every node of the list and empties it.
void deleteTreeNodes(NodeList& list);
// Inserts before position, or appends when position is at or past the end.
void insertNodeAt(NodeList& list, std::unique_ptr<TreeNode> node, int32_t position);
// Gives the sub-tree at position consecutive ids in pre-order starting at counter and links each
// child to its parent's new id; counter ends at the last id given. The top keeps its parent id.
void renumberSubtree(NodeList& list, int32_t position, uint32_t& counter);
// Appends copies of the iterator's current child and its sub-tree, without out-of-route
// measurements; the copies carry no database keys and no measured results.
void copySubtreeNodes(NodeList& out, const ChildIterator& iterator);
// The node with the id followed by its direct children; false when the id is absent.
bool collectNodeWithChildren(const NodeList& list, uint32_t id, std::vector<const TreeNode*>& out);

} // namespace k6200
