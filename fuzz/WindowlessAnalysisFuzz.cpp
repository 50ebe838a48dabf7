// The windowless analysis's inputs, one file a part of the input: a record ("header", "tail",
// "data", "preview") and the analyser project it is analysed into ("script", "info"). The record
// is replayed through the measurements of the project's first measuring set and the results are
// stored, as the program does when started with a record and a project.

#include <filesystem>

#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/records/RecordFolder.h"
#include "core/settings/GlobalSettings.h"
#include "fuzz/FuzzTarget.h"
#include "module/analyser/model/CmdLineEngine.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 6);
    testing_support::TempDir root;
    const fs::path data = root / "data";
    const fs::path record = data / "Orvrecorder" / "Rec";
    const fs::path project = data / "Orvanalyser" / "Plant";
    fs::create_directories(record);
    fs::create_directories(project);
    const fs::path files[] = { record / k6200::recordHeaderFile, record / k6200::recordTailFile,
        record / k6200::recordDataFile, record / k6200::recordPreviewFile, project / "script", project / "info" };
    for (size_t i = 0; i < std::size(files); ++i) {
        testing_support::writeBytes(files[i], { parts[i].begin(), parts[i].end() });
    }
    k6200::PathTable::build(platform::widePath(data), platform::widePath(root / "Bin/Orv"));
    GlobalSettings::live() = GlobalSettings::factory();
    k6200::InstrumentState::instance().createUnits(1, 1);

    k6200::CmdLineEngine engine(L"Rec", k6200::PathTable::current().analyserFolder + L"/Plant", 0);
    engine.Run();
}

const fuzz::Registration registration("WindowlessAnalysis", run);

} // namespace
