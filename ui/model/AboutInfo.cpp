/*
 * Builds the rows of the About box and copies the log files to the data disc. The rows come from
 * the program file's times and from the fill state of two file systems, and a value that cannot be
 * had becomes "-". The export works on a fresh folder: it fills that while the log is in its
 * export state and puts it in place of the earlier one at the end, so the returned count depends
 * on that last step too.
 */
#include "ui/model/AboutInfo.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "core/files/DirListing.h"
#include "core/files/FileCopy.h"
#include "core/files/FreshEntry.h"
#include "core/log/Log.h"
#include "core/paths/ProgramVersion.h"
#include "core/util/DiskSpace.h"
#include "core/util/FileTime.h"
#include "core/util/Printf.h"
#include "platform/FsPath.h"
#include "text/format/DateText.h"
#include "text/sections/AboutDlgTexts.h"

namespace {

// "-" for a file that could not be read.
std::wstring localTimeText(std::time_t utc)
{
    // Zero stands for a failed read, so a file really stamped at the epoch shows "-" as well.
    if (utc == 0) {
        return L"-";
    }
    FILETIME local {};
    fileTimeToLocalFileTime(fileTimeFromTimeT(utc), local);
    return fileTimeText(local);
}

std::time_t modifiedTime(const std::filesystem::path& file)
{
    struct stat status { };
    return ::stat(file.c_str(), &status) == 0 ? status.st_mtime : 0;
}

} // namespace

std::time_t fileInstalledTime(const std::filesystem::path& file)
{
    struct statx status { };
    // statx can succeed without a birth time, so both times are requested and the returned mask
    // decides.
    if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME | STATX_CTIME, &status) != 0) {
        return 0;
    }
    return (status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime.tv_sec : status.stx_ctime.tv_sec;
}

std::vector<AboutRow> aboutRows(const std::filesystem::path& programFile, const std::wstring& dataDisc)
{
    const AboutDlgSection& t = AboutDlgTexts;
    DiskSpace program;
    diskSpace(programFile.parent_path(), program);
    std::vector<AboutRow> rows;
    rows.push_back({ t.Version, k6200::versionText() });
    rows.push_back({ t.Built, localTimeText(modifiedTime(programFile)) });
    rows.push_back({ t.Install, localTimeText(fileInstalledTime(programFile)) });
    rows.push_back({ t.Capacity, printfText(std::wstring_view(L"%.1fGB"), program.totalGiB) });
    rows.push_back(
        { t.UsedSpace, printfText(std::wstring_view(L"%.1fGB (%.1f%%)"), program.usedGiB, program.usedPercent) });
    rows.push_back(
        { t.FreeSpace, printfText(std::wstring_view(L"%.1fGB (%.1f%%)"), program.freeGiB, program.freePercent) });
    DiskSpace disc;
    // The empty test comes first, so no path is built or queried when there is no disc.
    const bool discFound = !dataDisc.empty() && diskSpace(platform::fsPath(dataDisc), disc);
    rows.push_back(
        { t.FlashFreeSpace, discFound ? printfText(std::wstring_view(L"%.1f%%"), disc.freePercent) : L"-" });
    return rows;
}

int exportLogFiles(const std::wstring& logFolder, const std::wstring& disc)
{
    std::vector<k6200::DirEntry> files;
    k6200::listCleanFiles(files, logFolder, L"*");
    // Written beside the earlier "log" folder, which it replaces once its copies are on the disc:
    // the count told to the user holds only then, and the user may pull the disc at once.
    k6200::FreshEntry target(platform::widePath(platform::fsPath(disc) / "log"));
    if (target.makeFolder() != 0) {
        // Nothing was copied, so the whole list counts as failed.
        return static_cast<int>(files.size());
    }
    int failed = 0;
    Log& log = Log::instance();
    // The log's own file may be among those copied, so the copying stays between beginExport and
    // endExport; the early return above comes before the pair opens.
    log.beginExport();
    for (const k6200::DirEntry& file : files) {
        const std::filesystem::path name = platform::fsPath(file.name);
        if (k6200::copyFile(platform::widePath(platform::fsPath(logFolder) / name),
                platform::widePath(platform::fsPath(target.path()) / name), nullptr, nullptr)
            != 0) {
            ++failed;
        }
    }
    log.endExport();
    // Copies that went well still count as failed when the folder cannot take its final place.
    return target.replace() == 0 ? failed : static_cast<int>(files.size());
}
