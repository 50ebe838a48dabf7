/*
 * Builds the paths of a node's files and record folder by printing the node number into a fixed
 * name and joining it to the given folder; nothing here touches the disc.
 */
#include "core/project/NodeFiles.h"

#include "core/files/PathText.h"
#include "core/util/Printf.h"

namespace k6200 {

namespace {

// Five digits are a minimum: larger numbers print in full.
std::wstring nodeFilePath(std::wstring_view format, uint32_t id, std::wstring_view folder)
{
    // The cast matches the %d of the formats. Number 7 gives Data_00007.bin, 123456 gives
    // Data_123456.bin.
    return pathJoin(folder, printfText(format, static_cast<int32_t>(id)));
}

} // namespace

std::wstring dataFilePath(uint32_t id, std::wstring_view folder)
{
    return nodeFilePath(L"Data_%05d.bin", id, folder);
}

std::wstring recordsFolderPath(uint32_t id, std::wstring_view folder)
{
    return nodeFilePath(L"Records_%05d", id, folder);
}

std::wstring refFilePath(uint32_t id, std::wstring_view folder)
{
    return nodeFilePath(L"Ref_%05d.bin", id, folder);
}

std::wstring noticesFilePath(uint32_t id, std::wstring_view folder)
{
    return nodeFilePath(L"Notices_%05d.txt", id, folder);
}

} // namespace k6200
