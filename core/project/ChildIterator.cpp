/*
 * Steps through a node's children by jumping over their sub-trees: begin finds the first child,
 * advance sets where its sub-tree ends, and next goes on from there. The list is held by pointer,
 * so it must outlive the walk.
 */
#include "core/project/ChildIterator.h"

namespace k6200 {

bool ChildIterator::begin(int32_t parentPos, const NodeList& nodes)
{
    list = &nodes;
    const auto count = static_cast<int32_t>(nodes.size());
    valid = parentPos >= 0 && parentPos + 1 < count
        && nodes[static_cast<size_t>(parentPos + 1)]->parentId == nodes[static_cast<size_t>(parentPos)]->id;
    if (!valid) {
        return false;
    }
    position = parentPos + 1;
    parentId = nodes[static_cast<size_t>(parentPos)]->id;
    parentPosition = parentPos;
    advance();
    return true;
}

void ChildIterator::advance()
{
    const auto count = static_cast<int32_t>(list->size());
    const NodeKind kind = node().kind();
    // With kinds 1, 2, 3, 3, 2 and the child at position 1, end becomes 3 and next goes to 4.
    end = position;
    while (end + 1 < count && (*list)[static_cast<size_t>(end + 1)]->kind() > kind) {
        ++end;
    }
}

bool ChildIterator::next()
{
    position = end + 1;
    valid = position < static_cast<int32_t>(list->size()) && node().parentId == parentId;
    if (valid) {
        advance();
    }
    return valid;
}

} // namespace k6200
