#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/thread/ILongProcessListener.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace files_test {

inline std::wstring wide(const std::filesystem::path& path)
{
    return platform::widePath(path);
}

inline void writeFile(const std::filesystem::path& file, size_t size, unsigned char fill = 'x')
{
    testing_support::writeBytes(file, std::vector<unsigned char>(size, fill));
}

// Counts progress reports; onStep may set cancel.
class RecordingListener : public k6200::ILongProcessListener {
public:
    void onProgress() override
    {
        ++reports;
        if (current > largestCurrent) {
            largestCurrent = current.load();
        }
        if (onStep) {
            onStep(*this);
        }
    }

    int reports = 0;
    uint64_t largestCurrent = 0;
    std::function<void(RecordingListener&)> onStep;
};

} // namespace files_test
