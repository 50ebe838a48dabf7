#pragma once

#include <string>

namespace k6200 {

// Writes an export folder beside the one it replaces and swaps it in only when the export has
// written it, so that a failed or cancelled export leaves the earlier folder as it was.
class ExportFolderSwap {
public:
    explicit ExportFolderSwap(std::wstring target);
    // Drops a fresh folder that was not committed.
    ~ExportFolderSwap();
    ExportFolderSwap(const ExportFolderSwap&) = delete;
    ExportFolderSwap& operator=(const ExportFolderSwap&) = delete;

    // Makes the empty fresh folder; false when it cannot be made.
    bool begin();
    // Where the export writes its files until the commit.
    const std::wstring& freshFolder() const { return fresh_; }
    // The fresh folder takes the target's name and the earlier folder goes; false (the earlier
    // folder kept) when the swap failed.
    bool commit();

private:
    std::wstring target_;
    std::wstring fresh_;
    bool committed_ = false;
};

} // namespace k6200
