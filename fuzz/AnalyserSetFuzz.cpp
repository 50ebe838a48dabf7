// An analyser project opened on the analyser page, with the result files of its measurements: the
// parts of the input are the project's "script" and "info", then one result file each for its
// first measurements in tree order. Every measuring set is opened with its stored results, the
// newest shown, and closed again without writing.

#include <filesystem>
#include <mutex>
#include <vector>

#include "core/buffer/DataBuffer.h"
#include "core/project/NodeFiles.h"
#include "core/project/ProjectAnalyser.h"
#include "fuzz/FuzzTarget.h"
#include "module/analyser/model/AnalyzerController.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

constexpr size_t resultFiles = 3;
constexpr size_t setsOpened = 8;

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 2 + resultFiles);
    testing_support::TempDir root;
    std::filesystem::create_directory(root / "Plant");
    testing_support::writeBytes(root / "Plant" / "script", { parts[0].begin(), parts[0].end() });
    testing_support::writeBytes(root / "Plant" / "info", { parts[1].begin(), parts[1].end() });
    const std::wstring rootPath = platform::widePath(root.path());

    std::vector<uint32_t> places;
    {
        k6200::ProjectAnalyser project;
        if (project.open(rootPath, L"Plant") != 0) {
            return;
        }
        const std::wstring dataFolder = project.getDataFolder();
        std::filesystem::create_directories(platform::fsPath(dataFolder));
        size_t file = 0;
        for (const auto& node : project.nodes) {
            if (node->kind() == k6200::NodeMeasPlace && places.size() < setsOpened) {
                places.push_back(node->id);
            } else if (node->kind() == k6200::NodeMeasurement && file < resultFiles) {
                const fuzz::Input bytes = parts[2 + file++];
                testing_support::writeBytes(platform::fsPath(k6200::dataFilePath(node->id, dataFolder)), { bytes.begin(), bytes.end() });
            }
        }
    }

    k6200::AnalyzerController controller;
    int32_t code = 0;
    k6200::AnalyzerController::ErrorList errors;
    if (!controller.openProject(rootPath.c_str(), L"Plant", code, errors)) {
        return;
    }
    for (const uint32_t place : places) {
        if (!controller.openSet(place)) {
            continue;
        }
        controller.setHasStoredData();
        controller.anyMeasurementHasData();
        if (const auto* buffers = controller.setBuffers()) {
            for (const auto& buffer : *buffers) {
                std::lock_guard guard(*buffer);
                const uint32_t count = buffer->getResultCount();
                if (count > 0) {
                    buffer->selectStoredResult(count - 1);
                }
            }
        }
        controller.setTitleText();
        controller.closeSet();
    }
    controller.reset();
}

const fuzz::Registration registration("AnalyserSet", run);

} // namespace
