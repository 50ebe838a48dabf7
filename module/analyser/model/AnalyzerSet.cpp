/*
 * Keeps one measuring place of a project in working form. A load binds the project and the place
 * and makes a data buffer for each measurement it can; a full load remembers the other children as
 * idle nodes, so that their names and stored data still count. Edits go to the buffers and to the
 * project's tree together, and raise the changed flag. The set owns its buffers but only borrows
 * the nodes, so the project has to outlive the binding. Work on results locks one buffer at a
 * time.
 */
#include "module/analyser/model/AnalyzerSet.h"

#include <limits>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/project/ProjectAnalyser.h"
#include "core/settings/ModuleSettings.h"
#include "core/stream/InterfaceError.h"
#include "core/util/CodePageText.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"
#include "platform/WideFormat.h"
#include "text/format/MeasDescriptionText.h"

namespace k6200 {

namespace {

// A fresh view: the global spectrum display, without the primary cursor of an old one.
GraphViewSettings globalSpectrumView(GraphViewSettings view)
{
    ModuleSettings::live().spec.applyTo(view);
    view.primaryCursor = 0;
    return view;
}

// Only for nodes known to hold a measurement, as the pointer is not checked.
MeasurementRecord& recordOf(TreeNode* node)
{
    return *node->content.measurement();
}

// A node without a measurement record counts as inactive, just like one taken out of the route.
bool isActive(const TreeNode* node)
{
    const MeasurementRecord* record = node->content.measurement();
    return record != nullptr && record->inRoute != 0;
}

} // namespace

AnalyzerSet::AnalyzerSet() = default;

AnalyzerSet::~AnalyzerSet()
{
    release();
}

void AnalyzerSet::release()
{
    project_ = nullptr;
    place_ = nullptr;
    // The buffers carry change flags of their own, which have to be gathered before the buffers
    // are destroyed. The set's flag outlives the release, so it can still be asked for afterwards.
    for (const auto& buffer : buffers_) {
        if (buffer->changed) {
            changed_ = true;
        }
    }
    buffers_.clear();
    idleNodes_.clear();
}

bool AnalyzerSet::prepareLoad(ProjectAnalyser* project, TreeNode* place)
{
    // The old content goes before the arguments are checked, so a refused load leaves an empty
    // set. The changed flag is cleared only after the checks and then survives such a refusal.
    release();
    single_ = false;
    if (project == nullptr || place == nullptr || place->kind() != NodeMeasPlace) {
        return false;
    }
    changed_ = false;
    project_ = project;
    place_ = place;
    // The hint stems from searches in the project bound before and means nothing for the new one.
    hint_ = 0;
    return true;
}

bool AnalyzerSet::load(ProjectAnalyser* project, TreeNode* place, bool activeOnly)
{
    if (!prepareLoad(project, place)) {
        return false;
    }
    std::vector<TreeNode*> children;
    project_->getChildren(place_->id, children, &hint_);
    for (TreeNode* child : children) {
        // Measurements out of the route get no buffer here, but stay known by their nodes.
        if (activeOnly && !isActive(child)) {
            idleNodes_.push_back(child);
        } else if (auto buffer = CreateDataBuffer(child)) {
            buffers_.push_back(std::move(buffer));
        } else {
            // A type without results still shows, so it can be edited or removed.
            idleNodes_.push_back(child);
        }
    }
    return true;
}

bool AnalyzerSet::loadMeasurement(ProjectAnalyser* project, TreeNode* place, uint32_t measurementId)
{
    if (!prepareLoad(project, place)) {
        return false;
    }
    // Unlike load(), the other children are not kept as idle nodes, so name and data queries see
    // this one measurement only. An unknown id still gives true, with no buffers.
    single_ = true;
    std::vector<TreeNode*> children;
    project_->getChildren(place_->id, children, &hint_);
    for (TreeNode* child : children) {
        if (child->id == measurementId) {
            if (auto buffer = CreateDataBuffer(child)) {
                buffers_.push_back(std::move(buffer));
            }
        }
    }
    return true;
}

bool AnalyzerSet::openDataFiles()
{
    // A project without a path or a root has no data folder to read from. True means that the
    // files were tried; what a single buffer found is not reported.
    if (!ready() || project_->getPath().empty() || project_->root.empty()) {
        return false;
    }
    const std::wstring folder = project_->getDataFolder();
    for (const auto& buffer : buffers_) {
        std::lock_guard guard(*buffer);
        buffer->openDataFile(folder);
    }
    return true;
}

bool AnalyzerSet::loadReferences(const ProjectAnalyser* project)
{
    if (place_ == nullptr || project_ == nullptr || project == nullptr || project->root.empty()) {
        return false;
    }
    // The folder is that of the project passed in, which need not be the one this set is bound to.
    const std::wstring folder = project->getRefFolder();
    for (const auto& buffer : buffers_) {
        std::lock_guard guard(*buffer);
        buffer->loadReference(folder);
    }
    return true;
}

// The number of buffers stands for "not found", and callers compare with it. Idle nodes are not
// found either.
size_t AnalyzerSet::indexOf(uint32_t id) const
{
    for (size_t i = 0; i < buffers_.size(); ++i) {
        if (buffers_[i]->getNode()->id == id) {
            return i;
        }
    }
    return buffers_.size();
}

bool AnalyzerSet::nameExists(std::wstring_view name) const
{
    // Nodes hold their names in code page form, so the comparison is made there: two wide names
    // that convert to the same bytes count as equal.
    const std::string narrow = toCodePageString(name).text;
    for (const TreeNode* node : idleNodes_) {
        if (node->nameText() == narrow) {
            return true;
        }
    }
    for (const auto& buffer : buffers_) {
        if (buffer->getNode()->nameText() == narrow) {
            return true;
        }
    }
    return false;
}

std::wstring AnalyzerSet::uniqueName(std::wstring_view base) const
{
    // With "Set01" and "Set02" taken, the base "Set" gives "Set03". Two digits are the minimum
    // width, so 99 is followed by 100.
    for (uint32_t n = 1;; ++n) {
        std::wstring name = fmt::format(L"{}{:02d}", base, n);
        if (!nameExists(name)) {
            return name;
        }
    }
}

void AnalyzerSet::insertAfter(uint32_t afterId, std::unique_ptr<DataBuffer> buffer)
{
    const size_t after = indexOf(afterId);
    // With the ids 5, 7, 9 an afterId of 7 gives position 2, between 7 and 9. An unknown id such
    // as 4 gives position 3, the end.
    const size_t at = after < buffers_.size() ? after + 1 : buffers_.size();
    buffers_.insert(buffers_.begin() + static_cast<std::ptrdiff_t>(at), std::move(buffer));
}

DataBuffer* AnalyzerSet::insertMeasurement(const MeasurementRecord& record, uint32_t afterId, const std::string& name,
    uint32_t codePage, const GraphViewSettings* view)
{
    // Raised before the checks, so an attempt that is turned down marks the set as changed too.
    changed_ = true;
    if (!ready()) {
        return nullptr;
    }
    TreeNode* node = nullptr;
    project_->addChildNode(node, place_->id, afterId, NarrowText { name, codePage }, false, &hint_);
    if (node == nullptr) {
        return nullptr;
    }
    MeasurementRecord copy = record;
    // A view handed in is taken as it is; without one the record's view gets the global spectrum
    // display.
    copy.view = view != nullptr ? *view : globalSpectrumView(record.view);
    recordOf(node) = copy;
    auto buffer = CreateDataBuffer(node);
    // The node is already in the tree at this point and stays there as an idle one. A null result
    // therefore does not prove that nothing was added.
    if (buffer == nullptr) {
        idleNodes_.push_back(node);
        return nullptr;
    }
    // The plain pointer is taken before the move empties the owner.
    DataBuffer* added = buffer.get();
    insertAfter(afterId, std::move(buffer));
    return added;
}

DataBuffer* AnalyzerSet::addMeasurement(
    const MeasurementRecord& record, uint32_t afterId, std::wstring_view name, const GraphViewSettings* view)
{
    // An empty name is replaced by the description built from the measurement's parameters.
    const NarrowText narrow = toCodePageString(name.empty() ? measDescriptionText(record.params) : std::wstring(name));
    return insertMeasurement(record, afterId, narrow.text, narrow.codePage, view);
}

// Keeps the buffer when the new parameters fit its data, and otherwise puts a new node and buffer
// in its place. The old buffer is destroyed in the second case, so the caller has to go on with
// the returned pointer.
DataBuffer* AnalyzerSet::replaceMeasurement(const MeasurementRecord& record, uint32_t id, bool rename)
{
    changed_ = true;
    const size_t at = indexOf(id);
    if (!ready() || at == buffers_.size()) {
        return nullptr;
    }
    DataBuffer* old = buffers_[at].get();
    TreeNode* oldNode = old->getNode();
    // Compatible data can stay, so only the parameters and, on request, the name are exchanged
    // under the buffer's lock.
    if (record.params.isDataCompatible(old->nodeParams())) {
        std::lock_guard guard(*old);
        old->setMeasParams(record.params);
        if (rename) {
            const NarrowText name = toCodePageString(measDescriptionText(record.params));
            old->setNodeName(name.text, name.codePage);
        }
        return old;
    }
    NarrowText name { std::string(oldNode->nameText()), oldNode->nameTag };
    if (rename) {
        name = toCodePageString(measDescriptionText(record.params));
    }
    const MeasurementRecord& oldRecord = recordOf(oldNode);
    // The view is worth keeping only within the same data type; another type starts with the
    // global spectrum display.
    const bool typeChanged = record.params.dataType() != oldRecord.params.dataType();
    const GraphViewSettings view = typeChanged ? globalSpectrumView(oldRecord.view) : oldRecord.view;
    // The new measurement goes in while the old one still exists: the old id gives the position,
    // and the view settings are copied from the old buffer. Removing first would put the new one
    // at the end and leave nothing to copy from.
    DataBuffer* fresh = insertMeasurement(record, id, name.text, name.codePage, &view);
    if (fresh != nullptr && !typeChanged) {
        fresh->copyViewSettings(*old);
    }
    removeMeasurement(id);
    return fresh;
}

void AnalyzerSet::removeMeasurement(uint32_t id)
{
    changed_ = true;
    const size_t at = indexOf(id);
    if (!ready() || at == buffers_.size()) {
        return;
    }
    // The buffer refers to its node, so it has to go before the project deals with the node.
    buffers_.erase(buffers_.begin() + static_cast<std::ptrdiff_t>(at));
    TreeNode* kept = nullptr;
    project_->removeMeasurement(place_->id, id, kept, &hint_);
    // The project can hand the node back instead of dropping it; as an idle node it still counts
    // for names and stored data.
    if (kept != nullptr) {
        idleNodes_.push_back(kept);
    }
}

bool AnalyzerSet::swapMeasurements(uint32_t idA, uint32_t idB, bool write)
{
    changed_ = true;
    const size_t a = indexOf(idA);
    const size_t b = indexOf(idB);
    if (!ready() || a == buffers_.size() || b == buffers_.size()) {
        return false;
    }
    std::swap(buffers_[a], buffers_[b]);
    // Without write only the order of the buffers changes and the tree keeps its own.
    return !write || project_->swapMeasurements(place_->id, idA, idB, &hint_);
}

void AnalyzerSet::updateSetup(const MeasurementSet& setup)
{
    changed_ = true;
    MeasurementSet* own = place_ != nullptr ? place_->content.measurementSet() : nullptr;
    // Nothing is copied when the setup is equal already or when the place carries an external key;
    // one key other than zero is enough.
    if (own == nullptr || own->equals(setup) || place_->externalKey1 != 0 || place_->externalKey2 != 0) {
        return;
    }
    // The speed belongs to the place and outlives the assignment of the whole setup: with 1500
    // here and 3000 in the new setup, 1500 stays.
    const double placeSpeed = own->placeSpeed;
    *own = setup;
    own->placeSpeed = placeSpeed;
}

bool AnalyzerSet::storeResults()
{
    changed_ = true;
    if (!ready() || project_->root.empty()) {
        return false;
    }
    const std::wstring folder = project_->getDataFolder();
    // The data folder may not exist before the first result is stored.
    if (!pathExists(folder) && makeDirectoryOnDisc(folder) != InterfaceError::NoError) {
        return false;
    }
    FILETIME time {};
    // All buffers are handed one common time: that of the first result marked for saving, or the
    // present time when no marked result has one.
    if (!storeTime(time)) {
        time = fileTimeNow();
    }
    // One failed buffer does not keep the others from being saved. The folder is synced before
    // this flag is looked at, so that happens after a failure as well.
    bool all = true;
    for (const auto& buffer : buffers_) {
        std::lock_guard guard(*buffer);
        buffer->markStatisticsChanged();
        if (!buffer->saveResult(folder, time)) {
            all = false;
        }
    }
    // Each file synced itself; the folder holds the entries of the files made now.
    return platform::syncFolder(platform::fsPath(folder)) && all;
}

// Takes the first match in buffer order, which need not be the earliest time. On false the
// caller's time is left untouched.
bool AnalyzerSet::storeTime(FILETIME& time) const
{
    for (const auto& buffer : buffers_) {
        std::lock_guard guard(*buffer);
        if (buffer->unsaved && buffer->saveThis && !fileTimeIsZero(buffer->header.timeStamp)) {
            time = buffer->header.timeStamp;
            return true;
        }
    }
    return false;
}

void AnalyzerSet::markForSave(FILETIME time)
{
    for (const auto& buffer : buffers_) {
        std::lock_guard guard(*buffer);
        // Only results with exactly this time are marked; marks set earlier on other buffers stay.
        if (buffer->unsaved && fileTimeEqual(buffer->header.timeStamp, time)) {
            buffer->saveThis = true;
        }
    }
}

void AnalyzerSet::markAllNewForSave()
{
    for (const auto& buffer : buffers_) {
        std::lock_guard guard(*buffer);
        if (buffer->unsaved) {
            buffer->saveThis = true;
        }
    }
}

// Goes by the state noted in the node records of the buffers, whereas hasStoredData() asks the
// project and includes the idle nodes.
bool AnalyzerSet::anyHasData() const
{
    for (const auto& buffer : buffers_) {
        if (buffer->nodeRecord().measuredState != 0) {
            return true;
        }
    }
    return false;
}

bool AnalyzerSet::anyNewResult() const
{
    for (const auto& buffer : buffers_) {
        std::lock_guard guard(*buffer);
        if (buffer->unsaved) {
            return true;
        }
    }
    return false;
}

bool AnalyzerSet::anySaveRequest() const
{
    for (const auto& buffer : buffers_) {
        std::lock_guard guard(*buffer);
        if (buffer->unsaved && buffer->saveThis) {
            return true;
        }
    }
    return false;
}

bool AnalyzerSet::hasStoredData() const
{
    if (project_ == nullptr || project_->root.empty()) {
        return false;
    }
    // Measurements without a buffer, such as those out of the route, can have stored data too.
    for (const TreeNode* node : idleNodes_) {
        if (project_->hasData(node->id)) {
            return true;
        }
    }
    for (const auto& buffer : buffers_) {
        if (project_->hasData(buffer->getNode()->id)) {
            return true;
        }
    }
    return false;
}

// The same value passes through all buffers and is not preset here, so the caller has to give it a
// start value. A set without buffers returns it unchanged.
void AnalyzerSet::nextResultTime(FILETIME time, FILETIME& next) const
{
    for (const auto& buffer : buffers_) {
        std::lock_guard guard(*buffer);
        buffer->findNextResultTime(time, next);
    }
}

void AnalyzerSet::prevResultTime(FILETIME time, FILETIME& previous) const
{
    for (const auto& buffer : buffers_) {
        std::lock_guard guard(*buffer);
        buffer->findPrevResultTime(time, previous);
    }
}

void AnalyzerSet::timeRange(FILETIME& first, FILETIME& last) const
{
    // The range starts inside out, so that the first time found can replace both ends. Without
    // buffers first stays later than last, which tells the caller that there is no range.
    first = fileTimeFromTicks(std::numeric_limits<int64_t>::max());
    last = fileTimeFromTicks(0);
    for (const auto& buffer : buffers_) {
        std::lock_guard guard(*buffer);
        buffer->extendTimeRange(first, last);
    }
}

void AnalyzerSet::usedChannels(ChannelFlags& ac, ChannelFlags& dc, ChannelFlags& acPairs, ChannelFlags& dcPairs) const
{
    ac.fill(0);
    dc.fill(0);
    acPairs.fill(0);
    dcPairs.fill(0);
    for (const auto& buffer : buffers_) {
        const MeasParams& params = buffer->nodeParams();
        // Measurements out of the route and manual entries occupy no channel.
        if (!isActive(buffer->getNode()) || params.isManualEntry()) {
            continue;
        }
        ChannelFlags* used = nullptr;
        ChannelFlags* pairs = nullptr;
        if (params.isVibrationType()) {
            used = &ac;
            pairs = &acPairs;
        } else if (params.isDcType()) {
            used = &dc;
            pairs = &dcPairs;
        } else {
            continue;
        }
        for (const uint8_t* channel : { params.getChannel1(), params.getChannel2() }) {
            // A measurement may lack one of the channels, and numbers above 3 are passed over. An
            // XY vibration measurement on channels 0 and 1 sets both entries in ac and again in
            // acPairs.
            if (channel != nullptr && *channel < 4) {
                (*used)[*channel] = 1;
                if (params.isXYProbeType()) {
                    (*pairs)[*channel] = 1;
                }
            }
        }
    }
}

// Matches the buffers of the two sets by node id; those without a partner or with incompatible
// data keep their own view.
void AnalyzerSet::takeViewSettingsFrom(const AnalyzerSet& other)
{
    if (!ready()) {
        return;
    }
    for (const auto& own : buffers_) {
        const size_t at = other.indexOf(own->getNode()->id);
        if (at == other.buffers_.size()) {
            continue;
        }
        const DataBuffer& theirs = *other.buffers_[at];
        if (!own->nodeParams().isDataCompatible(theirs.nodeParams())) {
            continue;
        }
        MeasurementRecord& ownRecord = own->nodeRecord();
        const MeasurementRecord& theirRecord = theirs.nodeRecord();
        // The set counts as changed only when a record's view really differs, while the buffer's
        // view settings are copied either way.
        if (!ownRecord.view.equals(theirRecord.view)) {
            changed_ = true;
            ownRecord.view = theirRecord.view;
        }
        own->copyViewSettings(theirs);
    }
}

} // namespace k6200
