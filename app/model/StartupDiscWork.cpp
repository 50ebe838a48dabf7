/*
 * Prepares the data disc at program start and moves what it brings into the program's own folders.
 * run stamps and clears the disc, then takes in bearing data, balancer templates and colour files;
 * importSkin, createOnlineProject and reloadSettings are called separately. A skin, template or
 * colour file leaves the disc only after its copy has succeeded, so a failed one is still there
 * for the next start. createOnlineProject records the units' set-ups in scriptedUnits_ and
 * reloadSettings puts them back over freshly loaded settings, so it has to run after the online
 * projects.
 */
#include "app/model/StartupDiscWork.h"

#include <algorithm>
#include <iterator>

#include "core/bearing/BearingConversion.h"
#include "core/bearing/BearingDiscImport.h"
#include "core/files/DirListing.h"
#include "core/files/DiscNames.h"
#include "core/files/FileCopy.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/FreshEntry.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/paths/ProgramVersion.h"
#include "core/project/Project.h"
#include "core/project/ProjectAnalyser.h"
#include "core/project/ProjectCreation.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/stream/InterfaceError.h"
#include "core/textfile/StringUtils.h"
#include "core/util/CodePageText.h"
#include "core/util/DiskSpace.h"
#include "core/util/Printf.h"
#include "online/script/OnlineScriptLoader.h"
#include "platform/FsPath.h"
#include "text/format/BearingDatabaseErrorText.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/BearingSettingsDlgTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/model/DataDiscAccess.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/UserPrompts.h"

namespace fs = std::filesystem;
using k6200::pathJoin;

namespace {

constexpr std::chrono::seconds secondsPerDay { 86'400 };

// The latest change of the entry or anything below it.
fs::file_time_type newestChange(const fs::path& path)
{
    std::error_code error;
    fs::file_time_type newest = fs::last_write_time(path, error);
    // A folder whose own time cannot be read starts at the earliest possible time, so just the
    // entries below it can still make it recent.
    if (error) {
        newest = fs::file_time_type::min();
    }
    if (fs::is_directory(path, error)) {
        for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            // An entry whose time cannot be read is passed over. The loop ends early on an error
            // from opening or stepping the iterator, not on one from reading a time.
            const fs::file_time_type time = fs::last_write_time(it->path(), error);
            if (!error) {
                newest = std::max(newest, time);
            }
            error.clear();
        }
    }
    return newest;
}

// The comparison is strict. With an age of 30 days (2,592,000 s) a change 31 days ago counts as
// old and one 29 days ago does not; with an age of 0 any change before now is old.
bool changedBefore(fs::file_time_type time, fs::file_time_type now, std::chrono::seconds age)
{
    return time + age < now;
}

// Replaces the folder target by the tree of source, copied beside it first, so a failed copy
// leaves the old contents.
bool replaceFolderWithCopy(const std::wstring& source, const std::wstring& target)
{
    k6200::FreshEntry fresh(target);
    // The && chain stops at the first step that fails, so the old folder is not replaced unless
    // the whole tree has been copied.
    return fresh.makeFolder() == InterfaceError::NoError
        && k6200::copyDirectoryTree(source, fresh.path(), nullptr, nullptr) == InterfaceError::NoError
        && fresh.replace() == InterfaceError::NoError;
}

// The project in moduleFolder under folderName: a measuring place named name over a copy of every
// active measurement of the script. 0 or the code of the step that failed.
int32_t writeOnlineProject(std::wstring_view moduleFolder, std::wstring_view folderName, const std::wstring& name,
    const k6200::OnlineScript& script)
{
    k6200::TreeNode root;
    root.content.setKind(k6200::NodeMeasPlace);
    // The node takes its name as code page bytes together with the number of that page, so both
    // parts of the conversion are handed over.
    const auto narrow = toCodePageString(name);
    root.setName(narrow.text, narrow.codePage);
    if (const int32_t code = k6200::createAnalyserProject(moduleFolder, folderName, root);
        code != InterfaceError::NoError) {
        return code;
    }
    // The project just created is opened again from its folder, and the measurements are added to
    // the node that was read back rather than to the local root.
    k6200::ProjectAnalyser project;
    if (const int32_t code = project.open(moduleFolder, folderName); code != InterfaceError::NoError) {
        return code;
    }
    const k6200::TreeNode& top = *project.nodes.front();
    for (const auto& measurement : script.measurements) {
        const k6200::TreeNode& node = measurement.node;
        const k6200::MeasurementRecord* record = node.content.measurement();
        // Nodes without a measurement record and measurements with inRoute 0 are left out, as is a
        // node that has the same id as the measuring place itself.
        if (record != nullptr && record->inRoute != 0 && node.id != top.id) {
            project.addNodeCopy(&node, top.id);
        }
    }
    return project.save();
}

// A file whose time cannot be read counts as not old and is therefore kept.
bool isOlderThan(const fs::path& path, fs::file_time_type now, std::chrono::seconds age)
{
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(path, error);
    return !error && changedBefore(time, now, age);
}

// Deletes the folders directly under folder in which nothing has changed within age. Each is
// judged and removed as a whole; loose files beside them stay.
void deleteOldProjects(std::wstring_view folder, std::chrono::seconds age)
{
    // Taken once, so that every folder is measured against the same moment however long the
    // deletions last.
    const auto now = fs::file_time_type::clock::now();
    std::vector<k6200::DirEntry> entries;
    k6200::listDirectory(entries, folder, L"*");
    Log& log = Log::instance();
    for (const k6200::DirEntry& entry : entries) {
        if (!k6200::isDirectoryEntry(entry)) {
            continue;
        }
        const std::wstring path = pathJoin(folder, entry.name);
        // Results are written without touching "script": the newest entry tells when it was used.
        if (!changedBefore(newestChange(platform::fsPath(path)), now, age)) {
            continue;
        }
        log.print(0, L"Deleting %s...", path);
        k6200::deleteFolderSafely(path, nullptr);
        log.print(0, L"%s deleted", path);
    }
}

// The counterpart for modules that keep single files: each file is judged by its own time, and
// subfolders are neither entered nor deleted.
void deleteOldFiles(std::wstring_view folder, std::chrono::seconds age)
{
    const auto now = fs::file_time_type::clock::now();
    std::vector<k6200::DirEntry> entries;
    k6200::listDirectory(entries, folder, L"*");
    Log& log = Log::instance();
    for (const k6200::DirEntry& entry : entries) {
        const std::wstring path = pathJoin(folder, entry.name);
        if (k6200::isDirectoryEntry(entry) || !isOlderThan(platform::fsPath(path), now, age)) {
            continue;
        }
        log.print(0, L"Deleting %s...", path);
        k6200::deleteFileViaErr(path, nullptr);
        log.print(0, L"%s deleted", path);
    }
}

// A script named "Pump" gives "Online_Pump"; the result serves as folder name and as name of the
// measuring place.
std::wstring onlineProjectName(std::wstring_view scriptName)
{
    return L"Online_" + std::wstring(scriptName);
}

} // namespace

void listUpdateFiles(std::wstring_view folder, std::vector<std::wstring>& names)
{
    std::vector<k6200::DirEntry> entries;
    k6200::listDirectory(entries, folder, L"*.up2");
    // Sorted in a list of its own before it is appended, so names the caller already has keep
    // their place in front.
    std::vector<std::wstring> found;
    for (const k6200::DirEntry& entry : entries) {
        found.push_back(entry.name);
    }
    sortStringList(found);
    std::move(found.begin(), found.end(), std::back_inserter(names));
}

// Both references are kept for later calls, so prompts and disc must outlive this object. An empty
// freePercent is replaced by diskFreePercent, so the member can be called without a check.
StartupDiscWork::StartupDiscWork(UserPrompts& prompts, DataDiscAccess& disc, FreePercent freePercent)
    : prompts_(prompts)
    , disc_(disc)
    , freePercent_(freePercent ? std::move(freePercent) : FreePercent(diskFreePercent))
{
}

bool StartupDiscWork::run(std::wstring_view disc)
{
    Log& log = Log::instance();
    {
        // The notice object lives to the end of this block, which closes before the imports put up
        // notices and messages of their own.
        const auto notice = prompts_.busy(MessagesTexts.CheckingDisk);
        log.print(0, L"Writing version...");
        k6200::writeVersionFile(disc);
        log.print(0, L"Creating ORV_DISC dirs...");
        for (const wchar_t* module : { k6200::names::analyserFolder, k6200::names::balancerFolder,
                 k6200::names::routeFolder, k6200::names::runupFolder }) {
            k6200::makeDirectoryOnDisc(pathJoin(disc, module));
        }
        log.print(0, L"Clearing ORV_DISC...");
        clearDataDisc(disc);
    }
    log.print(0, L"Imports from ORV_DISC...");
    checkRemoteFile(disc);
    importBearingDatabase(disc);
    importBalancerTemplates(disc);
    importColorFiles(disc);
    // The presence of the marker alone decides; it is neither read nor removed here.
    return k6200::pathExists(pathJoin(disc, L"orvcalibrationon"));
}

void StartupDiscWork::clearDataDisc(std::wstring_view disc)
{
    const GlobalSettings& settings = GlobalSettings::live();
    Log& log = Log::instance();
    // A limit of 0 turns the clearing of updates off rather than deleting them all.
    if (settings.maxUpdateFiles != 0) {
        const std::wstring folder = settings.updatePath.empty() ? std::wstring(disc) : settings.updatePath;
        std::vector<std::wstring> updates;
        listUpdateFiles(folder, updates);
        // A negative limit becomes 0 and keeps no package; converted directly to size_t it would
        // be a huge number and nothing would be deleted.
        const auto keep = static_cast<size_t>(std::max(settings.maxUpdateFiles, 0));
        // The check keeps the unsigned subtraction below from wrapping. With five packages and a
        // limit of 3 the loop deletes indexes 0 and 1, the first two by name.
        if (updates.size() > keep) {
            log.print(0, L"Clearing updates");
            for (size_t i = 0; i < updates.size() - keep; ++i) {
                k6200::deleteFileIn(folder, updates[i]);
            }
            log.print(0, L"Updates cleared");
        }
    }
    // The setting is a percentage of free space: at 10, a disc with 9 percent free is cleared and
    // one with 10 percent is not.
    if (freePercent_(platform::fsPath(disc)) < settings.obsoleteProjectSpace) {
        log.print(0, L"Clearing obsolete projects...");
        // A hundred years at most: more would overflow the file clock's nanoseconds and make everything old.
        const std::chrono::seconds age = std::min(settings.obsoleteProjectDays, 36'500) * secondsPerDay;
        for (const wchar_t* module :
            { k6200::names::analyserFolder, k6200::names::routeFolder, k6200::names::runupFolder }) {
            deleteOldProjects(pathJoin(disc, module), age);
        }
        // These two folders are cleared file by file, unlike the project folders above.
        for (const wchar_t* module : { k6200::names::balancerFolder, L"Orvbalancer_protocol" }) {
            deleteOldFiles(pathJoin(disc, module), age);
        }
    }
}

void StartupDiscWork::importSkin()
{
    // The path is asked for here because this step runs on its own, before the skin is loaded; an
    // empty path means there is nothing to take in.
    const std::wstring disc = disc_.dataDiscPath();
    if (disc.empty()) {
        return;
    }
    std::vector<k6200::DirEntry> skins;
    k6200::listValidFolders(skins, disc, {}, L"SKIN*");
    if (skins.empty()) {
        return;
    }
    // One skin is taken per call. Further "SKIN*" folders stay on the disc, and a later start can
    // take in the next one in place of this one.
    const std::wstring skin = pathJoin(disc, skins.front().name);
    // The disc's folder is removed only once its copy has become the picture folder; after a
    // failure both the old pictures and the disc's skin remain.
    if (replaceFolderWithCopy(skin, k6200::PathTable::current().localPictureFolder)) {
        k6200::removeDirectoryTree(skin, nullptr);
    }
}

void StartupDiscWork::checkRemoteFile(std::wstring_view disc)
{
    // The launcher only enables its Remote key by it: nothing on the disc is ever run.
    k6200::InstrumentState::instance().remoteFlag = k6200::pathExists(pathJoin(disc, L"remote.bat"));
}

void StartupDiscWork::importBearingDatabase(std::wstring_view disc)
{
    const k6200::PathTable& paths = k6200::PathTable::current();
    k6200::ensureDirectory(paths.databaseFolder);
    const std::wstring csv = pathJoin(disc, L"BearTable.csv");
    // The table comes before the database file and both go to paths.bearingDatabase, so when the
    // disc holds both, the database file is the last to be handled.
    if (k6200::pathExists(csv)) {
        const auto notice = prompts_.busy(BearingSettingsDlgTexts.Import);
        BearingConversion report;
        if (!importBearingTable(csv, paths.bearingDatabase, report)) {
            // Kept for the user to mend, out of the way of the next start.
            std::wstring kept;
            // kept merely receives the new name, which is not needed afterwards.
            k6200::renameWithSuffix(csv, kept, k6200::names::deletingSuffix);
            prompts_.tell(L"Could not convert bearing database", bearingConversionText(report));
        }
    }
    const std::wstring database = pathJoin(disc, L"bdx01.orv");
    if (k6200::pathExists(database)) {
        const auto notice = prompts_.busy(BearingSettingsDlgTexts.Import);
        // Filled in by a failing import; the number goes into the message title and selects the
        // text below it.
        int32_t code = 0;
        if (!importBearingDatabaseFile(database, paths.bearingDatabase, code)) {
            prompts_.tell(printfText(std::wstring_view(L"%s (%d)"), BearingSettingsDlgTexts.Error.str(), code),
                bearingDatabaseErrorText(code));
        }
    }
}

void StartupDiscWork::importBalancerTemplates(std::wstring_view disc)
{
    const std::wstring folder = k6200::PathTable::current().dataTemplateFolder;
    // The two templates are independent: either may be missing, and a failure with the first does
    // not hold back the second.
    for (const wchar_t* name : { L"bal1_templ.rtf", L"bal2_templ.rtf" }) {
        const std::wstring source = pathJoin(disc, name);
        if (k6200::pathExists(source)) {
            copyBalancerTemplate(source, pathJoin(folder, name));
        }
    }
}

void StartupDiscWork::copyBalancerTemplate(const std::wstring& source, const std::wstring& target)
{
    if (!k6200::ensureDirectory(k6200::parentPath(target))) {
        prompts_.tell(MessagesTexts.Error, L"Could not create OrvTemplate directory");
        return;
    }
    // The source is deleted after a successful copy only, so a template that failed is tried again
    // at the next start.
    if (k6200::copyFileSafely(source, target, nullptr) == InterfaceError::NoError) {
        k6200::deletePath(source, nullptr);
    } else {
        prompts_.tell(MessagesTexts.Error,
            printfText(std::wstring_view(L"Could not copy balancer template\n%s\nto\n%s"), source, target));
    }
}

void StartupDiscWork::importColorFiles(std::wstring_view disc)
{
    std::vector<k6200::DirEntry> entries;
    k6200::listDirectory(entries, disc, L"*.col");
    // In name order, so a failure leaves the same files for the next start whatever the file system.
    k6200::sortEntriesByName(entries);
    // Leaves before the colour folder is created, so a disc without colour files can cause no
    // message about that folder.
    if (entries.empty()) {
        return;
    }
    const std::wstring folder = k6200::PathTable::current().colourFolder;
    if (!k6200::ensureDirectory(folder)) {
        prompts_.tell(MessagesTexts.Error, L"Could not create Colors directory");
        return;
    }
    for (const k6200::DirEntry& entry : entries) {
        const std::wstring source = pathJoin(disc, entry.name);
        const std::wstring target = pathJoin(folder, entry.name);
        // The first failure ends the import with a single message. If b.col fails among a.col,
        // b.col and c.col, a.col has been moved and the other two stay on the disc.
        if (k6200::copyFileSafely(source, target, nullptr) != InterfaceError::NoError) {
            prompts_.tell(MessagesTexts.Error,
                printfText(std::wstring_view(L"Could not copy color file\n%s\nto\n%s"), source, target));
            return;
        }
        k6200::deletePath(source, nullptr);
    }
}

void StartupDiscWork::createOnlineProject(std::wstring_view moduleFolder, std::wstring_view discFolderName, bool inAnalyser)
{
    // The load also sets the units up as the script says and leaves out the measurements on
    // inputs the script disables.
    k6200::OnlineScriptLoader loader;
    // A failed load returns before scriptedUnits_ is cleared, so the set-ups from an earlier
    // script that did load stay in force.
    if (!loader.load()) {
        return;
    }
    // Kept for the settings read again after the online projects, which would set the units up anew.
    const k6200::InstrumentState& state = k6200::InstrumentState::instance();
    scriptedUnits_.clear();
    for (int32_t i = 0; i < state.unitCount(); ++i) {
        scriptedUnits_.push_back(state.unit(i)->setup);
    }
    const std::wstring name = onlineProjectName(loader.script.projectName);
    // The name comes from the script and becomes part of a path, so it is checked before any use
    // on the disc. The units are recorded by then, and reloadSettings keeps them even if no
    // project is made.
    if (!k6200::isSafeProjectName(name)) {
        return;
    }
    const std::wstring folder = pathJoin(moduleFolder, name);
    if (k6200::pathExists(folder)) {
        // inAnalyser affects nothing but the wording of this question; the target is given by
        // moduleFolder.
        const LocalizedText& question = inAnalyser ? MessagesTexts.OverwriteInAnalyzer : MessagesTexts.OverwriteInRunup;
        // Only an explicit Yes replaces it: Esc or the program's end closes the question with another code.
        if (prompts_.ask(printfText(std::wstring_view(question.str()), name), answer::YesNo) != answer::Yes) {
            return;
        }
    }
    // Built beside the earlier project, which keeps its place until the new one is whole.
    k6200::FreshEntry fresh(folder);
    // The folder carries the temporary name of fresh while the measuring place inside already has
    // the final one; replace then gives the folder its final name.
    int32_t code = writeOnlineProject(moduleFolder, k6200::fileNameOf(fresh.path()), name, loader.script);
    if (code == InterfaceError::NoError) {
        code = fresh.replace();
    }
    if (code != InterfaceError::NoError) {
        Log::instance().print(0, L"Online project %s not saved: %s", folder, interfaceErrorText(code));
        return;
    }
    // Reached only when the project stands in the module folder, so a failed build leaves the disc
    // without a new project as well.
    k6200::createProjectOnDataDisc(disc_, discFolderName, name);
}

void StartupDiscWork::reloadSettings() const
{
    // Loading comes first because the loop takes the machine and bearing settings from the units
    // as the configuration has just set them. Without a loaded script the loop does nothing and
    // the configuration stands unchanged.
    Config::instance().load();
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    for (size_t i = 0; i < scriptedUnits_.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        // A recorded index for which there is no unit now is skipped.
        if (const k6200::MeasuringUnit* unit = state.unit(index)) {
            // Works on a copy, so the recorded set-up stays as the script gave it and a further
            // reload starts from the same values. The input settings must be merged in before
            // setUnitSetup, which replaces the set-up they are read from.
            k6200::MeasurementSet setup = scriptedUnits_[i];
            k6200::keepInstrumentInputSettings(setup, unit->setup);
            state.setUnitSetup(index, setup);
        }
    }
}
