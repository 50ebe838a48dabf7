/*
 * Keeps one folder path for the whole process behind a mutex; the setter and the getter reach both
 * through shared().
 */
#include "core/project/AnalyserProjectFolder.h"

#include <mutex>

namespace k6200 {

namespace {

struct SharedFolder {
    std::mutex mutex;
    std::wstring path;
};

SharedFolder& shared()
{
    static SharedFolder folder;
    return folder;
}

} // namespace

void setAnalyserProjectFolder(std::wstring_view folder)
{
    SharedFolder& s = shared();
    std::lock_guard lock(s.mutex);
    s.path.assign(folder);
}

std::wstring analyserProjectFolder()
{
    SharedFolder& s = shared();
    // The lock is held until the returned copy has been made.
    std::lock_guard lock(s.mutex);
    return s.path;
}

} // namespace k6200
