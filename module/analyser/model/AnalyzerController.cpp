/*
 * Holds the open project's tree, the current node in it and the set opened for measuring, and
 * keeps the project's script on the disc in step with them. openProject comes first; enterChild
 * and goToParent then move the current node, and the child methods work relative to it. Most edits
 * of the tree write it at once through writeTree, which also records the measured states now on
 * the disc, so that storeSetResults can tell whether the script must be written again. Both
 * navigation and opening a set close the previous set first, and closeSet carries its changes over
 * into modified_.
 */
#include "module/analyser/model/AnalyzerController.h"

#include "core/buffer/DataBuffer.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/project/AnalyserProjectFolder.h"
#include "core/project/ProjectAnalyser.h"
#include "core/stream/InterfaceError.h"
#include "core/util/CodePageText.h"
#include "platform/WideFormat.h"
#include "text/format/InterfaceErrorText.h"
#include "text/format/MeasDescriptionText.h"
#include "text/format/TreeNodeNameText.h"

namespace k6200 {

AnalyzerController::AnalyzerController() = default;

AnalyzerController::~AnalyzerController()
{
    // Writes nothing: changes still pending are kept only if closeProject or a save ran before.
    reset();
}

// ---- life cycle and project

bool AnalyzerController::openProject(const wchar_t* root, const wchar_t* name, int32_t& code, ErrorList& errors)
{
    // Runs before the arguments are tested, so the project open until now is dropped even when a
    // null name makes the call fail. In that case code is left untouched.
    reset();
    if (root == nullptr || name == nullptr) {
        return false;
    }
    treeActual_ = std::make_unique<ProjectAnalyser>();
    code = treeActual_->open(root, name);
    report(code, errors);
    initAfterOpen();
    // The result follows the tree, not the code: initAfterOpen drops a tree that is not open or
    // has no nodes. A tree that survives counts as open even if its code was an error, which is
    // then in the list.
    return treeActual_ != nullptr;
}

void AnalyzerController::initAfterOpen()
{
    nodeActual_ = nullptr;
    speedMachine_ = 0.0;
    speedMachineSet_ = false;
    machineHasSpeedMode_ = false;
    if (treeActual_ == nullptr || treeActual_->isOpen == 0 || treeActual_->nodes.empty()) {
        reset();
        return;
    }
    nodeHint_ = 0;
    // Recordings made while the project is open go beside its results.
    setAnalyserProjectFolder(treeActual_->getPath());
    TreeNode* first = treeActual_->nodes.front().get();
    setCurrentNode(first);
    modified_ = false;
    // A tree that starts with a NodeMeasPlace has no levels above its sets; titles and
    // clearSetData take another way for it.
    structured_ = first->kind() != NodeMeasPlace;
    noteTreeOnDisc();
}

bool AnalyzerController::closeProject()
{
    // Stays true when no project is open or nothing was modified, so false means only that a
    // needed save failed.
    bool written = true;
    if (treeActual_ != nullptr) {
        // Has to come before modified_ is tested, because closing the set is what passes the set's
        // own changes on to that flag.
        closeSet();
        if (modified_) {
            written = treeActual_->save() == InterfaceError::NoError;
        }
    }
    reset();
    return written;
}

void AnalyzerController::reset()
{
    setAnalyserProjectFolder(L"");
    nodeActual_ = nullptr;
    nodeHint_ = 0;
    treeActual_.reset();
    setActual_.reset();
    treeTrend_.reset();
    setTrend_.reset();
    treeContSaving_.reset();
    trendNames_.clear();
    discMeasuredStates_.clear();
    // With no tree open there is no failed write to make up for.
    treeWritten_ = true;
    speedDefault_ = 0.0;
    speedMachine_ = 0.0;
    speedMeasured_ = 0.0;
}

bool AnalyzerController::saveProject()
{
    return treeActual_ != nullptr && writeTree();
}

// Writes the tree and refreshes the record of what the disc holds. After a failure the old record
// stays, but treeWritten_ makes discDescribesSet answer false until a later write succeeds.
// modified_ is not cleared here, so closeProject saves once more.
bool AnalyzerController::writeTree()
{
    treeWritten_ = treeActual_ != nullptr && treeActual_->save() == InterfaceError::NoError;
    if (treeWritten_) {
        noteTreeOnDisc();
    }
    return treeWritten_;
}

// Call it only when memory and disc agree, as after opening or a successful save, and only with a
// tree present: the pointer is not tested.
void AnalyzerController::noteTreeOnDisc()
{
    discMeasuredStates_.clear();
    for (const auto& node : treeActual_->nodes) {
        if (const MeasurementRecord* measurement = node->content.measurement()) {
            discMeasuredStates_[node->id] = measurement->measuredState;
        }
    }
}

// Needs an open set. A measurement whose id was not in the script when last noted, or whose
// measured state has changed since, makes the answer false: noted with 0 and now 1, for example.
bool AnalyzerController::discDescribesSet() const
{
    if (!treeWritten_) {
        return false;
    }
    for (const auto& buffer : setActual_->buffers()) {
        const TreeNode* node = buffer->getNode();
        const auto onDisc = discMeasuredStates_.find(node->id);
        if (onDisc == discMeasuredStates_.end() || onDisc->second != buffer->nodeRecord().measuredState) {
            return false;
        }
    }
    return true;
}

bool AnalyzerController::isModified() const
{
    // The sets are asked as well because their changes reach modified_ only when closeSet runs.
    return modified_ || (setActual_ != nullptr && setActual_->isModified())
        || (setTrend_ != nullptr && setTrend_->isModified());
}

bool AnalyzerController::isSingleMeasurementSet() const
{
    return setActual_ != nullptr && setActual_->isSingle();
}

// True for no error, so calls can be chained in conditions; a failing code adds its text to the
// list on the way.
bool AnalyzerController::report(int32_t code, ErrorList& errors) const
{
    if (code != InterfaceError::NoError) {
        errors.push_back(interfaceErrorText(code));
    }
    return code == InterfaceError::NoError;
}

// ---- tree navigation

void AnalyzerController::setCurrentNode(TreeNode* node)
{
    nodeActual_ = node;
    if (const TreeNode* machine = findMachineNode()) {
        // Relies on a NodeMachine node holding a MachineRecord; std::get throws for any other
        // record.
        machineSpeedMode_ = std::get<MachineRecord>(machine->content.record()).flag;
        machineHasSpeedMode_ = machineSpeedMode_ != 0;
    } else {
        // Leaving the machine's branch forgets the speed entered for it. Moves that still have a
        // machine above them leave it alone.
        speedMachineSet_ = false;
        speedMachine_ = 0.0;
        machineHasSpeedMode_ = false;
    }
}

TreeNode* AnalyzerController::findMachineNode() const
{
    if (treeActual_ == nullptr || nodeActual_ == nullptr) {
        return nullptr;
    }
    // A local copy, so that this walk up the tree does not shift the shared hint of the other
    // lookups.
    int32_t hint = nodeHint_;
    TreeNode* node = nodeActual_;
    while (node != nullptr && node->kind() != NodeMachine) {
        int32_t parentPosition = 0;
        TreeNode* parent = treeActual_->getParentNode(node->id, &hint, parentPosition);
        // A node returned as its own parent ends the walk; without this test the loop would never
        // finish.
        node = parent != node ? parent : nullptr;
    }
    return node;
}

// Compares kinds, not ids, so every node of the same kind as the first one counts as the top.
bool AnalyzerController::isAtTop() const
{
    return treeActual_ != nullptr && nodeActual_ != nullptr && !treeActual_->nodes.empty()
        && nodeActual_->kind() == treeActual_->nodes.front()->kind();
}

// Returns the current node whether or not it moved, so a caller must compare ids to learn if the
// step was taken. The open set is closed in either case.
TreeNode* AnalyzerController::enterChild(uint32_t id)
{
    closeSet();
    // A NodeMeasPlace is the lowest node that can be current; what lies below it is reached
    // through openSet.
    if (treeActual_ == nullptr || nodeActual_ == nullptr || nodeActual_->kind() == NodeMeasPlace) {
        return nodeActual_;
    }
    TreeNode* child = treeActual_->getNodeById(id, &nodeHint_);
    // The id is looked up in the whole tree, so the parent has to be checked here. The comparison
    // with nodeActual_ keeps out a node that names itself as parent.
    if (child != nullptr && child->parentId == nodeActual_->id && child != nodeActual_
        && child->kind() != NodeMeasurement) {
        setCurrentNode(child);
    }
    return nodeActual_;
}

TreeNode* AnalyzerController::goToParent()
{
    closeSet();
    if (treeActual_ == nullptr || nodeActual_ == nullptr || isAtTop()) {
        return nodeActual_;
    }
    int32_t parentPosition = 0;
    TreeNode* parent = treeActual_->getParentNode(nodeActual_->id, &nodeHint_, parentPosition);
    if (parent != nullptr && parent->id == nodeActual_->parentId && parent->kind() != NodeMeasurement) {
        setCurrentNode(parent);
    }
    return nodeActual_;
}

// Closes the old set before the lookup, so after a failure no set is open. On false, place may
// still point to a node of another kind and must not be used.
bool AnalyzerController::beginSet(uint32_t placeId, TreeNode*& place)
{
    closeSet();
    place = treeActual_ != nullptr ? treeActual_->getNodeById(placeId, &nodeHint_) : nullptr;
    return place != nullptr && place->kind() == NodeMeasPlace;
}

bool AnalyzerController::openSet(uint32_t placeId)
{
    TreeNode* place = nullptr;
    if (!beginSet(placeId, place)) {
        return false;
    }
    setActual_ = std::make_unique<AnalyzerSet>();
    // A set that fails to load goes through closeSet, so whatever it changed until then still
    // counts as a modification of the project.
    if (!setActual_->load(treeActual_.get(), place, true)) {
        closeSet();
        return false;
    }
    setActual_->loadReferences(treeActual_.get());
    return true;
}

// Takes the same path as openSet but loads by measurement id, and a failed load drops the new set
// without looking at its modified state.
bool AnalyzerController::openSetAtMeasurement(uint32_t placeId, uint32_t measurementId)
{
    TreeNode* place = nullptr;
    if (!beginSet(placeId, place)) {
        return false;
    }
    setActual_ = std::make_unique<AnalyzerSet>();
    if (!setActual_->loadMeasurement(treeActual_.get(), place, measurementId)) {
        setActual_.reset();
        return false;
    }
    setActual_->loadReferences(treeActual_.get());
    return true;
}

// Continuous saving and the trend set end first, while the set still exists; this happens even
// with no set open. release comes before isModified so that a change made by releasing is still
// counted. Without the hand-over to modified_, closeProject could skip a save the set needs.
void AnalyzerController::closeSet()
{
    stopContinuousSaving();
    closeTrendSet();
    if (setActual_ != nullptr) {
        setActual_->release();
        if (setActual_->isModified()) {
            modified_ = true;
        }
        setActual_.reset();
    }
}

// ---- children of the current node

TreeNode* AnalyzerController::childOfCurrent(uint32_t id) const
{
    if (treeActual_ == nullptr || nodeActual_ == nullptr) {
        return nullptr;
    }
    int32_t position = 0;
    return treeActual_->findChild(nodeActual_->id, id, &nodeHint_, position);
}

TreeNode* AnalyzerController::findChild(uint32_t id) const
{
    return childOfCurrent(id);
}

void AnalyzerController::childNodes(std::vector<TreeNode*>& nodes, std::vector<uint8_t>& flags) const
{
    // Emptied first, so that without a current node the caller gets no leftovers from an earlier
    // call.
    nodes.clear();
    flags.clear();
    if (nodeActual_ != nullptr) {
        getChildNodes(nodeActual_->id, nodes, flags);
    }
}

bool AnalyzerController::getChildNodes(uint32_t parentId, std::vector<TreeNode*>& nodes, std::vector<uint8_t>& flags) const
{
    return treeActual_ != nullptr && treeActual_->getChildNodes(parentId, nodes, &flags, &nodeHint_);
}

bool AnalyzerController::nextActiveChild(uint32_t afterId, uint32_t& nextId) const
{
    // Without a project or a current node nextId is left as the caller set it, so use it only
    // after true.
    return treeActual_ != nullptr && nodeActual_ != nullptr
        && treeActual_->findNextRouteSibling(nodeActual_->id, afterId, nextId, &nodeHint_);
}

bool AnalyzerController::childHasData(uint32_t id) const
{
    // The empty path is tested before the tree is asked, so a project without a folder counts as
    // having no data.
    return treeActual_ != nullptr && nodeActual_ != nullptr && !treeActual_->getPath().empty()
        && treeActual_->childHasData(nodeActual_->id, id, &nodeHint_);
}

void AnalyzerController::setChildMeasurementRecord(uint32_t id, const MeasurementRecord& record)
{
    // Set before anything is checked, here and in the other edits of children: even an edit that
    // fails makes closeProject save the tree.
    modified_ = true;
    TreeNode* child = childOfCurrent(id);
    if (child != nullptr && child->content.measurement() != nullptr) {
        *child->content.measurement() = record;
        writeTree();
    }
}

// Refuses blank names only. Duplicates pass; childNameExists and uniqueChildName are there for
// those.
int32_t AnalyzerController::checkItemName(std::wstring_view name)
{
    return isBlankName(name) ? InterfaceError::InvalidName : InterfaceError::NoError;
}

// Null means nothing was added. The reason is in errors, except when no project or current node
// exists: then the list stays as it was.
TreeNode* AnalyzerController::addChild(
    std::wstring_view name, uint32_t afterId, const MeasurementRecord* record, ErrorList& errors)
{
    modified_ = true;
    if (treeActual_ == nullptr || nodeActual_ == nullptr || !report(checkItemName(name), errors)) {
        return nullptr;
    }
    TreeNode* node = nullptr;
    if (!report(treeActual_->addChildNode(node, nodeActual_->id, afterId, toCodePageString(name), true, &nodeHint_),
            errors)
        || node == nullptr) {
        return nullptr;
    }
    // A node with a measurement set starts with the setup of unit 0, or keeps what addChildNode
    // gave it if that unit has none. A record is used only for a measurement.
    if (MeasurementSet* setup = node->content.measurementSet()) {
        if (const MeasurementSet* unit = InstrumentState::instance().unitSetup(0)) {
            *setup = *unit;
        }
    } else if (MeasurementRecord* measurement = node->content.measurement(); measurement != nullptr && record != nullptr) {
        *measurement = *record;
    }
    // Written after the content is filled in, so the script never holds the half-made node. A
    // failed write shows only in treeWritten_; the node is returned all the same.
    writeTree();
    return node;
}

TreeNode* AnalyzerController::copyChild(
    uint32_t sourceId, std::wstring_view name, const MeasurementRecord* record, ErrorList& errors)
{
    modified_ = true;
    if (treeActual_ == nullptr || nodeActual_ == nullptr || !report(checkItemName(name), errors)) {
        return nullptr;
    }
    TreeNode* node = nullptr;
    if (!report(treeActual_->copyChild(node, nodeActual_->id, sourceId, toCodePageString(name), &nodeHint_), errors)
        || node == nullptr) {
        return nullptr;
    }
    // The copy keeps the source's content unless it is a measurement and the caller passes a
    // record to put in its place.
    if (MeasurementRecord* measurement = node->content.measurement(); measurement != nullptr && record != nullptr) {
        *measurement = *record;
    }
    writeTree();
    return node;
}

bool AnalyzerController::deleteChild(uint32_t id, ErrorList& errors)
{
    modified_ = true;
    // The removal is an argument and so runs before editTree, which then only reports its code and
    // writes the tree.
    return treeActual_ != nullptr && nodeActual_ != nullptr
        && editTree(treeActual_->removeChild(nodeActual_->id, id, &nodeHint_), errors);
}

bool AnalyzerController::clearChildData(uint32_t id, ErrorList& errors)
{
    modified_ = true;
    if (treeActual_ == nullptr || nodeActual_ == nullptr) {
        return false;
    }
    const int32_t code = treeActual_->clearChildData(nodeActual_->id, id, &nodeHint_);
    // Measurements cleared before a failing one are cleared on the disc as well.
    writeTree();
    return report(code, errors);
}

bool AnalyzerController::clearChildChecks(uint32_t id, ErrorList& errors)
{
    modified_ = true;
    return treeActual_ != nullptr && nodeActual_ != nullptr
        && editTree(treeActual_->clearChildMeasuredStates(nodeActual_->id, id, &nodeHint_), errors);
}

bool AnalyzerController::renameChild(uint32_t id, std::wstring_view name, ErrorList& errors)
{
    modified_ = true;
    return treeActual_ != nullptr && nodeActual_ != nullptr && report(checkItemName(name), errors)
        && editTree(treeActual_->renameChild(nodeActual_->id, id, toCodePageString(name), true, &nodeHint_), errors);
}

// Common end of the edits that either succeed or fail as a whole: a failing code skips the write.
// The result speaks for the edit, not for the write.
bool AnalyzerController::editTree(int32_t code, ErrorList& errors)
{
    if (!report(code, errors)) {
        return false;
    }
    writeTree();
    return true;
}

bool AnalyzerController::childNameExists(std::wstring_view name) const
{
    std::vector<TreeNode*> nodes;
    std::vector<uint8_t> flags;
    childNodes(nodes, flags);
    // Compared in code page form, as node names are stored, so two wide names that convert to the
    // same bytes count as equal.
    const std::string narrow = toCodePageString(name).text;
    for (const TreeNode* node : nodes) {
        if (node->nameText() == narrow) {
            return true;
        }
    }
    return false;
}

// Counts up from 1 with at least two digits: with base "Set" and Set01 and Set02 taken the result
// is Set03, and after Set99 comes Set100.
std::wstring AnalyzerController::uniqueChildName(std::wstring_view base) const
{
    for (uint32_t n = 1;; ++n) {
        std::wstring name = fmt::format(L"{}{:02d}", base, n);
        if (!childNameExists(name)) {
            return name;
        }
    }
}

std::wstring AnalyzerController::uniqueMeasurementName(std::wstring_view base) const
{
    // Without an open set there is nothing to compare with, and the base comes back without a
    // number.
    return setActual_ != nullptr ? setActual_->uniqueName(base) : std::wstring(base);
}

// ---- the open set

TreeNode* AnalyzerController::setNode() const
{
    return setActual_ != nullptr ? setActual_->place() : nullptr;
}

const std::vector<std::unique_ptr<DataBuffer>>* AnalyzerController::setBuffers() const
{
    return setActual_ != nullptr ? &setActual_->buffers() : nullptr;
}

bool AnalyzerController::setNameExists(std::wstring_view name) const
{
    return setActual_ != nullptr && setActual_->nameExists(name);
}

bool AnalyzerController::usedChannels(AnalyzerSet::ChannelFlags& ac, AnalyzerSet::ChannelFlags& dc,
    AnalyzerSet::ChannelFlags& acPairs, AnalyzerSet::ChannelFlags& dcPairs) const
{
    if (setActual_ == nullptr) {
        // The four flag arrays are not touched in this case, so they mean nothing after false.
        return false;
    }
    setActual_->usedChannels(ac, dc, acPairs, dcPairs);
    return true;
}

bool AnalyzerController::anyMeasurementHasData() const
{
    return setActual_ != nullptr && setActual_->anyHasData();
}

bool AnalyzerController::anyNewResult() const
{
    return setActual_ != nullptr && setActual_->anyNewResult();
}

bool AnalyzerController::anySaveRequest() const
{
    return setActual_ != nullptr && setActual_->anySaveRequest();
}

void AnalyzerController::markResultsForSave(FILETIME time)
{
    if (setActual_ != nullptr) {
        setActual_->markForSave(time);
    }
}

bool AnalyzerController::storeSetResults()
{
    if (setActual_ == nullptr) {
        return false;
    }
    // Kept in a variable so that the script is brought up to date even when storing failed; the
    // two results are joined only at the end.
    const bool stored = setActual_->storeResults();
    // Results of a measurement that the script on the disc does not name, or names without them,
    // would be lost to a power cut: the next store of that id sets its file aside as damaged.
    const bool written = discDescribesSet() || writeTree();
    return stored && written;
}

// Appends to the vector without emptying it and returns the number of all measurements in the set,
// not of those added: with four, one of them outside the route, it appends three and returns 4.
size_t AnalyzerController::collectActiveBuffers(std::vector<DataBuffer*>& buffers) const
{
    if (setActual_ == nullptr) {
        return 0;
    }
    for (const auto& buffer : setActual_->buffers()) {
        if (buffer->nodeRecord().inRoute != 0) {
            buffers.push_back(buffer.get());
        }
    }
    return setActual_->buffers().size();
}

DataBuffer* AnalyzerController::addMeasurement(
    const MeasurementRecord& record, uint32_t afterId, std::wstring_view name, const GraphViewSettings* view)
{
    if (setActual_ == nullptr) {
        return nullptr;
    }
    DataBuffer* added = setActual_->addMeasurement(record, afterId, name, view);
    // Writing now puts the new id into the script and into the noted states, so a later store need
    // not write the tree again for it.
    writeTree();
    return added;
}

DataBuffer* AnalyzerController::replaceMeasurement(const MeasurementRecord& record, uint32_t id, bool rename)
{
    if (setActual_ == nullptr) {
        return nullptr;
    }
    DataBuffer* replacing = setActual_->replaceMeasurement(record, id, rename);
    writeTree();
    return replacing;
}

void AnalyzerController::removeMeasurement(uint32_t id)
{
    if (setActual_ != nullptr) {
        setActual_->removeMeasurement(id);
        writeTree();
    }
}

// The last argument tells a set whether to swap the nodes too. A trend set with a tree of its own
// must do so; one that shares the project's tree must not, as a second swap would undo the first.
void AnalyzerController::swapMeasurements(uint32_t idA, uint32_t idB)
{
    modified_ = true;
    if (setActual_ != nullptr) {
        setActual_->swapMeasurements(idA, idB, true);
    }
    if (setTrend_ != nullptr) {
        // A trend set over the same project shares its nodes: they are swapped once, above.
        setTrend_->swapMeasurements(idA, idB, treeTrend_ != nullptr);
    }
    if (treeActual_ != nullptr) {
        writeTree();
    }
}

// Changes the set in memory only; unlike the methods around it, it does not write the tree.
void AnalyzerController::updateSetSetup(const MeasurementSet& setup)
{
    if (setActual_ != nullptr) {
        setActual_->updateSetup(setup);
    }
}

bool AnalyzerController::clearSetData(bool markSaved, ErrorList& errors)
{
    modified_ = true;
    // Returns true without clearing anything, so true means no error rather than data cleared. A
    // trend set or a single measurement being open is enough for that.
    if (treeActual_ == nullptr || setActual_ == nullptr || treeTrend_ != nullptr || setTrend_ != nullptr
        || setActual_->isSingle()) {
        return true;
    }
    int32_t code = InterfaceError::NoError;
    // With levels, only the set's place is cleared, looked up as a child of the current node.
    // Without them the project is this one set, so all its data goes.
    if (structured_) {
        if (nodeActual_ != nullptr && setActual_->place() != nullptr) {
            code = treeActual_->clearChildData(nodeActual_->id, setActual_->place()->id, &nodeHint_);
        }
    } else {
        code = treeActual_->clearAllData();
    }
    // Measurements cleared before a failing one are cleared on the disc as well.
    writeTree();
    if (!report(code, errors)) {
        return false;
    }
    if (markSaved) {
        setActual_->markAllNewForSave();
    }
    return true;
}

bool AnalyzerController::setHasStoredData() const
{
    return setActual_ != nullptr && setActual_->hasStoredData();
}

// ---- texts

std::wstring AnalyzerController::projectNameText() const
{
    return treeActual_ != nullptr ? treeActual_->name : std::wstring();
}

std::wstring AnalyzerController::projectPathText() const
{
    return treeActual_ != nullptr ? treeActual_->getPath() : std::wstring();
}

std::wstring AnalyzerController::titleText() const
{
    if (treeActual_ == nullptr) {
        return {};
    }
    // Without levels the project's name stands for the set, open or not. With levels the title is
    // the name of the open set's place, and empty while none is open.
    if (!structured_) {
        return treeActual_->name;
    }
    return setActual_ != nullptr && setActual_->place() != nullptr ? treeNodeNameText(setActual_->place())
                                                                   : std::wstring();
}

// Differs from titleText only for a project without levels, whose name is left out here until its
// set is open.
std::wstring AnalyzerController::setTitleText() const
{
    return setActual_ != nullptr ? titleText() : std::wstring();
}

// Joins the project's name and the nodes from below the top kind down to the current place. The
// names are gathered upwards and read backwards: P1, then Pump, in project Plant give
// "Plant/Pump/P1". The top node itself is left out, so a project without levels gives just its
// name.
std::wstring AnalyzerController::pathText() const
{
    if (treeActual_ == nullptr) {
        return {};
    }
    const NodeKind topKind = treeActual_->nodes.empty() ? NodeMeasurement : treeActual_->nodes.front()->kind();
    std::vector<std::wstring> names;
    int32_t hint = nodeHint_;
    // The open set's place goes first, because openSet does not move the current node, which can
    // still be the level above.
    const TreeNode* node = setNode() != nullptr ? setNode() : nodeActual_;
    while (node != nullptr && node->kind() != topKind) {
        names.push_back(treeNodeNameText(node));
        int32_t parentPosition = 0;
        const TreeNode* parent = treeActual_->getParentNode(node->id, &hint, parentPosition);
        node = parent != node ? parent : nullptr;
    }
    std::wstring text = treeActual_->name;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        text += L"/" + *name;
    }
    return text;
}

// ---- speeds

void AnalyzerController::setMachineSpeed(double speed)
{
    // Takes effect in speed() only while the current node's machine has a speed mode.
    speedMachine_ = speed;
    speedMachineSet_ = true;
}

void AnalyzerController::setMeasuredSpeed(double speed)
{
    speedMeasured_ = speed;
    speedMeasuredSet_ = true;
}

// The first source that applies wins: machine, measured, place, default. A machine with a speed
// mode ends the search even if its speed is still 0, while the next two must be above 0 to count:
// measured 0 and place speed 25 give 25.
double AnalyzerController::speed() const
{
    if (machineHasSpeedMode_) {
        return speedMachine_;
    }
    if (speedMeasured_ > 0.0) {
        return speedMeasured_;
    }
    if (const TreeNode* place = setNode()) {
        if (const MeasurementSet* setup = place->content.measurementSet(); setup != nullptr && setup->placeSpeed > 0.0) {
            return setup->placeSpeed;
        }
    }
    return speedDefault_;
}

} // namespace k6200
