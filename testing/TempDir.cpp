#include "testing/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace testing_support {

namespace {

constexpr const char* childrenFolderVariable = "ORV_TEST_CHILDREN_TEMP";

std::string freshFolder(const std::filesystem::path& parent)
{
    std::string pattern = (parent / "orvtest-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// A death test's child ends with _Exit and removes none of its temporary folders: the children of a
// process make theirs in a folder of the process, which goes at the process's end. A child started
// anew finds the folder in its environment, a forked one in this object.
class ChildrenFolder {
public:
    ChildrenFolder()
    {
        if (const char* inherited = std::getenv(childrenFolderVariable)) {
            path_ = inherited;
            return;
        }
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        path_ = error ? std::string() : freshFolder(temporary);
        if (!path_.empty()) {
            owner_ = getpid();
            setenv(childrenFolderVariable, path_.c_str(), 1);
        }
    }
    ~ChildrenFolder()
    {
        if (owner_ == getpid()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ChildrenFolder(const ChildrenFolder&) = delete;
    ChildrenFolder& operator=(const ChildrenFolder&) = delete;

    // Where this process makes its temporary folders.
    std::filesystem::path parent() const
    {
        return path_.empty() || owner_ == getpid() ? std::filesystem::temp_directory_path() : path_;
    }

private:
    std::filesystem::path path_;
    pid_t owner_ = 0;
};

const ChildrenFolder& childrenFolder()
{
    static const ChildrenFolder folder;
    return folder;
}

// Made as the process starts, before it has threads, and so before any child.
[[maybe_unused]] const ChildrenFolder& madeAtStart = childrenFolder();

} // namespace

TempDir::TempDir()
{
    const std::string path = freshFolder(childrenFolder().parent());
    if (path.empty()) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = path;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<unsigned char> readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readText(const std::filesystem::path& file)
{
    const std::vector<unsigned char> bytes = readBytes(file);
    return { bytes.begin(), bytes.end() };
}

void writeBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> entryNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testing_support
