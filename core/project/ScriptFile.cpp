/*
 * Reads and writes the node script of a project. A reader calls openScript, which takes the header
 * off the stream, then readScriptNode once per node until it fails, where the code tells the end
 * of the file from damage. writeScriptFile builds the whole file in memory before it touches the
 * disc, so a node that cannot be written leaves the stored file alone.
 */
#include "core/project/ScriptFile.h"

#include <string>

#include "core/stream/Block.h"
#include "core/stream/StreamFile.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace k6200 {

int32_t openScript(StreamFileBuffered& stream, std::wstring_view path)
{
    uint32_t version = 0;
    uint32_t reserved = 0;
    if (!stream.openRead(platform::fsPath(path)) || !stream.readU32(version) || !stream.readU32(reserved)) {
        return stream.error();
    }
    if (version == scriptVersion) {
        return InterfaceError::NoError;
    }
    return version == 3 || version == 4 ? InterfaceError::BadVersionConvertable : InterfaceError::BadVersion;
}

bool readScriptNode(Stream& stream, TreeNode& node, int32_t& code)
{
    // Taken before the read moves the stream, since the check after a failure needs the place
    // where this block began.
    const int64_t start = stream.tell();
    if (node.read(stream)) {
        code = InterfaceError::NoError;
        return true;
    }
    code = stream.error();
    // A crash while "script" was written in place could leave its last block cut short; such a
    // block reads as damaged, yet the nodes before it are whole.
    if (code == InterfaceError::StructSizeError && blockRunsPastEnd(stream, start)) {
        code = InterfaceError::Eof;
    }
    return false;
}

int32_t writeScriptFile(std::wstring_view path, const NodeList& nodes)
{
    // Summed in 64 bits so that a tree of 4 GiB or more is refused below and does not wrap to a
    // small 32-bit size.
    uint64_t total = scriptHeaderBytes;
    for (const auto& node : nodes) {
        total += node->blockSize();
    }
    if (total > UINT32_MAX) {
        return InterfaceError::Write;
    }
    std::string bytes(static_cast<size_t>(total), '\0');
    StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(total));
    bool ok = stream.writeU32(scriptVersion) && stream.writeU32(0);
    for (size_t i = 0; ok && i < nodes.size(); ++i) {
        ok = nodes[i]->write(stream);
    }
    if (!ok) {
        return stream.error();
    }
    return platform::replaceFile(platform::fsPath(path), bytes) ? InterfaceError::NoError : InterfaceError::Write;
}

} // namespace k6200
