/*
 * Inserts, renumbers, copies and collects nodes in a flat pre-order list, where a sub-tree is one
 * unbroken run of positions. ChildIterator finds the direct children of a node through the ids, so
 * code that changes ids has to mind the order of its steps.
 */
#include "core/project/NodeList.h"

#include "core/project/ChildIterator.h"

namespace k6200 {

void deleteTreeNodes(NodeList& list)
{
    list.clear();
}

void insertNodeAt(NodeList& list, std::unique_ptr<TreeNode> node, int32_t position)
{
    // A negative position appends as well.
    if (position < 0 || static_cast<size_t>(position) >= list.size()) {
        list.push_back(std::move(node));
    } else {
        list.insert(list.begin() + position, std::move(node));
    }
}

void renumberSubtree(NodeList& list, int32_t position, uint32_t& counter)
{
    const uint32_t newId = counter;
    // The iterator keeps the old id, so children are still found while they are renumbered.
    ChildIterator children;
    for (bool more = children.begin(position, list); more; more = children.next()) {
        // Counting up before the call makes counter the child's id. From 5, a top with two leaves
        // keeps 5, the leaves get 6 and 7, and counter ends at 7, so the next free id is one more.
        ++counter;
        renumberSubtree(list, children.position, counter);
        children.node().parentId = newId;
    }
    list[static_cast<size_t>(position)]->id = newId;
}

void copySubtreeNodes(NodeList& out, const ChildIterator& iterator)
{
    // The end position is inclusive. The copies keep the ids and parent ids of their sources, so
    // they clash with these in one list until renumbered.
    for (int32_t p = iterator.position; p <= iterator.end; ++p) {
        const TreeNode& source = *(*iterator.list)[static_cast<size_t>(p)];
        const MeasurementRecord* measurement = source.content.measurement();
        if (measurement != nullptr && measurement->inRoute == 0) {
            continue;
        }
        auto copy = std::make_unique<TreeNode>(source);
        copy->externalKey1 = 0;
        copy->externalKey2 = 0;
        copy->externalKey3 = 0;
        if (MeasurementRecord* copied = copy->content.measurement()) {
            copied->measuredState = 0;
            copied->statistics.markChanged();
        }
        out.push_back(std::move(copy));
    }
}

bool collectNodeWithChildren(const NodeList& list, uint32_t id, std::vector<const TreeNode*>& out)
{
    // Emptied even when the id is then not found. The pointers put in belong to the list and last
    // only as long as its nodes.
    out.clear();
    for (size_t p = 0; p < list.size(); ++p) {
        if (list[p]->id != id) {
            continue;
        }
        out.push_back(list[p].get());
        ChildIterator children;
        for (bool more = children.begin(static_cast<int32_t>(p), list); more; more = children.next()) {
            out.push_back(&children.node());
        }
        return true;
    }
    return false;
}

} // namespace k6200
