// The monitoring server's "R2616_Server.ini", read as the server reads it at start. The commands it
// runs must keep a program to run, every word free of the blanks and commas that part them, and
// every allowed peer and watcher must be let in, with a share of the connections left to them.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "server/core/ServerSettings.h"
#include "testing/TempDir.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool wellParted(const std::vector<std::string>& words)
{
    return std::all_of(words.begin(), words.end(), [](const std::string& word) {
        return !word.empty() && word.find_first_of(", \t\r\n\v\f") == std::string::npos;
    });
}

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    const auto file = folder / "R2616_Server.ini";
    testing_support::writeBytes(file, { input.begin(), input.end() });

    const r2616::ServerSettings settings = r2616::ServerSettings::load(file);
    if (settings.rebootCommand.empty() || settings.powerOffCommand.empty()) {
        fail("a power command lost its program");
    }
    if (!wellParted(settings.rebootCommand) || !wellParted(settings.powerOffCommand) || !wellParted(settings.allowedPeers)
        || !wellParted(settings.watchPeers)) {
        fail("a word of a list holds a separator");
    }
    for (const std::string& peer : settings.allowedPeers) {
        if (!settings.mayChange(peer)) {
            fail("an allowed peer is refused");
        }
    }
    for (const std::string& peer : settings.watchPeers) {
        if (!settings.mayConnect(peer)) {
            fail("a watcher is refused");
        }
    }
    if (settings.remoteConnections() == 0 || settings.remoteConnections() > settings.maxConnections) {
        fail("the other computers' share of the connections is out of range");
    }
}

const fuzz::Registration registration("ServerSettings", run);

} // namespace
