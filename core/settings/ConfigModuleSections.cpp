// The sections of the log, displays, devices and modules.

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/settings/BearingKeys.h"
#include "core/settings/Config.h"
#include "core/settings/IniStream.h"
#include "core/settings/IniValue.h"
#include "core/settings/ModuleSettings.h"
#include "core/settings/SensorKeys.h"
#include "platform/Profile.h"

namespace {

ModuleSettings& modules()
{
    return ModuleSettings::live();
}

std::wstring recentBearingSection(int32_t number)
{
    return fmt::format(L"{} {}", L"BEARING RECENTLY USED", number);
}

const wchar_t* const phaseShiftSection = L"PHASE SHIFT FREQUENCIES";

} // namespace

void Config::readLog()
{
    LogSettings& s = modules().log;
    Log::setGlobalLevel(readIniInt(L"LOG", L"loglevel", Log::globalLevel(), currentFile_));
    s.logDataHeads = readIniBool(L"LOG", L"log data heads", s.logDataHeads, currentFile_);
    s.logData = readIniBool(L"LOG", L"log data", s.logData, currentFile_);
    s.logOpcSaves = readIniBool(L"LOG", L"log opc saves", s.logOpcSaves, currentFile_);
}

void Config::writeLog()
{
    if (currentFile_.empty()) {
        return;
    }
    const LogSettings& s = modules().log;
    writeIniInt(L"LOG", L"loglevel", Log::globalLevel(), currentFile_);
    writeIniBool(L"LOG", L"log data heads", s.logDataHeads, currentFile_);
    writeIniBool(L"LOG", L"log data", s.logData, currentFile_);
    writeIniBool(L"LOG", L"log opc saves", s.logOpcSaves, currentFile_);
}

void Config::readSpecSettings()
{
    SpecSettings& s = modules().spec;
    const wchar_t* section = L"SPEC SETTINGS";
    s.detect = readIniIndex(section, L"detect", s.detect, currentFile_, 3);
    s.metricX = readIniIndex(section, L"metric x", s.metricX, currentFile_, 3);
    s.metricY = readIniIndex(section, L"metric y", s.metricY, currentFile_, 3);
    s.usePeakList = readIniBool(section, L"use peak list", s.usePeakList, currentFile_);
    s.graphLines = readIniIndex(section, L"graph lines", s.graphLines, currentFile_, 2);
}

void Config::writeSpecSettings()
{
    if (currentFile_.empty()) {
        return;
    }
    const SpecSettings& s = modules().spec;
    const wchar_t* section = L"SPEC SETTINGS";
    writeIniInt(section, L"detect", s.detect, currentFile_);
    writeIniInt(section, L"metric x", s.metricX, currentFile_);
    writeIniInt(section, L"metric y", s.metricY, currentFile_);
    writeIniBool(section, L"use peak list", s.usePeakList, currentFile_);
    writeIniInt(section, L"graph lines", s.graphLines, currentFile_);
}

void Config::readRunupGlobals()
{
    RunupGlobals& s = modules().runup;
    const wchar_t* section = L"RUNUP GLOBALS";
    s.maxMemorySize = readIniInt(section, L"max memory size", s.maxMemorySize, currentFile_);
    s.timeUnit = readIniIndex(section, L"time unit", s.timeUnit, currentFile_, 3);
    s.length = readIniInt(section, L"length", s.length, currentFile_);
    s.trendAxe = readIniIndex(section, L"trend axe", s.trendAxe, currentFile_, 2);
    s.onlineTrendMinutes = readIniInt(section, L"online trend minutes", s.onlineTrendMinutes, currentFile_);
}

void Config::writeRunupGlobals()
{
    if (currentFile_.empty()) {
        return;
    }
    const RunupGlobals& s = modules().runup;
    const wchar_t* section = L"RUNUP GLOBALS";
    writeIniInt(section, L"max memory size", s.maxMemorySize, currentFile_);
    writeIniInt(section, L"time unit", s.timeUnit, currentFile_);
    writeIniInt(section, L"length", s.length, currentFile_);
    writeIniInt(section, L"trend axe", s.trendAxe, currentFile_);
    writeIniInt(section, L"online trend minutes", s.onlineTrendMinutes, currentFile_);
}

void Config::readRecentBearings()
{
    if (!onMainFile()) {
        return;
    }
    RecentList<k6200::BearingRecord>& list = k6200::InstrumentState::instance().recentBearings;
    list.clear();
    for (int32_t n = 1; n <= list.capacity(); ++n) {
        const std::wstring section = recentBearingSection(n);
        const std::wstring name = readIniText(section, L"type", {}, currentFile_);
        if (name.empty()) {
            continue;
        }
        k6200::BearingRecord bearing = k6200::BearingRecord::emptyRecord();
        bearing.setName(name.c_str());
        bearing.number = static_cast<uint32_t>(readIniInt(section, L"ident", 0, currentFile_));
        readBearingKeys(section, bearing, currentFile_);
        list.addBearing(&bearing);
    }
}

void Config::writeRecentBearings()
{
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
    for (int32_t n = list.count() + 1; n <= list.capacity(); ++n) {
        platform::removeProfileSection(currentFile_, recentBearingSection(n));
    }
}

void Config::readPhaseShiftFrequencies()
{
    if (!onMainFile()) {
        return;
    }
    RecentList<double>& list = k6200::InstrumentState::instance().recentPhaseShiftFrequencies;
    list.clear();
    for (int32_t n = 1; n <= list.capacity(); ++n) {
        const double value = readIniDouble(phaseShiftSection, fmt::format(L"{}", n), 0.0, currentFile_);
        if (value != 0.0) {
            list.addValue(value);
        }
    }
}

void Config::writePhaseShiftFrequencies()
{
    if (!onMainFile()) {
        return;
    }
    const RecentList<double>& list = k6200::InstrumentState::instance().recentPhaseShiftFrequencies;
    platform::removeProfileSection(currentFile_, phaseShiftSection);
    for (int32_t i = 0; i < list.count(); ++i) {
        writeIniDouble(phaseShiftSection, fmt::format(L"{}", i + 1), *list.at(i), currentFile_);
    }
}

void Config::readMorav()
{
    modules().moravChannel
        = static_cast<uint8_t>(readIniInt(L"MORAV", L"channel", modules().moravChannel, currentFile_));
}

void Config::writeMoravChannel()
{
    if (!currentFile_.empty()) {
        writeIniInt(L"MORAV", L"channel", modules().moravChannel, currentFile_);
    }
}

void Config::readLubri()
{
    modules().lubriChannel = static_cast<uint8_t>(readIniInt(L"LUBRI", L"channel", 0, currentFile_));
}

void Config::writeLubriChannel()
{
    if (!currentFile_.empty()) {
        writeIniInt(L"LUBRI", L"channel", modules().lubriChannel, currentFile_);
    }
}

void Config::readOnlineBoard()
{
    OnlineBoardSettings& s = modules().onlineBoard;
    s.port = readIniInt(L"ONLINE BOARD", L"port", s.port, currentFile_);
    s.wdt = readIniInt(L"ONLINE BOARD", L"wdt", s.wdt, currentFile_);
    s.keepVals = readIniBool(L"ONLINE BOARD", L"keep vals", s.keepVals, currentFile_);
}

void Config::writeOnlineBoard()
{
    if (currentFile_.empty()) {
        return;
    }
    const OnlineBoardSettings& s = modules().onlineBoard;
    writeIniInt(L"ONLINE BOARD", L"port", s.port, currentFile_);
    writeIniInt(L"ONLINE BOARD", L"wdt", s.wdt, currentFile_);
    writeIniBool(L"ONLINE BOARD", L"keep vals", s.keepVals, currentFile_);
}

void Config::readMultiplexer()
{
    MultiplexerSettings& s = modules().multiplexer;
    s.port = readIniInt(L"MULTIPLEXER", L"port", s.port, currentFile_);
    s.checkIcp = readIniBool(L"MULTIPLEXER", L"check icp", s.checkIcp, currentFile_);
}

void Config::writeMultiplexer()
{
    if (currentFile_.empty()) {
        return;
    }
    writeIniInt(L"MULTIPLEXER", L"port", modules().multiplexer.port, currentFile_);
    writeIniBool(L"MULTIPLEXER", L"check icp", modules().multiplexer.checkIcp, currentFile_);
}

void Config::readSpeedCheck()
{
    const IniLocation at { currentFile_, L"SPEED CHECK" };
    SpeedCheckSettings s;
    s.use = iniGetFlag(at, L"use", s.use);
    s.channel = iniGetByte(at, L"channel", s.channel);
    s.expectedSpeedHz = iniGetDouble(at, L"expected speed hz", s.expectedSpeedHz);
    s.tolerancePercent = iniGetInt(at, L"tolerance percent", s.tolerancePercent);
    s.resolutionHz = iniGetDouble(at, L"resolution hz", s.resolutionHz);
    modules().speedCheck = s;
}

void Config::writeSpeedCheck()
{
    if (currentFile_.empty()) {
        return;
    }
    const IniLocation at { currentFile_, L"SPEED CHECK" };
    const SpeedCheckSettings& s = modules().speedCheck;
    iniSetFlag(at, L"use", s.use);
    iniSetByte(at, L"channel", s.channel);
    iniSetDouble(at, L"expected speed hz", s.expectedSpeedHz);
    iniSetInt(at, L"tolerance percent", s.tolerancePercent);
    iniSetDouble(at, L"resolution hz", s.resolutionHz);
}

void Config::readWavExport()
{
    const IniLocation at { currentFile_, L"Wav Export" };
    WavExportSettings& s = modules().wavExport;
    s = WavExportSettings();
    for (size_t n = 0; n < s.gains.size(); ++n) {
        s.gains[n] = iniGetDouble(at, fmt::format(L"ac{}", n + 1), s.gains[n]);
    }
    s.rangeType = iniGetInt(at, L"range.type", s.rangeType);
    s.rangeValue = iniGetDouble(at, L"range.value", s.rangeValue);
    s.mixer = iniGetFlag(at, L"mixer", s.mixer);
}

void Config::writeWavExport()
{
    if (currentFile_.empty()) {
        return;
    }
    const IniLocation at { currentFile_, L"Wav Export" };
    const WavExportSettings& s = modules().wavExport;
    for (size_t n = 0; n < s.gains.size(); ++n) {
        iniSetDouble(at, fmt::format(L"ac{}", n + 1), s.gains[n]);
    }
    iniSetInt(at, L"range.type", s.rangeType);
    iniSetDouble(at, L"range.value", s.rangeValue);
    iniSetFlag(at, L"mixer", s.mixer);
}

void Config::readUltrasound()
{
    const IniLocation at { currentFile_, L"ULTRASOUND" };
    UltrasoundSettings& s = modules().ultrasound;
    s.dbMin = iniGetInt(at, L"db min", s.dbMin);
    s.dbMax = iniGetInt(at, L"db max", s.dbMax);
    readSensorKeys(L"Ultrasound Sensor", s.sensor, currentFile_);
}

void Config::writeUltrasound()
{
    if (currentFile_.empty()) {
        return;
    }
    const IniLocation at { currentFile_, L"ULTRASOUND" };
    const UltrasoundSettings& s = modules().ultrasound;
    iniSetInt(at, L"db min", s.dbMin);
    iniSetInt(at, L"db max", s.dbMax);
    writeSensorKeys(L"Ultrasound Sensor", s.sensor, currentFile_);
}

void Config::readBumpTest()
{
    const wchar_t* section = L"BUMP TEST";
    BumpTestSettings s;
    s.channel = static_cast<uint8_t>(readIniInt(section, L"channel", s.channel, currentFile_));
    s.hits = static_cast<uint8_t>(readIniInt(section, L"hits", s.hits, currentFile_));
    s.pretrigPercent = readIniInt(section, L"pretrig[%]", s.pretrigPercent, currentFile_);
    s.trigLevelPercent = readIniInt(section, L"trig level[%]", s.trigLevelPercent, currentFile_);
    modules().bumpTest = s;
}

void Config::writeBumpTest()
{
    if (currentFile_.empty()) {
        return;
    }
    const wchar_t* section = L"BUMP TEST";
    const BumpTestSettings& s = modules().bumpTest;
    writeIniInt(section, L"channel", s.channel, currentFile_);
    writeIniInt(section, L"hits", s.hits, currentFile_);
    writeIniInt(section, L"pretrig[%]", s.pretrigPercent, currentFile_);
    writeIniInt(section, L"trig level[%]", s.trigLevelPercent, currentFile_);
}
