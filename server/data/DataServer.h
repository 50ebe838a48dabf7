#pragma once

// The server's measurements: one per measurement record of the online script, found by its
// description name. The map is ordered by name, the order of the measurement list.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "server/data/ServerMeas.h"

namespace r2616 {

class CR26DataServer {
public:
    using MeasMap = std::map<std::wstring, IR26Meas*>;

    // Loads the script at once.
    explicit CR26DataServer(const std::filesystem::path& scriptFile);
    CR26DataServer(const CR26DataServer&) = delete;
    CR26DataServer& operator=(const CR26DataServer&) = delete;

    // A script that cannot be read, or is a link, leaves no measurements. A measurement of a type the server does
    // not serve is skipped with a log line; of two with one name the later one counts.
    void load();
    void clear();
    CR26ServerMeas* find(const std::wstring& name);
    // Every name with its measurement, which stays owned here.
    bool getMeasList(MeasMap& map);

private:
    std::recursive_mutex mutex_;
    std::filesystem::path scriptFile_;
    std::map<std::wstring, std::unique_ptr<CR26ServerMeas>> measurements_;
};

} // namespace r2616
