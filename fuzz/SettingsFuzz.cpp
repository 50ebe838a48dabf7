// The instrument's settings file "Orv.cfg": bound as the main file and every section loaded, as at
// start-up. What is loaded is then saved as a profile, loaded from there and saved again: the
// second profile must hold exactly the bytes of the first, or a value does not read back.

#include <cstdio>
#include <cstdlib>

#include "core/settings/Config.h"
#include "fuzz/FuzzTarget.h"
#include "testing/TempDir.h"

namespace {

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    const auto main = folder / "Orv.cfg";
    testing_support::writeBytes(main, { input.begin(), input.end() });

    Config& config = Config::instance();
    config.init(main, folder / "profiles");
    config.load();

    const auto first = folder / "first.cfg";
    const auto second = folder / "second.cfg";
    if (!config.setFile(first)) {
        return;
    }
    config.save();
    config.load();
    if (!config.setFile(second)) {
        return;
    }
    config.save();
    if (testing_support::readBytes(first) != testing_support::readBytes(second)) {
        std::fprintf(stderr, "settings saved after a load do not read back\n");
        std::abort();
    }
}

const fuzz::Registration registration("Settings", run);

} // namespace
