/*
 * Answers questions about a project folder from its files, reading no more of "script" than the
 * answer needs. Functions that take a root and a name pass them through projectFolder first, and
 * an empty path ends the work there. The summary is taken from "info" when that can be read, else
 * gathered from "script" and stored for the next call. The notes functions build on each other:
 * folder, then file, then the file of the first node.
 */
#include "core/project/ProjectFolder.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/files/DirListing.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/project/MeasuredStateSum.h"
#include "core/project/NodeFiles.h"
#include "core/project/Project.h"
#include "core/project/ScriptFile.h"
#include "core/stream/StreamFile.h"
#include "platform/CaseFold.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

constexpr std::array<char, 4> infoMagic { 'I', 'N', 'F', 'O' };
constexpr uint32_t infoVersion = 1;
// The 4 magic bytes and the 4 version bytes make the 8; with the block of 17 the file has 25
// bytes.
constexpr uint32_t infoFileBytes = 8 + ProjectInfo::blockBytes;

// The project folder, or empty when the name would lead out of the root.
std::wstring projectFolder(std::wstring_view root, std::wstring_view name)
{
    return isSafeProjectName(name) ? pathJoin(root, name) : std::wstring();
}

bool equalsIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    // Equal lengths are what keeps b[i] in range below.
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (platform::lowerCase(a[i]) != platform::lowerCase(b[i])) {
            return false;
        }
    }
    return true;
}

// Reads a signed decimal number at position p; false when there are no digits.
bool readNumber(std::wstring_view text, size_t& p)
{
    // Only the position moves; the value is not worked out. For "+5" p goes from 0 to 2 and the
    // result is true, for "+" alone p stops at 1 and the result is false.
    if (p < text.size() && (text[p] == L'-' || text[p] == L'+')) {
        ++p;
    }
    const size_t digitsStart = p;
    while (p < text.size() && text[p] >= L'0' && text[p] <= L'9') {
        ++p;
    }
    return p > digitsStart;
}

// Data sets are named by their time as six numbers joined by '_'.
bool isDataSetName(std::wstring_view name)
{
    size_t p = 0;
    for (int i = 0; i < 6; ++i) {
        // The first number needs no '_' before it. "2024_1_2" fails at i = 3, where p has reached
        // the end of the name. What follows the sixth number is not looked at.
        if ((i > 0 && (p >= name.size() || name[p++] != L'_')) || !readNumber(name, p)) {
            return false;
        }
    }
    return true;
}

// Rebuilds the summary from "script": false when the script cannot be opened or is of another version.
bool summarizeScript(std::wstring_view path, ProjectInfo& record)
{
    StreamFileBuffered stream;
    if (openScript(stream, path) != InterfaceError::NoError) {
        return false;
    }
    MeasuredStateSum sum;
    TreeNode node;
    int32_t code = InterfaceError::NoError;
    // The first node read gives the kind. Reading stops as soon as the sum is settled, so a long
    // tree is often not read to its end. A script without a readable node still returns true and
    // leaves the kind as the caller set it.
    if (readScriptNode(stream, node, code)) {
        record.firstNodeKind = node.kind();
        sum.add(node);
        while (!sum.settled && readScriptNode(stream, node, code)) {
            sum.add(node);
        }
    }
    record.measuredState = sum.state;
    return true;
}

} // namespace

bool readFirstNode(std::wstring_view root, std::wstring_view name, TreeNode& node)
{
    const std::wstring folder = projectFolder(root, name);
    StreamFileBuffered stream;
    int32_t code = InterfaceError::NoError;
    return !folder.empty() && openScript(stream, pathJoin(folder, L"script")) == InterfaceError::NoError
        && readScriptNode(stream, node, code);
}

uint32_t readFirstNodeKind(std::wstring_view root, std::wstring_view name)
{
    TreeNode node;
    return readFirstNode(root, name, node) ? node.kind() : NodeMeasurement;
}

bool writeProjectInfo(std::wstring_view folder, ProjectInfo& record)
{
    // The file is put together in memory and handed to replaceFile only when every field was
    // written, so a failed write leaves the old "info" in place. The stream writes straight into
    // this string, which must keep its size meanwhile.
    std::string bytes(infoFileBytes, '\0');
    StreamMem stream;
    stream.attach(bytes.data(), infoFileBytes);
    return stream.write(infoMagic.data(), infoMagic.size()) && stream.writeU32(infoVersion) && record.write(stream)
        && platform::replaceFile(platform::fsPath(pathJoin(folder, L"info")), bytes);
}

bool readProjectInfo(std::wstring_view folder, ProjectInfo& record)
{
    StreamFileBuffered stream;
    std::array<char, 4> magic {};
    uint32_t version = 0;
    // The order of the reads is the layout of the file. Another version counts as unreadable,
    // which makes loadProjectInfo rebuild the summary.
    return stream.openRead(platform::fsPath(pathJoin(folder, L"info"))) && stream.read(magic.data(), magic.size())
        && magic == infoMagic && stream.readU32(version) && version == infoVersion && record.read(stream);
}

void loadProjectInfo(std::wstring_view root, std::wstring_view name, ProjectInfo& record)
{
    const std::wstring folder = projectFolder(root, name);
    if (folder.empty() || !isExistingFolder(folder) || readProjectInfo(folder, record)) {
        return;
    }
    // A failed read may have filled some fields already, so the record starts afresh.
    record = ProjectInfo();
    // The result of the write does not matter to the caller, who has the summary in the record;
    // without a stored "info" the next call gathers it again.
    if (summarizeScript(pathJoin(folder, L"script"), record)) {
        writeProjectInfo(folder, record);
    }
}

bool projectFolderHasData(std::wstring_view root, std::wstring_view name)
{
    const std::wstring folder = projectFolder(root, name);
    if (folder.empty()) {
        return false;
    }
    // The two fixed names are tried first, so the folder is listed only when neither exists.
    if (isExistingFolder(pathJoin(folder, L"data")) || isExistingFolder(pathJoin(folder, L"records"))) {
        return true;
    }
    std::vector<DirEntry> entries;
    listDirectory(entries, folder, L"*");
    for (const DirEntry& entry : entries) {
        if (entry.isDirectory && isDataSetName(entry.name)) {
            return true;
        }
    }
    return false;
}

bool clearProjectFolders(std::wstring_view root, std::wstring_view name)
{
    const std::wstring folder = projectFolder(root, name);
    if (folder.empty()) {
        return false;
    }
    std::vector<DirEntry> entries;
    if (listDirectory(entries, folder, L"*") != InterfaceError::NoError) {
        return true;
    }
    for (const DirEntry& entry : entries) {
        // Files such as "script" and "info" are passed over. Case is ignored, so a folder named
        // "Notices" stays as well.
        if (!entry.isDirectory || equalsIgnoringCase(entry.name, L"notices")
            || equalsIgnoringCase(entry.name, L"ref")) {
            continue;
        }
        // The first failure ends the work; folders removed before it are gone already.
        if (removeDirectoryTree(pathJoin(folder, entry.name), nullptr) != InterfaceError::NoError) {
            return false;
        }
    }
    return true;
}

std::wstring noticesFolderPath(std::wstring_view root, std::wstring_view name)
{
    const std::wstring folder = projectFolder(root, name);
    // The test comes before ensureDirectory so that only an existing project gets a notes folder.
    if (folder.empty() || !isExistingFolder(folder)) {
        return {};
    }
    std::wstring notices = pathJoin(folder, L"notices");
    return ensureDirectory(notices) ? notices : std::wstring();
}

std::wstring noticesFilePathFor(std::wstring_view root, std::wstring_view name, uint32_t id)
{
    // Asking for the path makes the "notices" folder when it is missing, even if no notes are
    // written afterwards.
    const std::wstring folder = noticesFolderPath(root, name);
    return folder.empty() ? std::wstring() : noticesFilePath(id, folder);
}

std::wstring firstNodeNoticesPath(std::wstring_view root, std::wstring_view name)
{
    TreeNode node;
    return readFirstNode(root, name, node) ? noticesFilePathFor(root, name, node.id) : std::wstring();
}

bool firstNodeHasNotices(std::wstring_view root, std::wstring_view name)
{
    TreeNode node;
    // The path is joined here rather than taken from noticesFolderPath, which would make the
    // folder just for asking. readFirstNode has refused an unsafe name by then.
    return readFirstNode(root, name, node) && noticesFileExists(pathJoin(pathJoin(root, name), L"notices"), node.id);
}

bool noticesFileExists(std::wstring_view folder, uint32_t id)
{
    std::error_code error;
    // With the error code argument, exists answers false on a failure instead of throwing.
    return isExistingFolder(folder) && std::filesystem::exists(platform::fsPath(noticesFilePath(id, folder)), error);
}

} // namespace k6200
