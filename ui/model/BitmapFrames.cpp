/*
 * Finds the pictures of a sequence on disc in two steps: findSizeFolder picks the sub-folder whose
 * name gives the best fitting height, and frameFiles lists the frames in the folder it returned.
 * Both log a listing that fails and return an empty result, which looks the same to the caller as
 * a folder without matches.
 */
#include "ui/model/BitmapFrames.h"

#include "core/files/DirListing.h"
#include "core/files/PathText.h"
#include "core/log/Log.h"

namespace {

// Width and height from "%dx%d".
bool readSizeName(std::wstring_view name, int& width, int& height)
{
    const size_t x = name.find(L'x');
    // Both sides of the 'x' need at least one character, so "x48" and "64x" are refused.
    if (x == std::wstring_view::npos || x == 0 || x + 1 >= name.size()) {
        return false;
    }
    auto number = [](std::wstring_view digits, int& value) {
        value = 0;
        for (wchar_t c : digits) {
            // The bound is tested before a digit is added, so value reaches at most 100000 * 10 +
            // 9 and cannot overflow an int.
            if (c < L'0' || c > L'9' || value > 100000) {
                return false;
            }
            value = value * 10 + (c - L'0');
        }
        return true;
    };
    return number(name.substr(0, x), width) && number(name.substr(x + 1), height);
}

bool isThumbsCache(std::wstring_view name)
{
    constexpr std::wstring_view thumbs = L"thumbs.db";
    if (name.size() != thumbs.size()) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        // Folds ASCII capitals by hand, so the match does not depend on the locale.
        const wchar_t c = name[i] >= L'A' && name[i] <= L'Z' ? static_cast<wchar_t>(name[i] - L'A' + L'a') : name[i];
        if (c != thumbs[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::wstring findSizeFolder(std::wstring_view folder, int heightLimit)
{
    std::vector<k6200::DirEntry> entries;
    if (k6200::listDirectory(entries, folder, L"*") != 0) {
        Log::instance().print(0, L"Loading bitmaps ERROR FindFirstFile %s", k6200::pathJoin(folder, L"*"));
        return {};
    }
    std::wstring best;
    // Below any height a name can give, so even "10x0" can be chosen under a limit of 0.
    int bestHeight = -1;
    for (const k6200::DirEntry& entry : entries) {
        int width = 0;
        int height = 0;
        if (!entry.isDirectory || entry.name.starts_with(L'.') || !readSizeName(entry.name, width, height)) {
            continue;
        }
        // With a limit of 100, "64x64", "120x96" and "200x128" give "120x96". The width plays no
        // part.
        if (height <= heightLimit && height > bestHeight) {
            bestHeight = height;
            best = k6200::pathJoin(folder, entry.name);
        }
    }
    return best;
}

std::vector<std::wstring> frameFiles(std::wstring_view sizeFolder)
{
    std::vector<k6200::DirEntry> entries;
    std::vector<std::wstring> files;
    if (k6200::listDirectory(entries, sizeFolder, L"*") != 0) {
        Log::instance().print(0, L"Loading bitmaps ERROR FindFirstFile %s", k6200::pathJoin(sizeFolder, L"*"));
        return files;
    }
    k6200::sortEntriesByName(entries);
    for (const k6200::DirEntry& entry : entries) {
        if (entry.isDirectory || entry.name.starts_with(L'.') || isThumbsCache(entry.name)) {
            continue;
        }
        files.push_back(k6200::pathJoin(sizeFolder, entry.name));
    }
    return files;
}
