// The instrument's settings file "Orv.cfg": bound as the main file and every section loaded, as at
// start-up. What is loaded is then saved as a profile and loaded from there, twice over: the two
// profiles must hold the same bytes, or a value does not read back as it was written. The first
// save is no such check yet, as the writers leave out values they refuse (those with line breaks).

#include <cstdio>
#include <cstdlib>

#include "core/settings/Config.h"
#include "fuzz/FuzzTarget.h"
#include "testing/TempDir.h"

namespace {

// Saves the settings into the file and loads them back from it.
bool saveAndLoad(Config& config, const std::filesystem::path& file)
{
    if (!config.setFile(file)) {
        return false;
    }
    config.save();
    config.load();
    return true;
}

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
    if (!saveAndLoad(config, folder / "written.cfg") || !saveAndLoad(config, first) || !saveAndLoad(config, second)) {
        return;
    }
    if (testing_support::readBytes(first) != testing_support::readBytes(second)) {
        std::fprintf(stderr, "settings saved after a load do not read back\n");
        std::abort();
    }
}

const fuzz::Registration registration("Settings", run);

} // namespace
