// The viewer's "R2616_Monitor.ini" in its program folder, read as the viewer reads it at start:
// the file makes the viewer watch-only, and the server name it gives is cut to 511 characters.

#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "monitor/model/MonitorState.h"
#include "testing/TempDir.h"

namespace {

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    testing_support::writeBytes(folder / "R2616_Monitor.ini", { input.begin(), input.end() });

    const monitor::MonitorSettings settings = monitor::MonitorSettings::load(folder.path());
    if (!settings.watchOnly || settings.server.size() > 511) {
        std::fprintf(stderr, "the viewer's settings were not taken as they stand\n");
        std::abort();
    }
    settings.caption(L"R2616 Monitor");
}

const fuzz::Registration registration("MonitorSettings", run);

} // namespace
