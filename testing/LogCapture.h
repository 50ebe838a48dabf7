#pragma once

#include <string>

#include "core/log/Log.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace testing_support {

// Points the process's log at a folder of its own, so a test can read back what was logged.
// Every line is flushed as it is written.
class LogCapture {
public:
    LogCapture() { Log::instance().open(platform::widePath(dir_.path()), L"test"); }

    std::string text() const
    {
        const auto bytes = readBytes(platform::fsPath(Log::instance().currentFile()));
        return std::string(bytes.begin(), bytes.end());
    }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }
    const std::filesystem::path& folder() const { return dir_.path(); }

private:
    TempDir dir_;
};

} // namespace testing_support
