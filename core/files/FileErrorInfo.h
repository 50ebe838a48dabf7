#pragma once

#include <cstdint>
#include <string>

// Where a copy job failed first: the copy functions fill it once and leave it alone afterwards.
struct FileErrorInfo {
    // The failing step, told by a fixed number.
    enum Step : int32_t {
        SingleFileCopy = 1167,
        FolderListing = 890,
        SubFolderCreation = 910,
        FileCopyInTree = 920,
    };

    std::wstring source; // the unit that failed, "K6200_Fileutils"; empty until filled
    int32_t line = 0;
    std::wstring path; // the target file, or the target folder of a tree copy
    int32_t errnoValue = 0;
    uint32_t systemError = 0;

    bool isSet() const { return !source.empty(); }
    // Records a failure unless an earlier one was recorded already.
    void record(int32_t step, const std::wstring& failingPath, int error);
};
