/*
 * Moves the "globals" section between the settings file and the live GlobalSettings, and fixes the
 * order in which all sections are loaded and saved. Two key tables drive both directions, with the
 * type of each table entry choosing the reader or writer. Reads fall back to the factory settings
 * and end with a repair of the live ones. The record source has its own pair of methods, because
 * its value is worked out at the moment of saving.
 */
#include "core/instrument/InstrumentState.h"
#include "core/records/RecordPlayer.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettingsKeys.h"
#include "core/settings/IniValue.h"

namespace {

const wchar_t* const globalsSection = L"globals";

using G = GlobalSettings;

// Merges several lambdas into one callable, so that std::visit picks the lambda matching the
// alternative held. An alternative added to GlobalKey::Member without a lambda for it stops both
// visits from compiling.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// The fallback is the factory value and not the live one, so a key missing from the file resets
// its setting. Members without a row in the table are left alone, apart from what repair corrects.
void readKeys(std::span<const GlobalKey> keys, const std::filesystem::path& file)
{
    GlobalSettings& live = GlobalSettings::live();
    const GlobalSettings& factory = GlobalSettings::factory();
    for (const GlobalKey& entry : keys) {
        const wchar_t* key = entry.key;
        std::visit(Overloaded {
                       [&](int32_t G::*m) { live.*m = readIniInt(globalsSection, key, factory.*m, file); },
                       [&](GlobalKey::Index i) {
                           live.*i.member = readIniIndex(globalsSection, key, factory.*i.member, file, i.limit);
                       },
                       [&](GlobalKey::Colour c) {
                           live.*c.member = readIniColour(globalsSection, key, factory.*c.member, file);
                       },
                       [&](double G::*m) { live.*m = readIniDouble(globalsSection, key, factory.*m, file); },
                       [&](bool G::*m) { live.*m = readIniBool(globalsSection, key, factory.*m, file); },
                       [&](std::wstring G::*m) { live.*m = readIniText(globalsSection, key, factory.*m, file); },
                   },
            entry.member);
    }
    // Runs after the loop because a value from the file may be out of range. It checks the whole
    // structure, so it runs once for each of the two tables.
    live.repair();
}

void writeKeys(std::span<const GlobalKey> keys, const std::filesystem::path& file)
{
    if (file.empty()) {
        return;
    }
    const GlobalSettings& live = GlobalSettings::live();
    for (const GlobalKey& entry : keys) {
        // Some keys are read but never written back, such as "update path"; the file keeps
        // whatever stands there.
        if (!entry.written) {
            continue;
        }
        const wchar_t* key = entry.key;
        std::visit(Overloaded {
                       [&](int32_t G::*m) { writeIniInt(globalsSection, key, live.*m, file); },
                       [&](GlobalKey::Index i) { writeIniInt(globalsSection, key, live.*i.member, file); },
                       [&](GlobalKey::Colour c) { writeIniColour(globalsSection, key, live.*c.member, file); },
                       [&](double G::*m) { writeIniDouble(globalsSection, key, live.*m, file); },
                       [&](bool G::*m) { writeIniBool(globalsSection, key, live.*m, file); },
                       [&](std::wstring G::*m) { writeIniString(globalsSection, key, live.*m, file); },
                   },
            entry.member);
    }
}

} // namespace

void Config::readGlobals()
{
    const SettingsStep session = step();
    readKeys(globalKeys(), currentFile_);
}

void Config::readGlobals2()
{
    const SettingsStep session = step();
    readKeys(globalKeys2(), currentFile_);
}

void Config::writeGlobals()
{
    const SettingsStep session = step();
    writeKeys(globalKeys(), currentFile_);
}

void Config::writeGlobals2()
{
    const SettingsStep session = step();
    writeKeys(globalKeys2(), currentFile_);
}

// The "record" key is in neither table, so this read alone restores it; without the key the source
// is "live".
void Config::readRecordSource()
{
    const SettingsStep session = step();
    GlobalSettings::live().record = readIniText(globalsSection, L"record", L"live", currentFile_);
}

// The next start reopens the record that a unit replays. A windowless analysis replays the record
// it analyses in place of the source the user chose, which stays the one to reopen.
void Config::writeRecordSource()
{
    const SettingsStep session = step();
    if (currentFile_.empty()) {
        return;
    }
    GlobalSettings& live = GlobalSettings::live();
    // In a command-line run the name already held is written back unchanged. Otherwise the live
    // setting is updated too: to the name of the record being replayed, or to "live" when there is
    // no player.
    if (!live.commandLineRun) {
        const k6200::RecordPlayer* player = k6200::InstrumentState::instance().recordPlayer();
        live.record = player != nullptr ? player->name : L"live";
    }
    writeIniString(globalsSection, L"record", live.record, currentFile_);
}

// Each call takes its own step and uses the same current file. The order matches saveSections, and
// a new section needs a call in both lists, or it would be saved without being restored or the
// reverse.
void Config::loadSections()
{
    readGlobals();
    readGlobals2();
    readInstrument();
    readLog();
    readSensors();
    readMachineSettings();
    readBearings();
    readDcSensors();
    readTachoSensors();
    readTriggerSettings();
    readRecordSource();
    readSpecSettings();
    readRunupGlobals();
    readRecentBearings();
    readMorav();
    readLubri();
    readOnlineBoard();
    readMultiplexer();
    readPhaseShiftFrequencies();
    readSpeedCheck();
    readWavExport();
    readUltrasound();
}

// The globals go in two parts with the record source later on, so the keys of the "globals"
// section come from three calls and not one.
void Config::saveSections()
{
    writeGlobals();
    writeGlobals2();
    writeInstrument();
    writeLog();
    writeSensors();
    writeMachineSettings();
    writeBearings();
    writeDcSensors();
    writeTachoSensors();
    writeTriggerSettings();
    writeRecordSource();
    writeSpecSettings();
    writeRunupGlobals();
    writeRecentBearings();
    writeMoravChannel();
    writeLubriChannel();
    writeOnlineBoard();
    writeMultiplexer();
    writePhaseShiftFrequencies();
    writeSpeedCheck();
    writeWavExport();
    writeUltrasound();
}
