/*
 * Composes the program's paths as texts from the program file and an optional data folder, and
 * keeps the result in one table for the whole process. build() passes the running program file, or
 * a given one, through compose() and assigns the result over that table; current() hands out a
 * reference to it. So build() has to run before paths are taken from current(), which until then
 * shows empty ones. The const member functions form their path at each call from the stored
 * folders.
 */
#include "core/paths/PathTable.h"

#include <filesystem>
#include <system_error>

#include "core/config/CalibrationTexts.h"
#include "core/config/OnlineConfigKeys.h"
#include "core/config/ProgramFileNames.h"
#include "core/files/DiscNames.h"
#include "core/files/PathText.h"
#include "core/util/FileTime.h"
#include "core/util/Printf.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

// Where two places spell a folder differently ("Bmp" and "bmp", "data" and "Data"), these
// spellings are the ones used; the file system tells them apart.
constexpr std::wstring_view dataFolderName = L"data";
constexpr std::wstring_view pictureFolderName = L"Bmp";
constexpr std::wstring_view colourFolderName = L"Orvcolors";
constexpr std::wstring_view logFolderName = L"Orvlog";
constexpr std::wstring_view languageFolderName = L"Orvlang";
constexpr std::wstring_view coefficientFolderName = L"Orvcoef";
constexpr std::wstring_view helpFolderName = L"Help";
constexpr std::wstring_view driverToolName = L"devcon";
constexpr std::wstring_view userNoticesName = L"user_notices.txt";
constexpr std::wstring_view databaseFolderName = L"Dtb";
constexpr std::wstring_view profilesFolderName = L"Profiles";
constexpr std::wstring_view balancerPictureFolderName = L"balancer";
constexpr std::wstring_view faultSourcePictureFolderName = L"morav";
constexpr std::wstring_view lubricationPictureFolderName = L"lubri";
constexpr std::wstring_view regulatorFolderName = L"regulator";
constexpr std::wstring_view regulatorLogSuffix = L"_regulators";
constexpr std::wstring_view demoFolderName = L"demo";

// The order is that of PathTable::faultSourcePictures, which is filled by index. Both have 7
// entries and must grow together, since the loop in compose() runs over this list.
constexpr std::array<std::wstring_view, 7> faultSourcePictureNames = { L"unbalance.bmp", L"looseness.bmp",
    L"misalignment.bmp", L"other.bmp", L"bearing.bmp", L"motor.bmp", L"iso.bmp" };

// Fills the whole array; its length sets how many pictures there are. File numbers start at 1, so
// five entries for "yellow" run from oiler_yellow1.emf to oiler_yellow5.emf.
template <size_t N>
void numberedPictures(std::array<std::wstring, N>& paths, std::wstring_view folder, std::wstring_view colour)
{
    for (size_t i = 0; i < N; ++i) {
        paths[i] = pathJoin(folder, printfText(std::wstring_view(L"oiler_%s%d.emf"), std::wstring(colour), i + 1));
    }
}

PathTable& processTable()
{
    // Made on first use, so it does not depend on the order in which static objects of other files
    // are set up. No lock guards later assignments.
    static PathTable table;
    return table;
}

} // namespace

// Works on its arguments alone and leaves the table of the process untouched. For
// "/srv/app/bin/main" without a data folder, programFolder is "/srv/app/bin", rootFolder
// "/srv/app" and dataFolder "/srv/app/data". Given "/mnt/d", dataFolder becomes "/mnt/d" and
// discFolder stays empty, while the program's own folders remain where they were.
PathTable PathTable::compose(
    std::wstring_view programFile, std::wstring_view dataFolderOption, const SYSTEMTIME& startTime)
{
    PathTable t;
    t.programFile = programFile;
    t.programDrive = platform::widePath(platform::fsPath(programFile).root_name());
    t.programFolder = parentPath(t.programFile);
    std::wstring name;
    // Only the parent is wanted here; the folder's own name goes into a local that is not used
    // further.
    splitPath(t.programFolder, t.rootFolder, name);
    if (dataFolderOption.empty()) {
        t.discFolder = pathJoin(t.rootFolder, names::dataDiscLabel);
        t.dataFolder = pathJoin(t.rootFolder, dataFolderName);
    } else {
        t.dataFolder = dataFolderOption;
    }
    t.dataFolderOption = dataFolderOption;
    t.startTime = timeStampText(startTime);

    // From here on paths build on fields set above, so the order matters: a line moved ahead of
    // the one that sets its folder would still compile, but would join to an empty text.
    t.analyserFolder = pathJoin(t.dataFolder, names::analyserFolder);
    t.octaveFolder = pathJoin(t.dataFolder, names::octaveFolder);
    t.balancerFolder = pathJoin(t.dataFolder, names::balancerFolder);
    t.recorderFolder = pathJoin(t.dataFolder, names::recorderFolder);
    t.routeFolder = pathJoin(t.dataFolder, names::routeFolder);
    t.runupFolder = pathJoin(t.dataFolder, names::runupFolder);
    t.settingsFile = pathJoin(t.dataFolder, programFiles::settingsFile);
    t.colourFolder = pathJoin(t.dataFolder, colourFolderName);
    t.logFolder = pathJoin(t.dataFolder, logFolderName);
    t.localPictureFolder = pathJoin(t.dataFolder, pictureFolderName);
    t.programPictureFolder = pathJoin(t.programFolder, pictureFolderName);
    t.languageFolder = pathJoin(t.programFolder, languageFolderName);
    t.coefficientFolder = pathJoin(t.programFolder, coefficientFolderName);
    t.lowPassCoefficients = pathJoin(t.coefficientFolder, L"LP.txt");
    t.highPassCoefficients = pathJoin(t.coefficientFolder, L"HP.txt");
    t.integratingHighPassCoefficients = pathJoin(t.coefficientFolder, L"IHP.txt");
    t.doubleIntegratingHighPassCoefficients = pathJoin(t.coefficientFolder, L"IIHP.txt");
    t.helpFolder = pathJoin(t.programFolder, helpFolderName);
    t.driverTool = pathJoin(t.programFolder, driverToolName);
    t.programDemoFolder = pathJoin(t.programFolder, demoFolderName);
    t.dataTemplateFolder = pathJoin(t.dataFolder, programFiles::templateFolder);
    t.programTemplateFolder = pathJoin(t.programFolder, programFiles::templateFolder);
    t.userNoticesFile = pathJoin(t.dataTemplateFolder, userNoticesName);
    t.programUserNoticesFile = pathJoin(t.programTemplateFolder, userNoticesName);
    t.balancerProtocolFolder = pathJoin(t.dataFolder, programFiles::balancerProtocolFolder);
    t.databaseFolder = pathJoin(t.dataFolder, databaseFolderName);
    t.bearingDatabase = pathJoin(t.databaseFolder, programFiles::bearingDatabase);
    t.profilesFolder = pathJoin(t.dataFolder, profilesFolderName);
    t.balancerPictureFolder = pathJoin(t.programPictureFolder, balancerPictureFolderName);
    const std::wstring faultSourceFolder = pathJoin(t.programPictureFolder, faultSourcePictureFolderName);
    for (size_t i = 0; i < faultSourcePictureNames.size(); ++i) {
        t.faultSourcePictures[i] = pathJoin(faultSourceFolder, faultSourcePictureNames[i]);
    }
    const std::wstring lubricationFolder = pathJoin(t.programPictureFolder, lubricationPictureFolderName);
    // Green has a single picture, so its number is written out; the name follows the same pattern
    // as the yellow and red ones.
    t.oilerGreenPicture = pathJoin(lubricationFolder, L"oiler_green1.emf");
    numberedPictures(t.oilerYellowPictures, lubricationFolder, L"yellow");
    numberedPictures(t.oilerRedPictures, lubricationFolder, L"red");
    return t;
}

void PathTable::build(std::wstring_view dataFolderOption)
{
    build(dataFolderOption, runningProgramFile());
}

// Assigns over the existing object, so a repeated call replaces every path, and references
// obtained earlier from current() then show the new ones.
void PathTable::build(std::wstring_view dataFolderOption, std::wstring_view programFile)
{
    processTable() = compose(programFile, dataFolderOption, systemTimeNowLocal());
}

const PathTable& PathTable::current()
{
    return processTable();
}

std::wstring PathTable::calibConfigPath() const
{
    return pathJoin(dataFolder, calibrationTexts::fileName);
}

std::wstring PathTable::onlineConfigPath() const
{
    return pathJoin(dataFolder, onlineConfig::fileName);
}

std::wstring PathTable::regulatorsConfigPath(std::wstring_view id) const
{
    // The id comes from outside and becomes part of a file name; an empty id names "regulators_.cfg".
    if (!id.empty() && !isSafeNameInPath(id)) {
        // The empty text is the refusal, so a caller has to test for it before opening the file.
        // An empty id does not end up here: it skips the check and gets a path.
        return {};
    }
    return pathJoin(dataFolder, printfText(onlineConfig::regulatorsFileFormat, std::wstring(id)));
}

// Lies under rootFolder, not dataFolder: a data folder from the command line moves the regulator
// settings file but not this folder.
std::wstring PathTable::regulatorFolder() const
{
    return pathJoin(rootFolder, regulatorFolderName);
}

// startTime is fixed when the table is built, so each call during a run names the same folder,
// such as "2017_02_03_14_05_09_regulators" under logFolder.
std::wstring PathTable::regulatorLogFolder() const
{
    return pathJoin(logFolder, startTime + std::wstring(regulatorLogSuffix));
}

// The counterpart of programDemoFolder: the same folder name, but under the data folder.
std::wstring PathTable::demoFolderPath() const
{
    return pathJoin(dataFolder, demoFolderName);
}

std::wstring PathTable::settingsFileIn(std::wstring_view folder)
{
    return pathJoin(folder, programFiles::settingsFile);
}

std::wstring runningProgramFile()
{
    // With an error object read_symlink reports a failure there instead of throwing. The link
    // gives the file's full path regardless of the working directory or how the program was
    // called.
    std::error_code error;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::wstring() : platform::widePath(file);
}

} // namespace k6200
