#pragma once

// What every kind of project shares: it is addressed by its module folder (root) and its name,
// and lives in the folder (or, for the balancer, the file) root/name.

#include <cstdint>
#include <string>
#include <string_view>

namespace k6200 {

class Project {
public:
    Project() = default;
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;
    virtual ~Project() = default;

    uint8_t isOpen = 0; // 1 while a loaded or newly created project is held
    std::wstring root;
    std::wstring name;

    std::wstring getPath() const;
    std::wstring getScriptPath() const;
    std::wstring getDataFolder() const;
    std::wstring getRecordsFolder() const;
    std::wstring getRefFolder() const;
    std::wstring getNoticesFolder() const;
};

// A project name becomes a folder or file name inside the root: it must not be empty nor lead out
// of the root (no separator, no "..", not "."). Names of white space only that are already on
// disc stay usable; new ones are refused where the user names things.
bool isSafeProjectName(std::wstring_view name);
// 18 when root or name is missing, 12 when the name is not safe, else 0.
int32_t checkProjectAddress(std::wstring_view root, std::wstring_view name);

std::wstring scriptFilePath(std::wstring_view root, std::wstring_view name);

// 9 when root/newName exists (nothing is touched), 12 for a name that would leave the root,
// 24 when the move fails, 0 on success.
int32_t renameProjectFolder(std::wstring_view root, std::wstring_view oldName, std::wstring_view newName);

} // namespace k6200
