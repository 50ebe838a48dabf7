// The online measurement script "script.r26" of the data folder, loaded as an online installation
// loads it at start-up. A load that succeeds holds exactly the records the header counts and makes
// the unit table anew from them; one that fails holds none and leaves the unit table as it was.

#include <cstdio>
#include <cstdlib>

#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "fuzz/FuzzTarget.h"
#include "online/script/OnlineScriptLoader.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    testing_support::writeBytes(folder / "script.r26", { input.begin(), input.end() });
    k6200::PathTable::build(platform::widePath(folder.path()));

    const k6200::InstrumentState& state = k6200::InstrumentState::instance();
    const int32_t unitsBefore = state.unitCount();
    k6200::OnlineScriptLoader loader;
    const bool loaded = loader.load();
    const k6200::OnlineScript& script = loader.script;
    const bool complete = script.units.size() == script.unitCount && script.measurements.size() == script.measCount
        && state.unitCount() == static_cast<int32_t>(script.unitCount);
    const bool untouched = script.units.empty() && script.measurements.empty() && state.unitCount() == unitsBefore;
    if (loaded != loader.loaded || (loaded ? !complete : !untouched)) {
        std::fprintf(stderr, "a script load keeps records that do not match its outcome\n");
        std::abort();
    }
}

const fuzz::Registration registration("OnlineScript", run);

} // namespace
