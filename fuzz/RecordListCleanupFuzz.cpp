// A records folder as the recorder's list finds it, described by the input one entry a line:
// "d <path>" a folder, "f <path>" a file, "l <path> <target>" a symbolic link. Listing it deletes
// what interrupted copies and deletes left behind ("error.orv" folders, "*.err" files); a folder
// beside the records folder holds the same names and must stay untouched, wherever links lead.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/FuzzTarget.h"
#include "module/recorder/model/RecordList.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t maxEntries = 64;

// A path inside the records folder: empty for one that would lead out of it.
fs::path inside(const fs::path& records, std::string_view relative)
{
    const fs::path path = fs::path(relative).lexically_normal();
    if (relative.empty() || path.is_absolute() || path.empty() || *path.begin() == "..") {
        return {};
    }
    return records / path;
}

void makeEntry(const fs::path& records, std::string_view line)
{
    if (line.size() < 3 || line[1] != ' ') {
        return;
    }
    std::string_view rest = line.substr(2);
    std::string_view target;
    if (line[0] == 'l') {
        const size_t space = rest.find(' ');
        if (space == std::string_view::npos) {
            return;
        }
        target = rest.substr(space + 1);
        rest = rest.substr(0, space);
    }
    const fs::path path = inside(records, rest);
    if (path.empty()) {
        return;
    }
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    switch (line[0]) {
    case 'd':
        fs::create_directories(path, error);
        break;
    case 'f':
        testing_support::writeBytes(path, { 'x' });
        break;
    case 'l':
        fs::create_symlink(std::string(target), path, error);
        break;
    default:
        break;
    }
}

void run(fuzz::Input input)
{
    testing_support::TempDir root;
    const fs::path records = root / "records";
    const fs::path outside = root / "outside";
    fs::create_directories(records);
    fs::create_directories(outside / "unfinished");
    testing_support::writeBytes(outside / "unfinished" / "error.orv", { 'x' });
    testing_support::writeBytes(outside / "gone.err", { 'x' });

    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    size_t entries = 0;
    for (size_t start = 0; start < text.size() && entries < maxEntries; ++entries) {
        const size_t end = std::min(text.find('\n', start), text.size());
        makeEntry(records, text.substr(start, end - start));
        start = end + 1;
    }

    recordlist::listRecords(platform::widePath(records));
    if (!fs::exists(outside / "unfinished" / "error.orv") || !fs::exists(outside / "gone.err")) {
        std::fprintf(stderr, "the record list's clean-up deleted outside the records folder\n");
        std::abort();
    }
}

const fuzz::Registration registration("RecordListCleanup", run);

} // namespace
