// An analyser project folder ("script", "info", in that order as parts of the input): the tree
// loaded and walked as the project pages walk it, and the summary a project list reads.

#include <vector>

#include "core/project/ProjectAnalyser.h"
#include "core/project/ProjectFolder.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 2);
    testing_support::TempDir root;
    std::filesystem::create_directory(root / "Plant");
    testing_support::writeBytes(root / "Plant" / "script", { parts[0].begin(), parts[0].end() });
    testing_support::writeBytes(root / "Plant" / "info", { parts[1].begin(), parts[1].end() });
    const std::wstring rootPath = platform::widePath(root.path());

    k6200::ProjectInfo info;
    k6200::loadProjectInfo(rootPath, L"Plant", info);
    k6200::readFirstNodeKind(rootPath, L"Plant");

    k6200::ProjectAnalyser project;
    if (project.open(rootPath, L"Plant") != 0) {
        return;
    }
    std::vector<k6200::TreeNode*> children;
    std::vector<uint8_t> states;
    for (size_t i = 0; i < project.nodes.size(); ++i) {
        children.clear();
        states.clear();
        project.getChildNodes(project.nodes[i]->id, children, &states);
    }
    project.nextNodeId();
}

const fuzz::Registration registration("ProjectFolder", run);

} // namespace
