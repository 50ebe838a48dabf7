#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/settings/SettingsStep.h"

// The settings store: the main settings file "Orv.cfg", the named profiles (one ".cfg" file each in
// the profiles folder) and the current file that a full load or save works on. It keeps no value
// between calls: each section reader or writer, and each full load or save, reads the file once and
// writes its changes back in one replacement. Used from the user-interface thread only.
class Config {
public:
    // The store of the process.
    static Config& instance();

    // Binds the store to its files. When the main file cannot be made a UTF-16 settings file the
    // store stays without files: writes are skipped and reads give their fallbacks.
    void init(const std::filesystem::path& mainFile, const std::filesystem::path& profilesFolder);

    // The file of a profile; empty without a profiles folder, for an empty name, and for a name
    // that would lead out of the profiles folder (a path separator or "..").
    std::filesystem::path FilePath(std::wstring_view name) const;
    // Makes the file a UTF-16 settings file (created when missing) and the current file.
    bool setFile(const std::filesystem::path& path);
    // Keeps the name and writes it into the main file; false when it could not be written there
    // (logged): the next start then has the name before.
    bool setProfileName(std::wstring_view name);

    // Every settings section, from or into the current file. A save is false when the settings
    // could not be written (logged), or when there is no current file.
    void load();
    bool save();

    // Saves every section into the profile's file; the current file returns to the main file.
    // False, logged, when the profile could not be written whole: a new profile is then not there,
    // one that was there stays as it was.
    bool saveProfile(std::wstring_view name);
    bool saveCurrentProfile();
    // Selects a profile (an empty name: none, which gives every value its fallback), loads it and
    // saves the result into the main file. False when the main file did not take the name and the
    // settings (logged): they are in use, but the next start has the ones before.
    bool loadProfile(std::wstring_view name);

    const std::wstring& profileName() const { return profileName_; }
    const std::filesystem::path& profilesFolder() const { return profilesFolder_; }
    const std::filesystem::path& mainFile() const { return mainFile_; }
    const std::filesystem::path& currentFile() const { return currentFile_; }

    // While the returned step lives, the section readers and writers share one copy of the
    // current file, whose changes are written in one replacement when it ends: a step that writes
    // several groups of settings replaces the file once, and a crash before that leaves it whole.
    [[nodiscard]] SettingsStep step() const { return SettingsStep(currentFile_); }

    // The sections one by one, for callers that change one group of settings. Writers do nothing
    // without a current file; readers then give their fallbacks.
    void readGlobals();
    void readGlobals2();
    void writeGlobals();
    void writeGlobals2();
    void readRecordSource();
    void writeRecordSource();

    void readInstrument();
    void writeInstrument();
    void readSensors();
    void writeSensors();
    void readSensor(int32_t channel);
    void writeSensor(int32_t channel);
    void readMachineSettings();
    void writeMachineSettings();
    void readBearings();
    void writeBearings();
    void readDcSensors();
    void writeDcSensors();
    void readDcSensor(int32_t channel);
    void writeDcSensor(int32_t channel);
    void readTachoSensors();
    void writeTachoSensors();
    void readTachoSensor(int32_t unitIndex);
    void writeTachoSensor(int32_t unitIndex);
    void readTriggerSettings();
    void writeTriggerSettings();

    void readLog();
    void writeLog();
    void readSpecSettings();
    void writeSpecSettings();
    void readRunupGlobals();
    void writeRunupGlobals();
    // The recently used lists belong to the main file: profiles never carry them.
    void readRecentBearings();
    void writeRecentBearings();
    void readPhaseShiftFrequencies();
    void writePhaseShiftFrequencies();
    void writeMoravChannel();
    void writeLubriChannel();
    void readOnlineBoard();
    void writeOnlineBoard();
    void readMultiplexer();
    void writeMultiplexer();
    void readSpeedCheck();
    void writeSpeedCheck();
    void readWavExport();
    void writeWavExport();
    void readUltrasound();
    void writeUltrasound();
    // Read and written by the bump test alone, outside the full load and save.
    void readBumpTest();
    void writeBumpTest();

private:
    bool onMainFile() const { return !currentFile_.empty() && currentFile_.native() == mainFile_.native(); }
    void readMorav();
    void readLubri();

    // The sections, in their fixed order (ConfigSections.cpp).
    void loadSections();
    void saveSections();

    std::wstring profileName_;
    std::filesystem::path profilesFolder_;
    std::filesystem::path mainFile_;
    std::filesystem::path currentFile_;
};
