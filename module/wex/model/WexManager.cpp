/*
 * Manages project folders and exchanges their files with the data disc. Creating, copying and
 * clearing go through a temporary Project, whose exceptions become the integer codes the manager
 * returns. Export and import wait for a disc, build a complete list of source and target pairs,
 * and hand a copy job to runJob_ only when that list has entries. The Importer then makes project
 * folders and removes copied sources while the job runs.
 */
#include "module/wex/model/WexManager.h"

#include <exception>

#include "core/files/DataDiscTransfers.h"
#include "core/files/DirListing.h"
#include "core/files/FileCopy.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/FreshEntry.h"
#include "core/files/PathText.h"
#include "core/stream/InterfaceError.h"
#include "core/thread/ProcessorQuestion.h"
#include "core/thread/QuestionButtons.h"
#include "core/util/Printf.h"
#include "module/wex/model/ProjectFiles.h"
#include "module/wex/model/WexException.h"
#include "module/wex/model/WexProject.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/WEXTexts.h"

namespace wex {

namespace {

constexpr wchar_t discFolder[] = L"Orvwex";

// A free function, because the pairs are needed for the Copy base before the Exporter itself
// exists. A project whose data folder lists no files adds no pair.
std::vector<fstask::Copy::Pair> exportPairs(
    const std::wstring& root, const std::wstring& target, const std::vector<std::wstring>& names)
{
    std::vector<fstask::Copy::Pair> pairs;
    for (const std::wstring& name : names) {
        const std::wstring data = dataFolderPath(k6200::pathJoin(root, name));
        std::vector<k6200::DirEntry> files;
        k6200::listCleanFiles(files, data, L"*");
        for (size_t j = 0; j < files.size(); ++j) {
            const std::wstring file = j == 0 ? name + L".wxd" : printfText(std::wstring_view(L"%s_%d.wxd"), name, static_cast<int>(j));
            pairs.emplace_back(k6200::pathJoin(data, files[j].name), k6200::pathJoin(target, file));
        }
    }
    return pairs;
}

// The file's base name becomes the project folder and the file itself is renamed to the fixed mesh
// name. Equal names on the disc's root and in its own folder give two pairs with the same target,
// the root's first.
void addMeshPairs(std::vector<fstask::Copy::Pair>& pairs, const std::wstring& folder,
    const std::vector<k6200::DirEntry>& files, const std::wstring& root)
{
    for (const k6200::DirEntry& file : files) {
        pairs.emplace_back(
            k6200::pathJoin(folder, file.name), meshFilePath(k6200::pathJoin(root, k6200::baseNameOf(file.name))));
    }
}

std::vector<fstask::Copy::Pair> importPairs(const std::wstring& disc, const std::wstring& root)
{
    std::vector<fstask::Copy::Pair> pairs;
    // The disc's root is the user's: a folder there is no mesh and stays, and nothing is cleaned up.
    std::vector<k6200::DirEntry> files;
    k6200::listDirectory(files, disc, L"*.wex");
    std::erase_if(files, k6200::isDirectoryEntry);
    addMeshPairs(pairs, disc, files, root);
    const std::wstring ownFolder = k6200::pathJoin(disc, discFolder);
    // The root's entries are already paired; kept here, they could be joined to the wrong folder.
    files.clear();
    k6200::listCleanFiles(files, ownFolder, L"*.wex");
    addMeshPairs(pairs, ownFolder, files, root);
    return pairs;
}

// Runs an operation on one project: its wex::Exception code, 13 for anything else, 0 on success.
template <typename Work>
int32_t projectCode(Work work)
{
    // The order of the handlers matters: wex::Exception derives from std::exception, so the
    // general handler placed first would turn its code into Unknown.
    try {
        work();
        return InterfaceError::NoError;
    } catch (const Exception& e) {
        return e.code();
    } catch (const std::exception&) {
        return InterfaceError::Unknown;
    }
}

} // namespace

Exporter::Exporter(const std::wstring& root, const std::wstring& target, const std::vector<std::wstring>& names)
    : Copy(true, false, true, exportPairs(root, target, names))
{
}

Importer::Importer(const std::wstring& disc, const std::wstring& root)
    : Copy(false, false, false, importPairs(disc, root))
{
}

void Importer::beforeCopy(const std::wstring&, const std::wstring& target)
{
    // The target is <root>/<project>/mesh, so its parent is the project folder, which a new
    // project doesn't have yet. An existing folder is used as it is.
    const std::wstring project = k6200::parentPath(target);
    if (!k6200::pathExists(project)) {
        throwIfError(k6200::makeDirectoryOnDisc(project));
    }
}

void Importer::afterCopy(const std::wstring& source, const std::wstring&)
{
    // Removing the source only after its copy makes the import a move.
    k6200::deleteFile(source, nullptr);
}

void Importer::nameOf(const std::wstring& path, std::wstring& name) const
{
    // Targets of different projects share the file name "mesh"; only the folder above tells them
    // apart.
    name = k6200::fileNameOf(k6200::parentPath(path));
}

int Importer::askOnError(int32_t code)
{
    // Only an existing mesh gets its own question, naming the project and offering to skip,
    // rewrite or cancel. Other codes keep the base's handling.
    if (code != InterfaceError::ItemExists) {
        return Copy::askOnError(code);
    }
    const std::wstring quoted = L"\"" + targetName() + L"\"";
    const std::wstring text = printfText(std::wstring_view(WEXTexts.ProjectExists.str()), quoted) + L"\n"
        + WEXTexts.RewriteGeometryQuestion.str();
    return ask(ProcessorQuestion { ProcessorQuestion::Kind::Text, text },
        questionButtons::Skip | questionButtons::Rewrite | questionButtons::Cancel);
}

Manager::Manager(k6200::DataDiscUser& disc, JobRunner runJob)
    : ProjectManagerForDirectories(disc)
    , runJob_(std::move(runJob))
{
}

int32_t Manager::createProject(const std::wstring& name)
{
    const std::wstring folder = projectPath(name);
    // Checked before a Project touches the folder, so an existing one is reported and left
    // unchanged.
    if (k6200::pathExists(folder)) {
        return InterfaceError::ItemExists;
    }
    return projectCode([&] {
        Project project;
        project.create(folder);
    });
}

int32_t Manager::copyProject(const std::wstring& name, const std::wstring& newName)
{
    const std::wstring target = projectPath(newName);
    if (k6200::pathExists(target)) {
        return InterfaceError::ItemExists;
    }
    // Made beside the projects and named only when whole, so a copy failing part way leaves nothing;
    // the fresh entry puts the folder on the disc then, not the project when it finds none.
    k6200::FreshEntry folder(target);
    // Each following step runs only while the code is NoError, so the first failure is the one
    // returned and addNew() is not reached.
    int32_t code = folder.makeFolder();
    if (code == InterfaceError::NoError) {
        // One object opens the source and is then created at the new place, which carries
        // definition and settings over. It must use folder.path(), not target, as the folder has
        // no final name yet.
        code = projectCode([&] {
            Project project;
            project.open(projectPath(name));
            project.create(folder.path());
        });
    }
    if (code == InterfaceError::NoError) {
        // The mesh is a file of its own and is copied separately, before the folder gets its name.
        code = k6200::copyFile(meshFilePath(projectPath(name)), meshFilePath(folder.path()), nullptr, nullptr);
    }
    if (code == InterfaceError::NoError) {
        code = folder.addNew();
    }
    return code;
}

int32_t Manager::reworkProject(const std::wstring& name)
{
    // If loadTree() throws, clearData() is not reached and the results stay.
    return projectCode([&] {
        Project project;
        project.setFolder(projectPath(name));
        project.loadTree();
        project.clearData();
    });
}

bool Manager::isValidProject(const std::wstring& name)
{
    // The data folder alone decides. A project just imported from a mesh has none, so it is not
    // valid and canExportData() refuses it.
    Project project;
    project.setFolder(projectPath(name));
    return project.dataFolderExists();
}

void Manager::importFromFlash()
{
    importProjects();
    importWexFiles();
}

void Manager::exportData(const std::vector<std::wstring>& names)
{
    const std::wstring disc = disc_.waitForDataDisc();
    // An empty path means there is no disc to use; the export ends without a message.
    if (disc.empty()) {
        return;
    }
    const std::wstring target = k6200::pathJoin(disc, discFolder);
    k6200::ensureDirectory(target);
    Exporter job(rootFolder, target, names);
    // Without pairs no progress dialog is opened.
    if (job.hasPairs()) {
        runJob_(MessagesTexts.SavingToQtx, job);
    }
}

void Manager::importWexFiles()
{
    const std::wstring disc = disc_.waitForDataDisc();
    if (disc.empty()) {
        return;
    }
    Importer job(disc, rootFolder);
    if (job.hasPairs()) {
        runJob_(MessagesTexts.LoadingFromQtx, job);
    }
}

} // namespace wex
