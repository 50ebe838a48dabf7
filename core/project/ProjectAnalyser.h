#pragma once

// The project of the analyser, route, run-up and octave modules: a folder with the tree in
// "script", its summary in "info" and the node files in "data", "records", "ref" and "notices".
// The tree lives in memory between open and save; only node files are deleted at once.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/project/ChildIterator.h"
#include "core/project/NodeList.h"
#include "core/project/Project.h"
#include "core/util/NarrowText.h"

namespace k6200 {

class Stream;

class ProjectAnalyser : public Project {
public:
    NodeList nodes; // pre-order; the first node is the tree's top

    // Loading and saving.
    int32_t open(std::wstring_view projectRoot, std::wstring_view projectName);
    int32_t save();
    int32_t saveAs(std::wstring_view projectRoot, std::wstring_view projectName);
    // A new project folder for the tree held in memory, which loses all measured results. The
    // folder is not put on the disc here: made as a fresh entry's temporary, it goes there whole
    // when it takes its name.
    int32_t create(std::wstring_view projectRoot, std::wstring_view projectName);
    void clear();
    int32_t readNodes(Stream& stream);

    // Node files; first and last are list positions.
    bool hasData(uint32_t id) const;
    // Measurements lose their results; those out of the route are dropped for good. A measurement
    // whose results the disc does not let go stays as it was: false then.
    bool clearDataRange(int32_t first, int32_t last);
    void deleteNodeRange(int32_t first, int32_t last);
    int32_t clearAllData();

    // Lookup. A hint is a list position tried first and updated when the node lies elsewhere.
    int32_t indexOfNode(uint32_t id, int32_t* hint = nullptr) const;
    bool indexOfTwoNodes(uint32_t idA, uint32_t idB, int32_t& positionA, int32_t& positionB) const;
    TreeNode* getNodeById(uint32_t id, int32_t* hint = nullptr) const;
    TreeNode* getParentNode(uint32_t id, int32_t* hint, int32_t& parentPosition) const;
    uint32_t nextNodeId() const;
    TreeNode* findChild(uint32_t parentId, uint32_t childId, int32_t* hint, int32_t& childPosition) const;
    bool findNextRouteSibling(uint32_t parentId, uint32_t childId, uint32_t& nextId, int32_t* hint = nullptr) const;
    // With states, one byte per child: subtreeMeasuredState of that child.
    bool getChildNodes(uint32_t parentId, std::vector<TreeNode*>& children, std::vector<uint8_t>* states,
        int32_t* hint = nullptr) const;
    bool getChildren(uint32_t parentId, std::vector<TreeNode*>& children, int32_t* hint = nullptr) const;
    // The node with the id and every node below it, in tree order; false when the id is not found.
    bool collectSubtree(uint32_t id, std::vector<const TreeNode*>& list) const;
    // 0 when a measurement in the iterator's current sub-tree is unmeasured, else the OR of their states.
    uint8_t subtreeMeasuredState(const ChildIterator& iterator) const;
    bool childHasData(uint32_t parentId, uint32_t childId, int32_t* hint = nullptr) const;

    // Editing: 0 done, 9 name used by a sibling, 10 child not found, 16 parent not found,
    // 17 parent of the wrong kind.
    int32_t addChildNode(TreeNode*& newNode, uint32_t parentId, uint32_t afterId, const NarrowText& nodeName,
        bool unique, int32_t* hint = nullptr);
    void addNodeCopy(const TreeNode* node, uint32_t parentId);
    int32_t renameChild(
        uint32_t parentId, uint32_t childId, const NarrowText& nodeName, bool unique, int32_t* hint = nullptr);
    int32_t copyChild(
        TreeNode*& newNode, uint32_t parentId, uint32_t childId, const NarrowText& nodeName, int32_t* hint = nullptr);
    int32_t removeChild(uint32_t parentId, uint32_t childId, int32_t* hint = nullptr);
    // A measurement with data stays, out of the route, and is returned in kept.
    int32_t removeMeasurement(uint32_t placeId, uint32_t measurementId, TreeNode*& kept, int32_t* hint = nullptr);
    bool swapMeasurements(uint32_t parentId, uint32_t idA, uint32_t idB, int32_t* hint = nullptr);
    int32_t clearChildData(uint32_t parentId, uint32_t childId, int32_t* hint = nullptr);
    int32_t clearChildMeasuredStates(uint32_t parentId, uint32_t childId, int32_t* hint = nullptr);
    // Marks measurements for a new pass; their results stay.
    void clearMeasuredStates(int32_t first, int32_t last);
    // A two-level project: the place at the head of the list and its measurements from the list.
    int32_t setFromMeasurementPlace(const std::vector<const TreeNode*>& list);
    void deleteNodes();

private:
    int32_t count() const { return static_cast<int32_t>(nodes.size()); }
    bool isRange(int32_t first, int32_t last) const;
    // Finds the parent of an edit: 16 when missing, 17 when it is a measurement, else 0 with the
    // iterator on its first child (not valid when it has none) and its parentPosition set.
    int32_t beginChildren(uint32_t parentId, int32_t* hint, ChildIterator& children) const;
    // Applies a range operation to one child of a parent and the nodes below it; a child that is
    // not there is no error; a range operation that answers false gives 24.
    int32_t applyToChild(
        uint32_t parentId, uint32_t childId, int32_t* hint, const std::function<bool(int32_t, int32_t)>& apply);
};

} // namespace k6200
