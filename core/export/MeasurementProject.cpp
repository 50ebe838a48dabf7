#include "core/export/MeasurementProject.h"

#include "core/buffer/DataBuffer.h"
#include "core/files/DiscNames.h"
#include "core/files/FileCreation.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/project/ProjectAnalyser.h"
#include "core/project/ProjectFolder.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

// The result goes into the new project also when it was saved elsewhere before, and a save still
// pending for the measurement's own project stays pending.
bool saveLiveResult(DataBuffer& live, std::wstring_view dataFolder)
{
    const bool pending = live.unsaved;
    live.unsaved = true;
    const bool saved = live.saveResult(dataFolder, live.header.acquisitionTime);
    live.unsaved = pending;
    return saved && platform::syncFolder(platform::fsPath(dataFolder));
}

} // namespace

int32_t createMeasurementProject(
    std::wstring_view root, std::wstring_view name, const MeasurementSet* placeSettings, DataBuffer& live)
{
    if (checkProjectAddress(root, name) != InterfaceError::NoError || live.getNode() == nullptr
        || makeDirectoryOnDisc(pathJoin(root, name)) != InterfaceError::NoError) {
        return InterfaceError::Write;
    }
    ProjectAnalyser project;
    project.root = root;
    project.name = name;
    const std::wstring folder = project.getPath();
    const std::wstring data = project.getDataFolder();
    const bool made = createFileIfMissing(folder, names::inProgressMarker) == InterfaceError::NoError
        && makeDirectory(data) == InterfaceError::NoError && saveLiveResult(live, data);
    if (made) {
        auto place = std::make_unique<TreeNode>();
        place->content.setKind(NodeMeasPlace);
        if (placeSettings != nullptr) {
            *place->content.measurementSet() = *placeSettings;
        }
        project.nodes.push_back(std::move(place));
        project.addNodeCopy(live.getNode(), 0);
    }
    // Done only once the marker's removal is on the disc: a marker back after a power loss would
    // have the next listing delete the project. The same sync puts the name of "data" there.
    if (made && project.save() == InterfaceError::NoError
        && deleteFileIn(folder, names::inProgressMarker) == InterfaceError::NoError
        && platform::syncFolder(platform::fsPath(folder))) {
        return InterfaceError::NoError;
    }
    removeDirectoryTree(folder, nullptr);
    return InterfaceError::Write;
}

} // namespace k6200
