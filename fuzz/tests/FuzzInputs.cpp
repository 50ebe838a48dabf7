#include "fuzz/tests/FuzzInputs.h"

#include <algorithm>
#include <map>

#include "fuzz/FuzzTarget.h"
#include "testing/SourceDir.h"

namespace fuzz_testing {

namespace {

// The targets whose inputs mean the same files: an input that once made one of them fail is
// replayed by each of them. A target not named here reads a format no other target reads.
const std::map<std::string, std::string>& formats()
{
    static const std::map<std::string, std::string> table {
        // A JSON document.
        { "Notices", "json" },
        { "WexMesh", "json" },
        // A profile (INI) file, or parts of which a profile file is the first.
        { "ColourScheme", "profile" },
        { "MonitorSettings", "profile" },
        { "OnlineConfig", "profile" },
        { "Profile", "profile" },
        { "ServerSettings", "profile" },
        { "Settings", "profile" },
        { "SkinFile", "profile" },
        // A record folder's header, tail and data first.
        { "RecordFolder", "record" },
        { "RecordWav", "record" },
        { "WindowlessAnalysis", "record" },
    };
    return table;
}

void addFiles(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files)
{
    if (!std::filesystem::is_directory(folder)) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
}

} // namespace

std::vector<std::string> targetNames()
{
    std::vector<std::string> names;
    for (const auto& [name, target] : fuzz::targets()) {
        names.push_back(name);
    }
    return names;
}

std::string formatOf(const std::string& target)
{
    const auto found = formats().find(target);
    return found != formats().end() ? found->second : target;
}

std::vector<std::filesystem::path> savedInputs(const std::string& target)
{
    const std::filesystem::path fuzz = testing_support::sourceDir() / "fuzz";
    std::vector<std::filesystem::path> files;
    for (const std::string& other : targetNames()) {
        if (formatOf(other) == formatOf(target)) {
            addFiles(fuzz / "regressions" / other, files);
        }
    }
    addFiles(fuzz / "seeds" / target, files);
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace fuzz_testing
