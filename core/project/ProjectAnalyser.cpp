#include "core/project/ProjectAnalyser.h"

#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/project/MeasuredStateSum.h"
#include "core/project/NodeFiles.h"
#include "core/project/ProjectFolder.h"
#include "core/project/ScriptFile.h"
#include "core/stream/StreamFile.h"

namespace k6200 {

namespace {

// Which node folders exist, tested once per range operation.
struct NodeFolders {
    std::wstring data;
    std::wstring records;
    std::wstring ref;
    std::wstring notices;

    explicit NodeFolders(const Project& project)
    {
        // Without an address the folder names would be taken relative to the working folder.
        if (checkProjectAddress(project.root, project.name) != InterfaceError::NoError) {
            return;
        }
        keepIfFolder(data, project.getDataFolder());
        keepIfFolder(records, project.getRecordsFolder());
        keepIfFolder(ref, project.getRefFolder());
        keepIfFolder(notices, project.getNoticesFolder());
    }

    // False when a result file or record folder of the node stays on the disc.
    bool deleteResults(uint32_t id) const
    {
        bool gone = true;
        if (!data.empty()) {
            const std::wstring file = dataFilePath(id, data);
            gone = !pathExists(file) || deleteFile(file, nullptr) == InterfaceError::NoError;
        }
        if (!records.empty()) {
            const std::wstring folder = recordsFolderPath(id, records);
            if (pathExists(folder) && removeDirectoryTree(folder, nullptr) != InterfaceError::NoError) {
                gone = false;
            }
        }
        return gone;
    }
    void deleteReference(uint32_t id) const
    {
        if (!ref.empty()) {
            deleteFile(refFilePath(id, ref), nullptr);
        }
    }
    void deleteNotices(uint32_t id) const
    {
        if (!notices.empty()) {
            deleteFile(noticesFilePath(id, notices), nullptr);
        }
    }

private:
    static void keepIfFolder(std::wstring& member, std::wstring path)
    {
        if (isExistingFolder(path)) {
            member = std::move(path);
        }
    }
};

} // namespace

int32_t ProjectAnalyser::open(std::wstring_view projectRoot, std::wstring_view projectName)
{
    clear();
    const int32_t address = checkProjectAddress(projectRoot, projectName);
    if (address != InterfaceError::NoError) {
        return address;
    }
    root = projectRoot;
    name = projectName;
    StreamFileBuffered stream;
    const int32_t header = openScript(stream, getScriptPath());
    if (header != InterfaceError::NoError) {
        // Root and name stay, so a converter can find an older project.
        return header;
    }
    const int32_t code = readNodes(stream);
    if (code != InterfaceError::Eof) {
        clear();
        return code;
    }
    if (nodes.empty()) {
        clear();
        return InterfaceError::EmptyProject;
    }
    isOpen = 1;
    return InterfaceError::NoError;
}

int32_t ProjectAnalyser::readNodes(Stream& stream)
{
    for (;;) {
        auto node = std::make_unique<TreeNode>();
        int32_t code = InterfaceError::NoError;
        if (readScriptNode(stream, *node, code)) {
            nodes.push_back(std::move(node));
        } else if (code != InterfaceError::NoError) {
            return code;
        }
    }
}

int32_t ProjectAnalyser::save()
{
    const int32_t address = checkProjectAddress(root, name);
    if (address != InterfaceError::NoError) {
        return address;
    }
    // "info" summarises "script": it goes before the script is replaced and comes back after, so
    // a crash in between leaves no summary, which project lists rebuild from the script, rather
    // than one that contradicts it.
    if (deleteFileIn(getPath(), L"info") == InterfaceError::Write) {
        return InterfaceError::Write;
    }
    const int32_t code = writeScriptFile(getScriptPath(), nodes);
    if (code != InterfaceError::NoError) {
        return code;
    }
    MeasuredStateSum sum;
    for (const auto& node : nodes) {
        sum.add(*node);
    }
    ProjectInfo info;
    info.measuredState = sum.state;
    info.firstNodeKind = nodes.empty() ? NodeRoot : nodes.front()->kind();
    // Project lists rebuild a missing summary, but a failed write means the folder is failing, or
    // gone with the script just written: the save is not done.
    return writeProjectInfo(getPath(), info) ? InterfaceError::NoError : InterfaceError::Write;
}

int32_t ProjectAnalyser::saveAs(std::wstring_view projectRoot, std::wstring_view projectName)
{
    const int32_t address = checkProjectAddress(projectRoot, projectName);
    if (address != InterfaceError::NoError) {
        return address;
    }
    isOpen = 1;
    root = projectRoot;
    name = projectName;
    return save();
}

int32_t ProjectAnalyser::create(std::wstring_view projectRoot, std::wstring_view projectName)
{
    const int32_t address = checkProjectAddress(projectRoot, projectName);
    if (address != InterfaceError::NoError) {
        return address;
    }
    isOpen = 1;
    root = projectRoot;
    name = projectName;
    const int32_t code = makeDirectory(getPath());
    if (code != InterfaceError::NoError) {
        return code;
    }
    // The folder is new and empty: this only resets the results of the tree in memory.
    clearAllData();
    return save();
}

void ProjectAnalyser::clear()
{
    deleteNodes();
    isOpen = 0;
    root.clear();
    name.clear();
}

void ProjectAnalyser::deleteNodes()
{
    deleteTreeNodes(nodes);
}

bool ProjectAnalyser::hasData(uint32_t id) const
{
    if (checkProjectAddress(root, name) != InterfaceError::NoError) {
        return false;
    }
    return fileSize(dataFilePath(id, getDataFolder())) > 0 || pathExists(recordsFolderPath(id, getRecordsFolder()));
}

bool ProjectAnalyser::isRange(int32_t first, int32_t last) const
{
    return first >= 0 && first < count() && last >= 0 && last < count();
}

bool ProjectAnalyser::clearDataRange(int32_t first, int32_t last)
{
    if (!isRange(first, last)) {
        return true;
    }
    const NodeFolders folders(*this);
    bool cleared = true;
    // Backwards, so removals do not shift the positions still to be visited.
    for (int32_t p = last; p >= first; --p) {
        TreeNode& node = *nodes[static_cast<size_t>(p)];
        MeasurementRecord* measurement = node.content.measurement();
        if (measurement == nullptr) {
            continue;
        }
        // A node whose results stay on the disc keeps claiming them.
        if (!folders.deleteResults(node.id)) {
            cleared = false;
            continue;
        }
        measurement->measuredState = 0;
        measurement->statistics.markChanged();
        if (measurement->inRoute == 0) {
            folders.deleteReference(node.id);
            folders.deleteNotices(node.id);
            nodes.erase(nodes.begin() + p);
        }
    }
    return cleared;
}

void ProjectAnalyser::deleteNodeRange(int32_t first, int32_t last)
{
    if (!isRange(first, last)) {
        return;
    }
    const NodeFolders folders(*this);
    // A file that cannot be deleted is left behind without complaint: its node goes, nothing
    // reads it any more.
    for (int32_t p = last; p >= first; --p) {
        const TreeNode& node = *nodes[static_cast<size_t>(p)];
        if (node.kind() == NodeMeasurement) {
            folders.deleteResults(node.id);
            folders.deleteReference(node.id);
        }
        folders.deleteNotices(node.id);
    }
    if (first <= last) {
        nodes.erase(nodes.begin() + first, nodes.begin() + last + 1);
    }
}

int32_t ProjectAnalyser::clearAllData()
{
    if (!clearProjectFolders(root, name)) {
        return InterfaceError::Write;
    }
    return clearDataRange(0, count() - 1) ? InterfaceError::NoError : InterfaceError::Write;
}

} // namespace k6200
