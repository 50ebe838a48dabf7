// The sections of the log, displays, devices and modules.

#include <fmt/format.h>

#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/settings/BearingKeys.h"
#include "core/settings/Config.h"
#include "core/settings/IniStream.h"
#include "core/settings/IniValue.h"
#include "core/settings/ModuleSettings.h"
#include "core/settings/SectionKeys.h"
#include "core/settings/SensorKeys.h"
#include "platform/Profile.h"
#include "platform/WideFormat.h"

namespace {

ModuleSettings& modules()
{
    return ModuleSettings::live();
}

// Slot numbers start at 1, so the first section is "BEARING RECENTLY USED 1". Reading, writing and
// removal all build the name here and must agree on it.
std::wstring recentBearingSection(int32_t number)
{
    return fmt::format(L"{} {}", L"BEARING RECENTLY USED", number);
}

// One section holds all the frequencies under the keys "1", "2" and so on, unlike the recent
// bearings, which take a section each.
const wchar_t* const phaseShiftSection = L"PHASE SHIFT FREQUENCIES";

// The sections' keys in the order they are written. Index keys name their number of values.
const SectionKey<LogSettings> logKeys[] = {
    iniKey(L"log data heads", &LogSettings::logDataHeads),
    iniKey(L"log data", &LogSettings::logData),
    iniKey(L"log opc saves", &LogSettings::logOpcSaves),
};

const SectionKey<SpecSettings> specKeys[] = {
    iniKey(L"detect", &SpecSettings::detect, 3),
    iniKey(L"metric x", &SpecSettings::metricX, 3),
    iniKey(L"metric y", &SpecSettings::metricY, 3),
    iniKey(L"use peak list", &SpecSettings::usePeakList),
    iniKey(L"graph lines", &SpecSettings::graphLines, 2),
};

const SectionKey<RunupGlobals> runupKeys[] = {
    iniKey(L"max memory size", &RunupGlobals::maxMemorySize),
    iniKey(L"time unit", &RunupGlobals::timeUnit, 3),
    iniKey(L"length", &RunupGlobals::length),
    iniKey(L"trend axe", &RunupGlobals::trendAxe, 2),
    iniKey(L"online trend minutes", &RunupGlobals::onlineTrendMinutes),
};

// The channel is a direct member of ModuleSettings, so this table and the next are typed on the
// whole structure, yet a read or write through them touches just the one member listed.
const SectionKey<ModuleSettings> moravKeys[] = { iniKey(L"channel", &ModuleSettings::moravChannel) };
const SectionKey<ModuleSettings> lubriKeys[] = { iniKey(L"channel", &ModuleSettings::lubriChannel) };

const SectionKey<OnlineBoardSettings> onlineBoardKeys[] = {
    iniKey(L"port", &OnlineBoardSettings::port),
    iniKey(L"wdt", &OnlineBoardSettings::wdt),
    iniKey(L"keep vals", &OnlineBoardSettings::keepVals),
};

const SectionKey<MultiplexerSettings> multiplexerKeys[] = {
    iniKey(L"port", &MultiplexerSettings::port),
    iniKey(L"check icp", &MultiplexerSettings::checkIcp),
};

const SectionKey<SpeedCheckSettings> speedCheckKeys[] = {
    streamKey(L"use", &SpeedCheckSettings::use),
    streamKey(L"channel", &SpeedCheckSettings::channel),
    streamKey(L"expected speed hz", &SpeedCheckSettings::expectedSpeedHz),
    streamKey(L"tolerance percent", &SpeedCheckSettings::tolerancePercent),
    streamKey(L"resolution hz", &SpeedCheckSettings::resolutionHz),
};

// Behind the per-channel gains "ac1" to "ac4".
const SectionKey<WavExportSettings> wavExportKeys[] = {
    streamKey(L"range.type", &WavExportSettings::rangeType),
    streamKey(L"range.value", &WavExportSettings::rangeValue),
    streamKey(L"mixer", &WavExportSettings::mixer),
};

const SectionKey<UltrasoundSettings> ultrasoundKeys[] = {
    streamKey(L"db min", &UltrasoundSettings::dbMin),
    streamKey(L"db max", &UltrasoundSettings::dbMax),
};

const SectionKey<BumpTestSettings> bumpTestKeys[] = {
    iniKey(L"channel", &BumpTestSettings::channel),
    iniKey(L"hits", &BumpTestSettings::hits),
    iniKey(L"pretrig[%]", &BumpTestSettings::pretrigPercent),
    iniKey(L"trig level[%]", &BumpTestSettings::trigLevelPercent),
};

// Turns the zero-based index of a gain into its one-based key: index 0 is "ac1" and index 3 is
// "ac4".
std::wstring wavGainKey(size_t n)
{
    return fmt::format(L"ac{}", n + 1);
}

} // namespace

void Config::readLog()
{
    // Held until the method returns, so the step spans all the file access below it. The other
    // section methods take it first in the same way.
    const SettingsStep session = step();
    LogSettings& s = modules().log;
    // The level lives in Log and not in LogSettings, so the key table cannot carry it. The level
    // in force is the fallback, and a file without the key leaves logging as it is.
    Log::setGlobalLevel(readIniInt(L"LOG", L"loglevel", Log::globalLevel(), currentFile_));
    // The same object is target and fallback: a key missing from the file keeps the value already
    // in memory. Methods that pass a fresh object as fallback return to the defaults instead.
    readSectionKeys<LogSettings>(L"LOG", logKeys, s, s, currentFile_);
}

void Config::writeLog()
{
    const SettingsStep session = step();
    // With no settings file there is nowhere to write, so both the level and the table are
    // skipped.
    if (currentFile_.empty()) {
        return;
    }
    writeIniInt(L"LOG", L"loglevel", Log::globalLevel(), currentFile_);
    writeSectionKeys<LogSettings>(L"LOG", logKeys, modules().log, currentFile_);
}

void Config::readSpecSettings()
{
    const SettingsStep session = step();
    SpecSettings& s = modules().spec;
    readSectionKeys<SpecSettings>(L"SPEC SETTINGS", specKeys, s, s, currentFile_);
}

void Config::writeSpecSettings()
{
    const SettingsStep session = step();
    writeSectionKeys<SpecSettings>(L"SPEC SETTINGS", specKeys, modules().spec, currentFile_);
}

void Config::readRunupGlobals()
{
    const SettingsStep session = step();
    RunupGlobals& s = modules().runup;
    readSectionKeys<RunupGlobals>(L"RUNUP GLOBALS", runupKeys, s, s, currentFile_);
}

void Config::writeRunupGlobals()
{
    const SettingsStep session = step();
    writeSectionKeys<RunupGlobals>(L"RUNUP GLOBALS", runupKeys, modules().runup, currentFile_);
}

// Rebuilds the recent list from its numbered sections. The list is cleared only after the main
// file check, so loading some other settings file leaves the list in memory as it was.
void Config::readRecentBearings()
{
    const SettingsStep session = step();
    if (!onMainFile()) {
        return;
    }
    RecentList<k6200::BearingRecord>& list = k6200::InstrumentState::instance().recentBearings;
    list.clear();
    for (int32_t n = 1; n <= list.capacity(); ++n) {
        const std::wstring section = recentBearingSection(n);
        const std::wstring name = readIniText(section, L"type", {}, currentFile_);
        // A section without a type is an empty slot. The loop goes on instead of stopping, so a
        // gap at number 2 does not hide the bearing stored under number 3.
        if (name.empty()) {
            continue;
        }
        // Each slot starts from an empty record, so nothing from the bearing read before it can
        // show through where this section lacks a key.
        k6200::BearingRecord bearing = k6200::BearingRecord::emptyRecord();
        bearing.setName(name.c_str());
        // The file holds the unsigned number as a signed one, and the two casts undo each other:
        // 4294967295 is written as -1, and -1 becomes 4294967295 again here.
        bearing.number = static_cast<uint32_t>(readIniInt(section, L"ident", 0, currentFile_));
        readBearingKeys(section, bearing, currentFile_);
        list.addBearing(&bearing);
    }
}

// Writes the entries to sections 1 up to the count, then clears the slots behind them. Both halves
// are needed for the file to match the list.
void Config::writeRecentBearings()
{
    const SettingsStep session = step();
    if (!onMainFile()) {
        return;
    }
    const RecentList<k6200::BearingRecord>& list = k6200::InstrumentState::instance().recentBearings;
    for (int32_t i = 0; i < list.count(); ++i) {
        const std::wstring section = recentBearingSection(i + 1);
        const k6200::BearingRecord& bearing = *list.at(i);
        writeIniString(section, L"type", bearing.name, currentFile_);
        writeIniInt(section, L"ident", static_cast<int32_t>(bearing.number), currentFile_);
        writeBearingKeys(section, bearing, currentFile_);
    }
    // The reader tries every number up to the capacity, so sections left from a longer list would
    // bring dropped bearings back. With 3 entries and a capacity of 5, sections 4 and 5 are
    // removed.
    for (int32_t n = list.count() + 1; n <= list.capacity(); ++n) {
        platform::removeProfileSection(currentFile_, recentBearingSection(n));
    }
}

void Config::readPhaseShiftFrequencies()
{
    const SettingsStep session = step();
    if (!onMainFile()) {
        return;
    }
    RecentList<double>& list = k6200::InstrumentState::instance().recentPhaseShiftFrequencies;
    list.clear();
    for (int32_t n = 1; n <= list.capacity(); ++n) {
        // Zero stands for a missing key, so an entry of exactly 0.0 is not restored. As with the
        // bearings, a gap in the numbering does not end the loop.
        const double value = readIniDouble(phaseShiftSection, fmt::format(L"{}", n), 0.0, currentFile_);
        if (value != 0.0) {
            list.addValue(value);
        }
    }
}

void Config::writePhaseShiftFrequencies()
{
    const SettingsStep session = step();
    if (!onMainFile()) {
        return;
    }
    const RecentList<double>& list = k6200::InstrumentState::instance().recentPhaseShiftFrequencies;
    // The whole section goes before the entries are written anew. If the list had shrunk from 5
    // values to 3, the keys "4" and "5" would otherwise survive and be read back as entries.
    platform::removeProfileSection(currentFile_, phaseShiftSection);
    for (int32_t i = 0; i < list.count(); ++i) {
        writeIniDouble(phaseShiftSection, fmt::format(L"{}", i + 1), *list.at(i), currentFile_);
    }
}

// A missing channel keeps the one in memory, since the live settings are also the fallback.
// readLubri differs on this point.
void Config::readMorav()
{
    const SettingsStep session = step();
    readSectionKeys<ModuleSettings>(L"MORAV", moravKeys, modules(), modules(), currentFile_);
}

void Config::writeMoravChannel()
{
    const SettingsStep session = step();
    writeSectionKeys<ModuleSettings>(L"MORAV", moravKeys, modules(), currentFile_);
}

// The fallback is a temporary ModuleSettings that lives until the call has finished. The live
// settings are the target, and the one-entry table keeps their other members untouched.
void Config::readLubri()
{
    const SettingsStep session = step();
    // A missing channel is channel 0, not the one held.
    readSectionKeys<ModuleSettings>(L"LUBRI", lubriKeys, modules(), ModuleSettings(), currentFile_);
}

void Config::writeLubriChannel()
{
    const SettingsStep session = step();
    writeSectionKeys<ModuleSettings>(L"LUBRI", lubriKeys, modules(), currentFile_);
}

// A partial section changes just the keys it contains; the port, for example, stays as held when
// the file does not name it.
void Config::readOnlineBoard()
{
    const SettingsStep session = step();
    OnlineBoardSettings& s = modules().onlineBoard;
    readSectionKeys<OnlineBoardSettings>(L"ONLINE BOARD", onlineBoardKeys, s, s, currentFile_);
}

void Config::writeOnlineBoard()
{
    const SettingsStep session = step();
    writeSectionKeys<OnlineBoardSettings>(L"ONLINE BOARD", onlineBoardKeys, modules().onlineBoard, currentFile_);
}

void Config::readMultiplexer()
{
    const SettingsStep session = step();
    MultiplexerSettings& s = modules().multiplexer;
    readSectionKeys<MultiplexerSettings>(L"MULTIPLEXER", multiplexerKeys, s, s, currentFile_);
}

void Config::writeMultiplexer()
{
    const SettingsStep session = step();
    writeSectionKeys<MultiplexerSettings>(L"MULTIPLEXER", multiplexerKeys, modules().multiplexer, currentFile_);
}

// Fills a local copy with defaults as fallbacks and then assigns it whole. A value from an earlier
// load therefore never outlives a file that lacks its key, and the live settings change in one
// assignment after the reading is done.
void Config::readSpeedCheck()
{
    const SettingsStep session = step();
    SpeedCheckSettings s;
    readSectionKeys<SpeedCheckSettings>(L"SPEED CHECK", speedCheckKeys, s, SpeedCheckSettings(), currentFile_);
    modules().speedCheck = s;
}

void Config::writeSpeedCheck()
{
    const SettingsStep session = step();
    writeSectionKeys<SpeedCheckSettings>(L"SPEED CHECK", speedCheckKeys, modules().speedCheck, currentFile_);
}

// Works in three passes: reset to the defaults, read the gains and the table, then check the
// results. The checks must come last because the reads can put any number the parser accepts into
// the gains.
void Config::readWavExport()
{
    const SettingsStep session = step();
    const IniLocation at { currentFile_, L"Wav Export" };
    WavExportSettings& s = modules().wavExport;
    // The reset has to precede the gain loop, which passes each gain's present value as its own
    // fallback. Without it, an unreadable "ac2" would keep the gain of the previously loaded file.
    s = WavExportSettings();
    for (size_t n = 0; n < s.gains.size(); ++n) {
        s.gains[n] = iniGetDouble(at, wavGainKey(n), s.gains[n]);
    }
    readSectionKeys<WavExportSettings>(at.section, wavExportKeys, s, WavExportSettings(), currentFile_);
    // Values that would make the scaled samples infinite or NaN are refused like unreadable ones.
    const WavExportSettings factory;
    // Gains are judged one by one: if the second is refused, it alone takes its default, and the
    // other gains keep what the file gave them.
    for (size_t n = 0; n < s.gains.size(); ++n) {
        if (!isAllowedWavGain(s.gains[n])) {
            s.gains[n] = factory.gains[n];
        }
    }
    if (!isAllowedWavRange(s.rangeValue)) {
        s.rangeValue = factory.rangeValue;
    }
}

// Gains are written with six significant digits, so 1.2345678 is stored as 1.23457 and comes back
// as that after the next load.
void Config::writeWavExport()
{
    const SettingsStep session = step();
    // Covers the gain loop as well as the table, so no key of the section is attempted without a
    // file.
    if (currentFile_.empty()) {
        return;
    }
    const IniLocation at { currentFile_, L"Wav Export" };
    const WavExportSettings& s = modules().wavExport;
    for (size_t n = 0; n < s.gains.size(); ++n) {
        iniSetDouble(at, wavGainKey(n), s.gains[n]);
    }
    writeSectionKeys<WavExportSettings>(at.section, wavExportKeys, s, currentFile_);
}

// The settings span two sections: the decibel limits in "ULTRASOUND" and the sensor in "Ultrasound
// Sensor". A missing limit keeps the value held.
void Config::readUltrasound()
{
    const SettingsStep session = step();
    UltrasoundSettings& s = modules().ultrasound;
    readSectionKeys<UltrasoundSettings>(L"ULTRASOUND", ultrasoundKeys, s, s, currentFile_);
    readSensorKeys(L"Ultrasound Sensor", s.sensor, currentFile_);
}

void Config::writeUltrasound()
{
    const SettingsStep session = step();
    // One check serves both sections, so the limits and the sensor are either both attempted or
    // both left out.
    if (currentFile_.empty()) {
        return;
    }
    writeSectionKeys<UltrasoundSettings>(L"ULTRASOUND", ultrasoundKeys, modules().ultrasound, currentFile_);
    writeSensorKeys(L"Ultrasound Sensor", modules().ultrasound.sensor, currentFile_);
}

// Missing keys return to the defaults through the local copy, as in readSpeedCheck. The list in
// loadSections does not name this read, nor does saveSections name the matching write.
void Config::readBumpTest()
{
    const SettingsStep session = step();
    BumpTestSettings s;
    readSectionKeys<BumpTestSettings>(L"BUMP TEST", bumpTestKeys, s, BumpTestSettings(), currentFile_);
    modules().bumpTest = s;
}

void Config::writeBumpTest()
{
    const SettingsStep session = step();
    writeSectionKeys<BumpTestSettings>(L"BUMP TEST", bumpTestKeys, modules().bumpTest, currentFile_);
}
