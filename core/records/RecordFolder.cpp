/*
 * Makes, copies, empties and deletes record folders, and reads and writes their header files. The
 * functions that change a folder's set of files first pass root and name to checkProjectAddress
 * and do nothing when it refuses them. createRecord and copyRecordSettings differ only in the
 * header they give to addRecord. readHeaderFile and writeHeaderFile share one layout, a 4-byte
 * version followed by the header block, and must change together.
 */
#include "core/records/RecordFolder.h"

#include <string>
#include <vector>

#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/FreshEntry.h"
#include "core/files/PathText.h"
#include "core/project/Project.h"
#include "core/records/ProjectRecorder.h"
#include "core/records/RecorderHeader.h"
#include "core/stream/InterfaceError.h"
#include "core/stream/StreamFile.h"
#include "frame/BlockLayout.h"
#include "frame/FrameFormat.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

std::wstring recordFile(std::wstring_view root, std::wstring_view name, std::wstring_view file)
{
    return pathJoin(pathJoin(root, name), file);
}

// Whether the frame count and trailer size describe a block the frame decoder can lay out. Stored
// sizes beyond the signed range turn negative in the decoder's format and fail there too, and so
// does a block size that wraps in 32 bits.
bool hasBlockLayout(const RecordFormat& format)
{
    BlockLayout layout;
    return layout.setup(format.frameFormat(), false);
}

// A new record with the header, made beside the records and named only once its header is whole,
// never over a record of the name.
int addRecord(std::wstring_view root, std::wstring_view name, const RecorderHeader& header)
{
    const int code = checkProjectAddress(root, name);
    if (code != InterfaceError::NoError) {
        return code;
    }
    FreshEntry folder(pathJoin(root, name));
    ProjectRecorder record;
    record.root = root;
    // The record writes its header by root and name, so it is given the side name that FreshEntry
    // chose. The wanted name comes into play only in addNew, which is reached only after a
    // successful write.
    record.name = fileNameOf(folder.path());
    record.setHeader(&header);
    const int written = record.writeHeader();
    return written != InterfaceError::NoError ? written : folder.addNew();
}

} // namespace

int createRecord(std::wstring_view root, std::wstring_view name)
{
    return addRecord(root, name, RecorderHeader());
}

int copyRecordSettings(std::wstring_view root, std::wstring_view newName, std::wstring_view sourceName)
{
    ProjectRecorder source;
    const int code = source.open(root, sourceName);
    // Only the header is taken from the source. If the source does not open, its code is returned
    // and no folder is made.
    return code != InterfaceError::NoError ? code : addRecord(root, newName, source.getHeader());
}

int deleteRecord(std::wstring_view root, std::wstring_view name)
{
    const int checked = checkProjectAddress(root, name);
    if (checked != InterfaceError::NoError) {
        return checked;
    }
    const std::wstring path = pathJoin(root, name);
    const int code = removeDirectoryTree(path, nullptr);
    // The path may be a single file instead of a folder, so it is tried as a file once the folder
    // removal has failed. When both fail, the caller gets the code of the folder removal.
    if (code != InterfaceError::NoError && deleteFile(path, nullptr) == InterfaceError::NoError) {
        return InterfaceError::NoError;
    }
    return code;
}

int clearRecordData(std::wstring_view root, std::wstring_view name)
{
    const int checked = checkProjectAddress(root, name);
    if (checked != InterfaceError::NoError) {
        return checked;
    }
    return clearDirectoryExcept(pathJoin(root, name), recordHeaderFile);
}

bool recordHasData(std::wstring_view root, std::wstring_view name)
{
    return fileSize(recordFile(root, name, recordDataFile)) > 0;
}

void dropEmptyRecording(std::wstring_view root, std::wstring_view name)
{
    // Checked before anything is deleted: a single byte in "data" is enough to keep all three
    // files.
    if (checkProjectAddress(root, name) != InterfaceError::NoError || recordHasData(root, name)) {
        return;
    }
    for (std::wstring_view file : { recordDataFile, recordPreviewFile, recordTailFile }) {
        deleteFileIn(pathJoin(root, name), file);
    }
}

std::wstring recordNoticesPath(std::wstring_view root, std::wstring_view name)
{
    const std::wstring folder = pathJoin(root, name);
    // A path that exists as a file is a single-file record, which has no folder to hold notices.
    return pathExists(folder) && !isExistingFile(folder) ? pathJoin(folder, recordNoticesFile) : std::wstring();
}

bool recordHasNotices(std::wstring_view root, std::wstring_view name)
{
    const std::wstring path = recordNoticesPath(root, name);
    return !path.empty() && pathExists(path);
}

int readHeaderFile(std::wstring_view root, std::wstring_view name, RecorderHeader& header)
{
    StreamFile stream;
    uint32_t version = 0;
    if (!stream.openRead(platform::fsPath(recordFile(root, name, recordHeaderFile))) || !stream.readU32(version)) {
        return stream.error();
    }
    // Tested before the block is read, because the layout that follows is known for this version
    // only.
    if (version != RecorderHeader::fileVersion) {
        return InterfaceError::BadVersion;
    }
    if (!header.read(stream)) {
        // The header can be refused while the stream itself reports no error; the substitute code
        // keeps such a failure from being returned as success.
        return stream.error() != InterfaceError::NoError ? stream.error() : InterfaceError::StructSizeError;
    }
    // Every reader sizes its buffers from the stored block; sizes no block can have are damage.
    return hasBlockLayout(header.format) ? InterfaceError::NoError : InterfaceError::CorruptedData;
}

int writeHeaderFile(std::wstring_view root, std::wstring_view name, const RecorderHeader& header)
{
    // Four bytes for the version, then the header block. The whole file is built in memory first,
    // so an error while serialising leaves the stored header untouched.
    std::vector<uint8_t> bytes(4 + header.blockSize());
    StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!stream.writeU32(RecorderHeader::fileVersion) || !header.write(stream)) {
        return stream.error() != InterfaceError::NoError ? stream.error() : InterfaceError::Write;
    }
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return platform::replaceFile(platform::fsPath(recordFile(root, name, recordHeaderFile)), content)
        ? InterfaceError::NoError
        : InterfaceError::Write;
}

} // namespace k6200
