// Continuous saving into trend entries, and the trend set over stored results.
#include "module/analyser/model/AnalyzerController.h"

#include <algorithm>

#include "core/buffer/DataBuffer.h"
#include "core/files/DirListing.h"
#include "core/files/DiscNames.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/project/NodeFiles.h"
#include "core/project/ProjectAnalyser.h"
#include "core/result/StoreTrigger.h"
#include "core/stream/InterfaceError.h"
#include "core/util/TextParse.h"
#include "platform/WideFormat.h"
#include "text/format/InterfaceErrorText.h"

namespace k6200 {

namespace {

// The name of a trend entry from the period start (local time), with the time now in front when
// the entry names a time range.
std::wstring trendEntryFolderName(const StoreTrigger& trigger)
{
    SYSTEMTIME start {};
    fileTimeToSystemTime(trigger.firedTime(), start);
    if (!trigger.timeRangeNaming()) {
        return timeStampText(start);
    }
    SYSTEMTIME now {};
    fileTimeToSystemTime(fileTimeNow(), now);
    return timeStampText(now) + L"_" + timeStampText(start);
}

// A folder name not yet used in the project folder: a second entry begun in the same second gets
// a count behind its time stamp, so it still reads as one.
std::wstring freeTrendFolder(const std::wstring& projectFolder, const std::wstring& name)
{
    // If both "X" and "X_1" exist, the loop stops at "X_2". The check is made against the disc, so
    // the result is free only until somebody creates it; the caller makes the folder at once.
    std::wstring folder = pathJoin(projectFolder, name);
    for (int n = 1; pathExists(folder); ++n) {
        folder = pathJoin(projectFolder, fmt::format(L"{}_{}", name, n));
    }
    return folder;
}

// Logs the text and flags the trigger, but does not end the caller: each caller decides whether
// the rest of its work still makes sense.
void saveFailed(const std::wstring& text)
{
    Log::instance().print(0, text);
    StoreTrigger::instance().setDataWriteFailed();
}

} // namespace

// Puts the place at the top and under it the measurements that are in the route and have an open
// file. The files must therefore be opened first, and stopContinuousSaving relies on the place
// being node 0.
void AnalyzerController::copySetNodesInto(ProjectAnalyser& trend) const
{
    const TreeNode* place = setActual_->place();
    trend.addNodeCopy(place, 0);
    for (const auto& buffer : setActual_->buffers()) {
        if (buffer->nodeRecord().inRoute != 0 && buffer->file.isOpen()) {
            trend.addNodeCopy(buffer->getNode(), place->id);
        }
    }
}

// Builds a new entry inside the project folder in a fixed order: entry folder, data folder, data
// files, then the tree that lists them. Failures up to the data folder end the start with nothing
// opened.
void AnalyzerController::startContinuousSaving()
{
    modified_ = true;
    StoreTrigger& trigger = StoreTrigger::instance();
    if (treeActual_ == nullptr) {
        saveFailed(L"ERR START CONT SAVING: m_treeActual == NULL");
        return;
    }
    if (setActual_ == nullptr || setActual_->place() == nullptr) {
        saveFailed(L"ERR START CONT SAVING: m_setActual == NULL");
        return;
    }
    if (!trigger.enabled()) {
        saveFailed(L"ERR START CONT SAVING: runup checker not used");
        return;
    }
    const std::wstring projectFolder = treeActual_->getPath();
    const std::wstring trendFolder = freeTrendFolder(projectFolder, trendEntryFolderName(trigger));
    if (makeDirectoryOnDisc(trendFolder) != InterfaceError::NoError) {
        saveFailed(fmt::format(L"ERR START CONT SAVING: datadir not created ({})", trendFolder));
        return;
    }
    const std::wstring dataFolder = pathJoin(trendFolder, names::data);
    if (makeDirectoryOnDisc(dataFolder) != InterfaceError::NoError) {
        // Every result of the period would be lost without a word.
        saveFailed(fmt::format(L"ERR START CONT SAVING: datadir not created ({})", dataFolder));
        return;
    }
    treeContSaving_ = std::make_unique<ProjectAnalyser>();
    for (const auto& buffer : setActual_->buffers()) {
        if (buffer->nodeRecord().inRoute == 0) {
            continue;
        }
        // The buffer's own lock is held while its file is attached. One file that fails to open is
        // reported and left out of the entry; the other measurements still save.
        std::lock_guard guard(*buffer);
        if (!buffer->openAppend(dataFolder)) {
            saveFailed(fmt::format(L"ERR START CONT SAVING: datafile not opened ({})", dataFolder));
        }
    }
    copySetNodesInto(*treeContSaving_);
    // The name is taken back from the folder path because freeTrendFolder may have added a count;
    // the plain time stamp could point at an earlier entry.
    if (treeContSaving_->saveAs(projectFolder, fileNameOf(trendFolder)) != InterfaceError::NoError) {
        saveFailed(L"ERR START CONT SAVING: trend not saved");
    }
}

// Closes the data files whether or not an entry was begun, then rewrites the entry's tree from the
// current nodes, or removes the entry when it holds no data.
void AnalyzerController::stopContinuousSaving()
{
    if (setActual_ == nullptr) {
        return;
    }
    // The results are on the disc before the entry's script is written again, and when the run
    // has ended.
    const std::wstring dataFolder = treeContSaving_ ? pathJoin(treeContSaving_->getPath(), names::data) : L"";
    for (const auto& buffer : setActual_->buffers()) {
        std::lock_guard guard(*buffer);
        if (!buffer->closeFile()) {
            saveFailed(fmt::format(L"ERR STOP CONT SAVING: datafile not synced ({})",
                dataFilePath(buffer->getNode()->id, dataFolder)));
        }
    }
    if (treeContSaving_ == nullptr) {
        return;
    }
    // The entry lists the measurements whose files were opened for it, with their latest state.
    std::vector<uint32_t> written;
    // Starts at 1 because node 0 is the place. The ids are gathered before deleteNodes, which
    // drops the only list of what was opened; the files themselves are closed by now and can't be
    // asked.
    for (size_t i = 1; i < treeContSaving_->nodes.size(); ++i) {
        written.push_back(treeContSaving_->nodes[i]->id);
    }
    const std::wstring trendFolder = treeContSaving_->getPath();
    treeContSaving_->deleteNodes();
    const TreeNode* place = setActual_->place();
    treeContSaving_->addNodeCopy(place, 0);
    for (const auto& buffer : setActual_->buffers()) {
        const TreeNode* node = buffer->getNode();
        // Both tests count: a measurement taken out of the route during the period is dropped, and
        // one added to the route meanwhile has no file here. With ids 4 and 5 written and 5 and 6
        // now in the route, only 5 is listed.
        if (node->content.measurement()->inRoute != 0
            && std::find(written.begin(), written.end(), node->id) != written.end()) {
            treeContSaving_->addNodeCopy(node, place->id);
        }
    }
    // A period without results leaves no entry behind: the whole folder goes, including the script
    // saved at the start.
    if (isEmptyTree(pathJoin(trendFolder, names::data))) {
        removeDirectoryTree(trendFolder, nullptr);
    } else if (treeContSaving_->save() != InterfaceError::NoError) {
        saveFailed(L"ERR STOP CONT SAVING: trend not saved");
    }
    treeContSaving_.reset();
}

// Takes a snapshot of the disc. Indexes given to trendName refer to this sorted list and may shift
// with the next rebuild, as entries come and go.
void AnalyzerController::rebuildTrendList()
{
    trendNames_.clear();
    if (treeActual_ == nullptr) {
        return;
    }
    std::vector<DirEntry> entries;
    listDirectory(entries, treeActual_->getPath(), L"*");
    for (const DirEntry& entry : entries) {
        if (isDirectoryEntry(entry) && isTimeStampName(entry.name)) {
            trendNames_.push_back(entry.name);
        }
    }
    std::stable_sort(trendNames_.begin(), trendNames_.end());
}

// An index past the end gives an empty name, which openTrendEntry refuses.
std::wstring AnalyzerController::trendName(size_t index) const
{
    return index < trendNames_.size() ? trendNames_[index] : std::wstring();
}

// Reads the disc itself instead of trendNames_, so the answer does not depend on an earlier
// rebuildTrendList.
bool AnalyzerController::hasTrendEntries() const
{
    if (treeActual_ == nullptr) {
        return false;
    }
    std::vector<DirEntry> entries;
    listDirectory(entries, treeActual_->getPath(), L"*");
    return std::any_of(entries.begin(), entries.end(),
        [](const DirEntry& entry) { return isDirectoryEntry(entry) && isTimeStampName(entry.name); });
}

// Removes a whole folder tree, so the name must pass both name tests, and the entry now open is
// refused because its set still works on those files. trendNames_ keeps the name until the next
// rebuildTrendList.
bool AnalyzerController::deleteTrendEntry(std::wstring_view name, ErrorList& errors)
{
    modified_ = true;
    if (treeActual_ == nullptr || isTrendEntryOpen(name) || !isSafeProjectName(name) || !isTimeStampName(name)) {
        return false;
    }
    return report(removeDirectoryTree(pathJoin(treeActual_->getPath(), name), nullptr), errors);
}

// Shows the stored results of the current set itself, from the project's own tree; treeTrend_
// stays null. A false result after a successful load means that data files did not open, and the
// set then stays available, unlike in openTrendEntry.
bool AnalyzerController::openSetHistory()
{
    closeTrendSet();
    if (treeActual_ == nullptr || setActual_ == nullptr || setActual_->place() == nullptr) {
        return false;
    }
    TreeNode* place = treeActual_->getNodeById(setActual_->place()->id, &nodeHint_);
    if (place == nullptr || place->kind() != NodeMeasPlace) {
        return false;
    }
    setTrend_ = std::make_unique<AnalyzerSet>();
    bool loaded = false;
    // A set opened for one measurement gets a history of just that one. The empty test comes first
    // because front() on an empty vector is undefined.
    if (setActual_->isSingle()) {
        loaded = !setActual_->buffers().empty()
            && setTrend_->loadMeasurement(
                treeActual_.get(), place, setActual_->buffers().front()->getNode()->id);
    } else {
        // With activeOnly false, measurements out of the route get buffers too, so their older
        // results can be seen.
        loaded = setTrend_->load(treeActual_.get(), place, false);
    }
    if (!loaded) {
        closeTrendSet();
        return false;
    }
    const bool opened = setTrend_->openDataFiles();
    setTrend_->loadReferences(treeActual_.get());
    setTrend_->takeViewSettingsFrom(*setActual_);
    return opened;
}

// Loads a saved entry as a project of its own, with the current project as its parent folder. Any
// failure, data files included, closes everything again, so no half-open entry remains.
bool AnalyzerController::openTrendEntry(std::wstring_view name)
{
    closeTrendSet();
    if (treeActual_ == nullptr || setActual_ == nullptr || name.empty() || treeActual_->getPath().empty()
        || !isSafeProjectName(name)) {
        return false;
    }
    treeTrend_ = std::make_unique<ProjectAnalyser>();
    TreeNode* place = nullptr;
    if (treeTrend_->open(treeActual_->getPath(), name) == InterfaceError::NoError && !treeTrend_->nodes.empty()) {
        // The first node is the place, as copySetNodesInto wrote it; the kind is still checked
        // before loading.
        place = treeTrend_->getNodeById(treeTrend_->nodes.front()->id);
    }
    setTrend_ = std::make_unique<AnalyzerSet>();
    if (place == nullptr || place->kind() != NodeMeasPlace || !setTrend_->load(treeTrend_.get(), place, false)) {
        closeTrendSet();
        return false;
    }
    const bool opened = setTrend_->openDataFiles();
    // References come from the current project, not from the entry's tree, so old results are
    // compared with the references in use now.
    setTrend_->loadReferences(treeActual_.get());
    setTrend_->takeViewSettingsFrom(*setActual_);
    if (!opened) {
        closeTrendSet();
    }
    return opened;
}

// View changes made in the trend go back to the current set before the trend set is destroyed. The
// set goes before its tree because it keeps plain pointers to that project and its place.
void AnalyzerController::closeTrendSet()
{
    if (setActual_ != nullptr && setTrend_ != nullptr) {
        setActual_->takeViewSettingsFrom(*setTrend_);
    }
    setTrend_.reset();
    treeTrend_.reset();
}

// Empty also while openSetHistory's set is shown, since that one has no tree of its own.
std::wstring AnalyzerController::trendEntryName() const
{
    return treeTrend_ != nullptr ? treeTrend_->name : std::wstring();
}

bool AnalyzerController::isTrendEntryOpen(std::wstring_view name) const
{
    return treeTrend_ != nullptr && treeTrend_->name == name;
}

bool AnalyzerController::openTrendDataFiles()
{
    return setTrend_ != nullptr && setTrend_->openDataFiles();
}

const std::vector<std::unique_ptr<DataBuffer>>* AnalyzerController::trendBuffers() const
{
    return setTrend_ != nullptr ? &setTrend_->buffers() : nullptr;
}

// Without a trend set both times keep the caller's values, so they must be initialised beforehand.
// The two functions for the next and previous result behave alike.
void AnalyzerController::trendTimeRange(FILETIME& first, FILETIME& last) const
{
    if (setTrend_ != nullptr) {
        setTrend_->timeRange(first, last);
    }
}

void AnalyzerController::trendNextResultTime(FILETIME time, FILETIME& next) const
{
    if (setTrend_ != nullptr) {
        setTrend_->nextResultTime(time, next);
    }
}

void AnalyzerController::trendPrevResultTime(FILETIME time, FILETIME& previous) const
{
    if (setTrend_ != nullptr) {
        setTrend_->prevResultTime(time, previous);
    }
}

} // namespace k6200
