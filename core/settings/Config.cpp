#include "core/settings/Config.h"

#include <cerrno>

#include "core/files/FileCopy.h"
#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/settings/IniValue.h"
#include "core/textfile/UnicodeTextFile.h"
#include "platform/Profile.h"
#include "platform/RegularFile.h"
#include "platform/WideText.h"

namespace {

const wchar_t* const profileSection = L"PROFILE";
const wchar_t* const profileKey = L"name";

} // namespace

Config& Config::instance()
{
    static Config store;
    return store;
}

void Config::init(const std::filesystem::path& mainFile, const std::filesystem::path& profilesFolder)
{
    mainFile_ = mainFile;
    profilesFolder_ = profilesFolder;
    if (!mainFile_.empty()) {
        // An import of the main file that was cut short left it under its ".bck" or ".tmp" name.
        k6200::recoverSafeCopy(mainFile_.wstring());
    }
    const int error = mainFile_.empty() ? ENOENT : ensureUnicodeFile(mainFile_);
    if (error != 0) {
        if (!mainFile_.empty()) {
            // Whatever stands there is the user's: the settings are neither read from it nor written over it.
            Log::instance().print(0, L"settings file %s not used (%s): the settings are not kept",
                mainFile_.wstring(), platform::fromUtf8(platform::readFailureText(error, platform::maxProfileBytes)));
        }
        mainFile_.clear();
        profilesFolder_.clear();
        currentFile_.clear();
        return;
    }
    currentFile_ = mainFile_;
    const SettingsStep session = step();
    profileName_ = readIniText(profileSection, profileKey, {}, mainFile_);
    writeIniString(profileSection, profileKey, profileName_, mainFile_);
}

std::filesystem::path Config::FilePath(std::wstring_view name) const
{
    if (profilesFolder_.empty() || !k6200::isSafeNameInPath(name)) {
        return {};
    }
    return profilesFolder_ / (std::wstring(name) + L".cfg");
}

bool Config::setFile(const std::filesystem::path& path)
{
    if (path.empty() || ensureUnicodeFile(path) != 0) {
        return false;
    }
    currentFile_ = path;
    return true;
}

bool Config::setProfileName(std::wstring_view name)
{
    profileName_ = name;
    if (mainFile_.empty()) {
        return false;
    }
    SettingsStep session(mainFile_);
    writeIniString(profileSection, profileKey, profileName_, mainFile_);
    return session.commit();
}

void Config::load()
{
    const SettingsStep session = step();
    loadSections();
}

bool Config::save()
{
    if (currentFile_.empty()) {
        return false;
    }
    SettingsStep session = step();
    saveSections();
    return session.commit();
}

bool Config::saveProfile(std::wstring_view name)
{
    const std::filesystem::path file = FilePath(name);
    if (file.empty()) {
        return false;
    }
    std::error_code error;
    if (std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found) {
        if (const int made = ensureUnicodeFile(file); made != 0) {
            Log::instance().print(0, L"settings not written to %s (%s)", file.wstring(),
                platform::fromUtf8(platform::readFailureText(made, platform::maxProfileBytes)));
            return false;
        }
    }
    // A new profile is not created before its settings are written: the save's one replacement
    // creates it whole, so a crash or a full disc leaves no profile rather than an empty one.
    currentFile_ = file;
    const bool saved = save();
    currentFile_ = mainFile_;
    return saved;
}

bool Config::saveCurrentProfile()
{
    return !profileName_.empty() && saveProfile(profileName_);
}

bool Config::loadProfile(std::wstring_view name)
{
    // The name and the settings it brings go into the main file in one replacement: either both
    // are there at the next start, or neither.
    SettingsStep session(mainFile_);
    setProfileName(name);
    if (name.empty()) {
        currentFile_.clear();
    } else {
        // A profile that cannot be opened leaves the previous file current, as it always has.
        setFile(FilePath(name));
    }
    load();
    currentFile_ = mainFile_;
    const bool saved = save();
    return session.commit() && saved;
}
