/*
 * Builds the name of a companion file by putting a suffix into a path.
 */
#include "core/export/ExportPath.h"

std::wstring insertBeforeExtension(const std::wstring& path, const std::wstring& suffix)
{
    const size_t slash = path.rfind(L'/');
    const size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    const size_t dot = path.rfind(L'.');
    // In "a.b/name" the last dot lies before the name, and in "a/.uff" it starts the name; both
    // get the suffix at the end.
    if (dot == std::wstring::npos || dot <= nameStart) {
        return path + suffix;
    }
    std::wstring result = path;
    result.insert(dot, suffix);
    return result;
}
