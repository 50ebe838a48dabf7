#pragma once

// Walks the children of one node of a pre-order node list. A child's sub-tree is the run of nodes
// after it whose kind is greater than its own, so whole sub-trees are skipped without recursion.

#include <cstdint>

#include "core/project/NodeList.h"

namespace k6200 {

struct ChildIterator {
    bool valid = false; // true while the iterator stands on a child
    const NodeList* list = nullptr;
    int32_t position = 0; // the current child
    int32_t end = 0; // the last node of the current child's sub-tree
    uint32_t parentId = 0;
    int32_t parentPosition = 0;

    // Stands on the first child of the node at parentPos; not valid when it has none.
    bool begin(int32_t parentPos, const NodeList& nodes);
    // Sets end for the current position.
    void advance();
    // Moves to the next child; not valid after the last one.
    bool next();

    TreeNode& node() const { return *(*list)[static_cast<size_t>(position)]; }
};

} // namespace k6200
