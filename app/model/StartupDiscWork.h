#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/project/MeasurementSet.h"

class DataDiscAccess;
class UserPrompts;

// What the program does with the data disc when it starts: stamps its version there, makes the
// module folders, removes old update packages and, when the disc runs short of space, old
// projects; takes in the skin, bearing table or database, balancing templates and colour files
// the PC left there; and turns the online measurement script into ready-made projects.
class StartupDiscWork {
public:
    // Free space of the volume holding a folder, in percent of its size.
    using FreePercent = std::function<int(const std::filesystem::path&)>;

    StartupDiscWork(UserPrompts& prompts, DataDiscAccess& disc, FreePercent freePercent = {});

    // The whole disc step; true when the disc holds the calibration marker.
    bool run(std::wstring_view disc);
    // Old update packages (in the setting "update path" when it is set) and, short of space, old projects.
    void clearDataDisc(std::wstring_view disc);
    // Before the skin is loaded: the first "SKIN*" folder of the disc becomes the local pictures.
    void importSkin();
    void importBearingDatabase(std::wstring_view disc);
    void importBalancerTemplates(std::wstring_view disc);
    void importColorFiles(std::wstring_view disc);
    // The online script as project "Online_<script name>" in the module folder and on the disc;
    // its unit records set the measuring units up.
    void createOnlineProject(std::wstring_view moduleFolder, std::wstring_view discFolderName, bool inAnalyser);
    // Reads the settings again after the online projects. The units that a script set up keep its
    // sensors, trigger and run-up settings; the settings give them only the machine and bearing
    // settings of their inputs.
    void reloadSettings() const;

private:
    void checkRemoteFile(std::wstring_view disc);
    void copyBalancerTemplate(const std::wstring& source, const std::wstring& target);

    UserPrompts& prompts_;
    DataDiscAccess& disc_;
    FreePercent freePercent_;
    // The units as the last script that loaded set them up; empty without one.
    std::vector<k6200::MeasurementSet> scriptedUnits_;
};

// The entries "*.up2", sorted by name ignoring the case of A-Z.
void listUpdateFiles(std::wstring_view folder, std::vector<std::wstring>& names);

