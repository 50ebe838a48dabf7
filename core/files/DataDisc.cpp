/*
 * Finds the root folder of the data disc and builds the paths of its subfolders. A folder from the
 * command line wins; next comes the volume with the disc's label, matched to its mount point
 * through the mount table; last, in the PC edition, a folder in the user's home. An empty path
 * means no disc at every stage, and dataDiscPath then tries a substitute folder.
 */
#include "core/files/DataDisc.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

#include "core/files/DiscNames.h"
#include "core/files/FileCreation.h"
#include "core/files/PathText.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"

namespace k6200 {

namespace fs = std::filesystem;

namespace {

// The mount table writes blanks, tabs, line feeds and backslashes in paths as octal escapes.
bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

std::string unescapeMountField(const std::string& field)
{
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) && isOctalDigit(field[i + 2])
            && isOctalDigit(field[i + 3])) {
            // The three digits are one byte in octal: \040 is 0 * 64 + 4 * 8 + 0 = 32, a blank. A
            // backslash without three octal digits after it is kept as it is.
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// The mount point of the first mount of device; empty when it is not mounted.
fs::path mountPointOf(const fs::path& device, const fs::path& mountTable)
{
    std::ifstream table(mountTable);
    std::string line;
    while (std::getline(table, line)) {
        // Splitting at blanks works only while the paths are still escaped, so the fields are
        // unescaped afterwards.
        std::istringstream fields(line);
        std::string source;
        std::string target;
        // Sources such as proc or tmpfs are no paths, and canonical would resolve them against the
        // current folder.
        if (!(fields >> source >> target) || source.empty() || source[0] != '/') {
            continue;
        }
        std::error_code error;
        // Both sides must be canonical to match, since a device can be listed under a link. The
        // caller passes device already resolved.
        const fs::path mounted = fs::canonical(unescapeMountField(source), error);
        if (!error && mounted == device) {
            return unescapeMountField(target);
        }
    }
    return {};
}

std::wstring userHome(const DataDiscSources& sources)
{
    if (!sources.homeFolder.empty()) {
        return sources.homeFolder;
    }
    // An empty HOME counts as unset, and the user database is asked instead.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return platform::fromUtf8(home);
    }
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? platform::fromUtf8(user->pw_dir) : std::wstring();
}

} // namespace

std::wstring findDataDisc(const DataDiscSources& sources)
{
    if (!sources.commandLineFolder.empty()) {
        // Returned as given, without testing that it exists or making it.
        return sources.commandLineFolder;
    }
    std::error_code error;
    // The label's entry is a link to the device. When no such volume is present the call only sets
    // error, and the search goes on.
    const fs::path device = fs::canonical(sources.byLabelFolder / platform::toUtf8(names::dataDiscLabel), error);
    if (!error) {
        const fs::path mountPoint = mountPointOf(device, sources.mountTable);
        // A labelled device that is present but not mounted has no usable folder, so the fallback
        // still gets its turn.
        if (!mountPoint.empty()) {
            return platform::widePath(mountPoint);
        }
    }
    if (sources.pcEdition) {
        const std::wstring home = userHome(sources);
        if (!home.empty()) {
            const std::wstring folder = pathJoin(home, names::dataDiscLabel);
            if (ensureDirectory(folder)) {
                return folder;
            }
        }
    }
    return {};
}

std::wstring dataDiscPath(std::wstring_view substituteFolder, const DataDiscSources& sources)
{
    std::wstring disc = findDataDisc(sources);
    // The substitute is made only when no disc was found; if it cannot be made, the result stays
    // empty.
    if (disc.empty() && !substituteFolder.empty() && ensureDirectory(substituteFolder)) {
        disc = substituteFolder;
    }
    return disc;
}

std::wstring analyserFolder(std::wstring_view root)
{
    // This and the three functions below only join names. They do not test for an empty root or
    // create anything.
    return pathJoin(root, names::analyserFolder);
}
std::wstring balancerFolder(std::wstring_view root)
{
    return pathJoin(root, names::balancerFolder);
}
std::wstring routeFolder(std::wstring_view root)
{
    return pathJoin(root, names::routeFolder);
}
std::wstring runupFolder(std::wstring_view root)
{
    return pathJoin(root, names::runupFolder);
}

} // namespace k6200
