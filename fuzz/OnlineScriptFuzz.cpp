// The online measurement script "script.r26", loaded from a file as the instrument loads it. A
// load that succeeds holds exactly the records the header counts; one that fails holds none.

#include <cstdio>
#include <cstdlib>

#include "core/stream/InterfaceError.h"
#include "fuzz/FuzzTarget.h"
#include "online/script/OnlineScript.h"
#include "testing/TempDir.h"

namespace {

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    const auto file = folder / "script.r26";
    testing_support::writeBytes(file, { input.begin(), input.end() });

    k6200::OnlineScript script;
    const int32_t code = script.loadFile(file);
    const bool complete = script.units.size() == script.unitCount && script.measurements.size() == script.measCount;
    if (code == InterfaceError::NoError ? !complete : !(script.units.empty() && script.measurements.empty())) {
        std::fprintf(stderr, "a script load keeps records that do not match its outcome\n");
        std::abort();
    }
}

const fuzz::Registration registration("OnlineScript", run);

} // namespace
