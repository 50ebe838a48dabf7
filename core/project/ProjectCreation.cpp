/*
 * Makes and resets projects by building or loading a tree in memory and writing it back to the
 * project's folder. Both creating functions check the address and make the folder before they
 * touch a tree, and stop at the first error code. Both resets count a project whose tree cannot be
 * opened as done, since no measurement is left to mark.
 */
#include "core/project/ProjectCreation.h"

#include "core/files/FileCreation.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/project/ProjectAnalyser.h"
#include "core/project/ProjectFolder.h"
#include "core/project/ScriptFile.h"

namespace k6200 {

int32_t createAnalyserProject(std::wstring_view root, std::wstring_view name, const TreeNode& node)
{
    const int32_t address = checkProjectAddress(root, name);
    if (address != InterfaceError::NoError) {
        return address;
    }
    const int32_t made = makeDirectoryOnDisc(pathJoin(root, name));
    if (made != InterfaceError::NoError) {
        return made;
    }
    ProjectAnalyser project;
    project.root = root;
    project.name = name;
    // addNodeCopy keeps the node's id and overwrites only parentId, so a node with id 7 ends up
    // with parentId 7.
    project.addNodeCopy(&node, node.id);
    const int32_t code = project.save();
    // The caller gets the save's code, whatever the removal of the folder returns.
    if (code != InterfaceError::NoError) {
        removeDirectoryTree(project.getPath(), nullptr);
    }
    return code;
}

int32_t createProjectFromTemplate(std::wstring_view root, std::wstring_view newName, std::wstring_view templateName)
{
    const int32_t address = checkProjectAddress(root, newName);
    if (address != InterfaceError::NoError) {
        return address;
    }
    const int32_t made = makeDirectoryOnDisc(pathJoin(root, newName));
    if (made != InterfaceError::NoError) {
        return made;
    }
    ProjectAnalyser source;
    const int32_t opened = source.open(root, templateName);
    if (opened != InterfaceError::NoError) {
        return opened;
    }
    NodeList route;
    for (const auto& node : source.nodes) {
        const MeasurementRecord* measurement = node->content.measurement();
        // A measurement with inRoute 0 is one that removeMeasurement kept only for its data. Nodes
        // without a measurement record are copied in any case, so the order of the tree holds.
        if (measurement != nullptr && measurement->inRoute == 0) {
            continue;
        }
        auto copy = std::make_unique<TreeNode>(*node);
        if (MeasurementRecord* copied = copy->content.measurement()) {
            copied->measuredState = 0;
            copied->statistics.markChanged();
        }
        route.push_back(std::move(copy));
    }
    return writeScriptFile(scriptFilePath(root, newName), route);
}

int32_t resetProjectData(std::wstring_view root, std::wstring_view name)
{
    // The folders go first: when one cannot be removed, "script" is still as it was.
    if (!clearProjectFolders(root, name)) {
        return InterfaceError::Write;
    }
    // Without a tree to open, the data folders going was all there was to do.
    ProjectAnalyser project;
    if (project.open(root, name) != InterfaceError::NoError) {
        return InterfaceError::NoError;
    }
    project.clearDataRange(0, static_cast<int32_t>(project.nodes.size()) - 1);
    return project.save();
}

int32_t resetProjectMeasuredStates(std::wstring_view root, std::wstring_view name)
{
    ProjectAnalyser project;
    if (project.open(root, name) != InterfaceError::NoError) {
        return InterfaceError::NoError;
    }
    project.clearMeasuredStates(0, static_cast<int32_t>(project.nodes.size()) - 1);
    return project.save();
}

} // namespace k6200
