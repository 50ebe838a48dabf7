// A client's upload of a new online script to the monitoring server ("in place", "upload" as parts
// of the input): the server checks the upload with its own reader, compares it with the script it
// replaces and then serves the measurements of the script in place. An upload that is taken must
// stand in the script's place byte for byte, with the old script kept; one that is refused must
// leave the script in place untouched. The named objects of the measurements' cells, which the
// server opens under names from the input, are removed again.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "server/command/ProjectUpload.h"
#include "server/core/ServerCore.h"
#include "server/data/DataServer.h"
#include "server/protocol/ServerCommand.h"
#include "testing/SharedNames.h"
#include "testing/TempDir.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 2);
    const std::vector<unsigned char> inPlace(parts[0].begin(), parts[0].end());
    const std::vector<unsigned char> upload(parts[1].begin(), parts[1].end());
    testing_support::TempDir folder;
    const r2616::ServerPaths paths(folder.path());
    std::filesystem::create_directories(paths.dataFolder);
    std::filesystem::create_directories(paths.regulatorFolder);
    testing_support::writeBytes(paths.scriptFile, inPlace);

    r2616::ServerCore core(paths, r2616::ServerSettings());
    // A stopped server starts no engine watchdog when the upload asks for a restart.
    core.stop();
    const int32_t result = r2616::uploadProject(core, 1, upload.data(), upload.size());
    const auto script = testing_support::readBytes(paths.scriptFile);
    if (result == r2616::SRV_OK) {
        if (script != upload || testing_support::readBytes(paths.previousScriptFile) != inPlace) {
            fail("a script taken does not stand in place of the old one");
        }
    } else if (result != r2616::SRV_ERR_FAILED || script != inPlace || std::filesystem::exists(paths.uploadFile)) {
        fail("a refused script changed the script in place");
    }

    testing_support::SharedNames names;
    r2616::CR26DataServer data(paths.scriptFile);
    r2616::CR26DataServer::MeasMap measurements;
    data.getMeasList(measurements);
    for (const auto& measurement : measurements) {
        names.rememberCell(data.find(measurement.first)->cellName());
    }
}

const fuzz::Registration registration("ServerScript", run);

} // namespace
