// Lookup and editing of the tree of an analyser project in memory.

#include <algorithm>

#include "core/project/MeasuredStateSum.h"
#include "core/project/ProjectAnalyser.h"
#include "core/stream/InterfaceError.h"

namespace k6200 {

namespace {

// A name as the node would store it, so a long name is compared by what would be kept of it.
std::string_view storedName(const NarrowText& nodeName)
{
    // The view points into nodeName's text and must not outlive it. Two names that differ only
    // after nameCapacity characters count as equal.
    return std::string_view(nodeName.text).substr(0, TreeNode::nameCapacity);
}

void setNodeName(TreeNode& node, const NarrowText& nodeName)
{
    node.setName(nodeName.text, nodeName.codePage);
}

} // namespace

// Gives the position of the node, or count() when no node has the id. The hint is a position
// remembered by the caller; it is used only if it is in range and still holds the id, so an
// outdated one costs a search but does no harm. With 5 nodes and a hint of 3 for a node now at 4,
// the search returns 4 and corrects the hint; an unknown id returns 5 and leaves the hint alone.
int32_t ProjectAnalyser::indexOfNode(uint32_t id, int32_t* hint) const
{
    if (hint != nullptr && *hint >= 0 && *hint < count() && nodes[static_cast<size_t>(*hint)]->id == id) {
        return *hint;
    }
    for (int32_t p = 0; p < count(); ++p) {
        if (nodes[static_cast<size_t>(p)]->id == id) {
            if (hint != nullptr) {
                *hint = p;
            }
            return p;
        }
    }
    return count();
}

bool ProjectAnalyser::indexOfTwoNodes(uint32_t idA, uint32_t idB, int32_t& positionA, int32_t& positionB) const
{
    positionA = count();
    positionB = count();
    // One pass finds both and ends once neither position is count(). If idA equals idB, the first
    // match goes to A and B stays unfound unless a second node has that id, so the result is
    // false.
    for (int32_t p = 0; p < count() && (positionA == count() || positionB == count()); ++p) {
        const uint32_t id = nodes[static_cast<size_t>(p)]->id;
        if (id == idA && positionA == count()) {
            positionA = p;
        } else if (id == idB && positionB == count()) {
            positionB = p;
        }
    }
    return positionA < count() && positionB < count();
}

// The tree keeps ownership; the pointer is good only as long as the node stays in it.
TreeNode* ProjectAnalyser::getNodeById(uint32_t id, int32_t* hint) const
{
    const int32_t p = indexOfNode(id, hint);
    return p < count() ? nodes[static_cast<size_t>(p)].get() : nullptr;
}

TreeNode* ProjectAnalyser::getParentNode(uint32_t id, int32_t* hint, int32_t& parentPosition) const
{
    const int32_t p = indexOfNode(id, hint);
    if (p >= count()) {
        return nullptr;
    }
    const uint32_t parentId = nodes[static_cast<size_t>(p)]->parentId;
    // A parent stands before its children in the list, so the search runs backwards from the node.
    // Starting at p - 1 also means that a top node naming itself as parent gets null, not itself.
    // parentPosition is set only on success.
    for (int32_t q = p - 1; q >= 0; --q) {
        if (nodes[static_cast<size_t>(q)]->id == parentId) {
            parentPosition = q;
            return nodes[static_cast<size_t>(q)].get();
        }
    }
    return nullptr;
}

uint32_t ProjectAnalyser::nextNodeId() const
{
    uint32_t largest = 0;
    for (const auto& node : nodes) {
        largest = std::max(largest, node->id);
    }
    // Ids 1, 4 and 2 give 5: gaps are not filled.
    return nodes.empty() ? 1 : largest + 1;
}

int32_t ProjectAnalyser::beginChildren(uint32_t parentId, int32_t* hint, ChildIterator& children) const
{
    const int32_t parentPos = indexOfNode(parentId, hint);
    if (parentPos >= count()) {
        return InterfaceError::ParrentNotFound;
    }
    // Measurements cannot have children. A permitted parent without children is no error: the
    // result is NoError and children.valid is false, which callers use to start their loops.
    if (nodes[static_cast<size_t>(parentPos)]->kind() >= NodeMeasurement) {
        return InterfaceError::ParrentBadLevel;
    }
    children.begin(parentPos, nodes);
    children.parentPosition = parentPos;
    return InterfaceError::NoError;
}

int32_t ProjectAnalyser::applyToChild(
    uint32_t parentId, uint32_t childId, int32_t* hint, const std::function<bool(int32_t, int32_t)>& apply)
{
    ChildIterator children;
    const int32_t found = beginChildren(parentId, hint, children);
    if (found != InterfaceError::NoError) {
        return found;
    }
    for (bool more = children.valid; more; more = children.next()) {
        if (children.node().id == childId) {
            // apply gets the first and last position of the child's sub-tree, both included, and
            // its false becomes Write. The loop is left at once because apply may delete nodes,
            // after which the iterator's positions no longer fit. A child that is not found ends
            // in NoError below.
            return apply(children.position, children.end) ? InterfaceError::NoError : InterfaceError::Write;
        }
    }
    return InterfaceError::NoError;
}

// Looks only among the direct children of the parent; childPosition is left alone when the result
// is null.
TreeNode* ProjectAnalyser::findChild(uint32_t parentId, uint32_t childId, int32_t* hint, int32_t& childPosition) const
{
    ChildIterator children;
    for (bool more = children.begin(indexOfNode(parentId, hint), nodes); more; more = children.next()) {
        if (children.node().id == childId) {
            childPosition = children.position;
            return &children.node();
        }
    }
    return nullptr;
}

bool ProjectAnalyser::findNextRouteSibling(uint32_t parentId, uint32_t childId, uint32_t& nextId, int32_t* hint) const
{
    const int32_t parentPos = indexOfNode(parentId, hint);
    if (parentPos >= count()) {
        return false;
    }
    bool passed = false;
    ChildIterator children;
    for (bool more = children.begin(parentPos, nodes); more; more = children.next()) {
        const TreeNode& child = children.node();
        // Nothing counts until childId has been passed. With children 10, 11 and 12, where 11 is a
        // measurement with inRoute 0, the sibling after 10 is 12, and after 12 there is none.
        // Children that are not measurements are accepted without a test.
        if (!passed) {
            passed = child.id == childId;
            continue;
        }
        const MeasurementRecord* measurement = child.content.measurement();
        if (measurement == nullptr || measurement->inRoute != 0) {
            nextId = child.id;
            return true;
        }
    }
    return false;
}

bool ProjectAnalyser::getChildNodes(
    uint32_t parentId, std::vector<TreeNode*>& children, std::vector<uint8_t>* states, int32_t* hint) const
{
    const int32_t parentPos = indexOfNode(parentId, hint);
    if (parentPos >= count()) {
        return false;
    }
    ChildIterator iterator;
    for (bool more = iterator.begin(parentPos, nodes); more; more = iterator.next()) {
        // Both lists are appended to, not cleared, so they run in step only if the caller passes
        // them in with equal sizes.
        children.push_back(&iterator.node());
        if (states != nullptr) {
            states->push_back(subtreeMeasuredState(iterator));
        }
    }
    return true;
}

bool ProjectAnalyser::getChildren(uint32_t parentId, std::vector<TreeNode*>& children, int32_t* hint) const
{
    return getChildNodes(parentId, children, nullptr, hint);
}

bool ProjectAnalyser::collectSubtree(uint32_t id, std::vector<const TreeNode*>& list) const
{
    list.clear();
    const int32_t top = indexOfNode(id);
    if (top == count()) {
        return false;
    }
    const NodeKind kind = nodes[static_cast<size_t>(top)]->kind();
    list.push_back(nodes[static_cast<size_t>(top)].get());
    // The tree is a flat list with each node ahead of its sub-tree, and kinds grow with depth, so
    // the sub-tree ends before the first node whose kind is not greater. For kinds 1, 2, 3, 3, 2
    // and a top at position 1, positions 1 to 3 are collected.
    for (int32_t p = top + 1; p < count() && nodes[static_cast<size_t>(p)]->kind() > kind; ++p) {
        list.push_back(nodes[static_cast<size_t>(p)].get());
    }
    return true;
}

uint8_t ProjectAnalyser::subtreeMeasuredState(const ChildIterator& iterator) const
{
    MeasuredStateSum sum;
    // Covers the child at the iterator's position and everything below it, stopping early once the
    // sum is settled.
    for (int32_t p = iterator.end; p >= iterator.position && !sum.settled; --p) {
        sum.add(*nodes[static_cast<size_t>(p)]);
    }
    return sum.state;
}

bool ProjectAnalyser::childHasData(uint32_t parentId, uint32_t childId, int32_t* hint) const
{
    ChildIterator children;
    if (beginChildren(parentId, hint, children) != InterfaceError::NoError) {
        return false;
    }
    for (bool more = children.valid; more; more = children.next()) {
        if (children.node().id != childId) {
            continue;
        }
        // Only measurements own data, so one of them with data anywhere in the child's sub-tree is
        // enough.
        for (int32_t p = children.end; p >= children.position; --p) {
            const TreeNode& node = *nodes[static_cast<size_t>(p)];
            if (node.kind() == NodeMeasurement && hasData(node.id)) {
                return true;
            }
        }
        return false;
    }
    return false;
}

int32_t ProjectAnalyser::addChildNode(
    TreeNode*& newNode, uint32_t parentId, uint32_t afterId, const NarrowText& nodeName, bool unique, int32_t* hint)
{
    newNode = nullptr;
    ChildIterator children;
    const int32_t found = beginChildren(parentId, hint, children);
    if (found != InterfaceError::NoError) {
        return found;
    }
    const TreeNode& parent = *nodes[static_cast<size_t>(children.parentPosition)];
    // Under a childless parent the new node follows the parent; else it follows the sub-tree of
    // the child named by afterId, or of the last child.
    int32_t insertAt = children.parentPosition + 1;
    // Once afterId is met insertAt stays put, and the loop goes on only to compare names. With the
    // parent at 0 and children at 1 to 3 and 4 to 5, naming the first child gives 4; an afterId
    // that matches none gives 6.
    bool afterFound = false;
    for (bool more = children.valid; more; more = children.next()) {
        // This runs before the node is made, so a name already taken leaves the tree unchanged.
        if (unique && children.node().nameText() == storedName(nodeName)) {
            return InterfaceError::ItemExists;
        }
        if (!afterFound) {
            insertAt = children.end + 1;
            afterFound = children.node().id == afterId;
        }
    }

    auto node = std::make_unique<TreeNode>();
    node->id = nextNodeId();
    node->parentId = parent.id;
    // The new node is one level below its parent. beginChildren has refused measurements as
    // parents, so the kind cannot go past NodeMeasurement. It must be set before measurement() is
    // asked for the record.
    node->content.setKind(parent.kind() + 1);
    if (MeasurementRecord* measurement = node->content.measurement()) {
        measurement->inRoute = 1;
        measurement->measuredState = 0;
        measurement->statistics.markChanged();
    }
    if (nodeName.text.empty()) {
        node->setDefaultName(0);
    } else {
        setNodeName(*node, nodeName);
    }
    // The pointer is taken before ownership moves into the list; the node itself stays where it is
    // in memory, so the pointer remains good.
    newNode = node.get();
    insertNodeAt(nodes, std::move(node), insertAt);
    return InterfaceError::NoError;
}

// Appends at the end and keeps the id, so the caller must add parents before their children and
// see to it that ids do not repeat. A null node is ignored.
void ProjectAnalyser::addNodeCopy(const TreeNode* node, uint32_t parentId)
{
    if (node == nullptr) {
        return;
    }
    auto copy = std::make_unique<TreeNode>(*node);
    copy->parentId = parentId;
    nodes.push_back(std::move(copy));
}

int32_t ProjectAnalyser::renameChild(
    uint32_t parentId, uint32_t childId, const NarrowText& nodeName, bool unique, int32_t* hint)
{
    ChildIterator children;
    const int32_t found = beginChildren(parentId, hint, children);
    if (found != InterfaceError::NoError) {
        return found;
    }
    TreeNode* renamed = nullptr;
    for (bool more = children.valid; more; more = children.next()) {
        TreeNode& child = children.node();
        // The child itself is not compared with the new name, so giving it the name it has already
        // succeeds. With unique set, the siblings after it must be checked too, so the loop runs
        // on and the name is set only afterwards. A clash is therefore reported even when childId
        // does not exist.
        if (renamed == nullptr && child.id == childId) {
            renamed = &child;
            if (!unique) {
                break;
            }
        } else if (unique && child.nameText() == storedName(nodeName)) {
            return InterfaceError::ItemExists;
        }
    }
    if (renamed == nullptr) {
        return InterfaceError::InvalidItem;
    }
    setNodeName(*renamed, nodeName);
    return InterfaceError::NoError;
}

int32_t ProjectAnalyser::copyChild(
    TreeNode*& newNode, uint32_t parentId, uint32_t childId, const NarrowText& nodeName, int32_t* hint)
{
    newNode = nullptr;
    ChildIterator children;
    const int32_t found = beginChildren(parentId, hint, children);
    if (found != InterfaceError::NoError) {
        return found;
    }
    ChildIterator source;
    for (bool more = children.valid; more; more = children.next()) {
        // The source is compared as well, so a copy cannot take the name of its original.
        if (children.node().nameText() == storedName(nodeName)) {
            return InterfaceError::ItemExists;
        }
        // Assigning the iterator keeps the position and end of the first match while the loop goes
        // on checking names.
        if (!source.valid && children.node().id == childId) {
            source = children;
        }
    }
    if (!source.valid) {
        return InterfaceError::InvalidItem;
    }

    NodeList copies;
    // The copies are finished in a list of their own, and the tree changes only at the insert.
    copySubtreeNodes(copies, source);
    if (copies.empty()) {
        return InterfaceError::NoError;
    }
    // The counter starts above every id in the tree, so ids handed out from there upwards are
    // free.
    uint32_t counter = nextNodeId();
    renumberSubtree(copies, 0, counter);
    setNodeName(*copies.front(), nodeName);
    newNode = copies.front().get();
    // The copy goes right behind the source's sub-tree: a source at 4 to 6 puts it at 7. Only the
    // owning pointers move, so newNode stays good.
    const auto insertAt = nodes.begin() + source.end + 1;
    nodes.insert(insertAt, std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
    return InterfaceError::NoError;
}

int32_t ProjectAnalyser::removeChild(uint32_t parentId, uint32_t childId, int32_t* hint)
{
    // The range takes the child together with all nodes below it.
    return applyToChild(parentId, childId, hint, [this](int32_t first, int32_t last) {
        deleteNodeRange(first, last);
        return true;
    });
}

int32_t ProjectAnalyser::removeMeasurement(uint32_t placeId, uint32_t measurementId, TreeNode*& kept, int32_t* hint)
{
    kept = nullptr;
    const int32_t placePos = indexOfNode(placeId, hint);
    if (placePos >= count()) {
        return InterfaceError::ParrentNotFound;
    }
    if (nodes[static_cast<size_t>(placePos)]->kind() != NodeMeasPlace) {
        return InterfaceError::ParrentBadLevel;
    }
    ChildIterator children;
    for (bool more = children.begin(placePos, nodes); more; more = children.next()) {
        TreeNode& child = children.node();
        if (child.id != measurementId) {
            continue;
        }
        MeasurementRecord* measurement = child.content.measurement();
        // A measurement with data stays in the tree, so its results still have a node, but leaves
        // the route; kept tells the caller which of the two happened.
        if (measurement != nullptr && hasData(child.id)) {
            measurement->inRoute = 0;
            kept = &child;
        } else {
            // Nothing lies below a measurement, so the range is a single position. The loop must
            // end after it, since the iterator's positions are outdated.
            deleteNodeRange(children.position, children.position);
        }
        break;
    }
    return InterfaceError::NoError;
}

bool ProjectAnalyser::swapMeasurements(uint32_t parentId, uint32_t idA, uint32_t idB, int32_t* hint)
{
    int32_t a = 0;
    int32_t b = 0;
    if (!indexOfTwoNodes(idA, idB, a, b)) {
        return false;
    }
    // These refer to the list's slots, so the swap exchanges the places of the two nodes, while
    // their ids, contents and addresses stay. That suffices only because measurements have no
    // sub-trees, which would be left behind. All checks come first, so a refusal changes nothing.
    auto& nodeA = nodes[static_cast<size_t>(a)];
    auto& nodeB = nodes[static_cast<size_t>(b)];
    const TreeNode* parent = getNodeById(parentId, hint);
    if (nodeA->kind() != NodeMeasurement || nodeB->kind() != NodeMeasurement || parent == nullptr
        || nodeA->parentId != parent->id || nodeB->parentId != parent->id) {
        return false;
    }
    std::swap(nodeA, nodeB);
    return true;
}

int32_t ProjectAnalyser::clearChildData(uint32_t parentId, uint32_t childId, int32_t* hint)
{
    // Covers the child's whole sub-tree; a false from clearDataRange comes back as Write.
    return applyToChild(
        parentId, childId, hint, [this](int32_t first, int32_t last) { return clearDataRange(first, last); });
}

int32_t ProjectAnalyser::clearChildMeasuredStates(uint32_t parentId, uint32_t childId, int32_t* hint)
{
    // Clearing the marks has no result to pass on, so true is returned for applyToChild.
    return applyToChild(parentId, childId, hint, [this](int32_t first, int32_t last) {
        clearMeasuredStates(first, last);
        return true;
    });
}

void ProjectAnalyser::clearMeasuredStates(int32_t first, int32_t last)
{
    if (!isRange(first, last)) {
        return;
    }
    // Both ends are included, and nodes without a measurement record are passed over.
    for (int32_t p = last; p >= first; --p) {
        if (MeasurementRecord* measurement = nodes[static_cast<size_t>(p)]->content.measurement()) {
            measurement->measuredState = 0;
        }
    }
}

int32_t ProjectAnalyser::setFromMeasurementPlace(const std::vector<const TreeNode*>& list)
{
    // The tree is emptied before the list is copied, so the list must point to nodes of another
    // project.
    clear();
    if (!list.empty() && list.front() != nullptr && list.front()->kind() == NodeMeasPlace) {
        // The original id is kept because the copy of the place gets 0, while the listed
        // measurements still name the original as their parent.
        const uint32_t placeId = list.front()->id;
        auto place = std::make_unique<TreeNode>(*list.front());
        place->id = 0;
        place->parentId = 0;
        nodes.push_back(std::move(place));
        for (size_t p = 1; p < list.size(); ++p) {
            const TreeNode* node = list[p];
            if (node != nullptr && node->kind() == NodeMeasurement && node->parentId == placeId) {
                auto copy = std::make_unique<TreeNode>(*node);
                // The id is the position in the source list, so it leads back to the original. If
                // entry 2 of 1 to 3 belongs to another place, the copies get 1 and 3.
                copy->id = static_cast<uint32_t>(p);
                copy->parentId = 0;
                nodes.push_back(std::move(copy));
            }
        }
    }
    // The project counts as open even if the list did not start with a measurement place and no
    // node was taken over.
    isOpen = 1;
    return InterfaceError::NoError;
}

} // namespace k6200
