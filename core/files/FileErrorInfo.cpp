/*
 * Keeps the first failure of a copy job: a filled source turns later calls away.
 */
#include "core/files/FileErrorInfo.h"

void FileErrorInfo::record(int32_t step, const std::wstring& failingPath, int error)
{
    if (isSet()) {
        return;
    }
    source = L"K6200_Fileutils";
    line = step;
    path = failingPath;
    errnoValue = error;
    systemError = static_cast<uint32_t>(error);
}
