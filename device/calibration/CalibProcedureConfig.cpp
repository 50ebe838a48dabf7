#include "device/calibration/CalibProcedureConfig.h"

#include <map>

#include "core/config/CalibrationTexts.h"
#include "core/config/UsbSerialDevice.h"
#include "core/textfile/TextFileLines.h"

namespace {

using k6200::calibrationTexts::keyValueSeparator;

constexpr std::wstring_view separator = keyValueSeparator;

} // namespace

CommSettings CommSettings::pageDefaults()
{
    return { std::string(k6200::usbSerial::description), k6200::usbSerial::baudRate };
}

std::wstring settingKey(const std::wstring& prefix, std::wstring_view name)
{
    if (prefix.empty()) {
        return std::wstring(name);
    }
    std::wstring key = prefix;
    key += L'.';
    key += name;
    return key;
}

void readSensorSettings(const KeyValueMap& map, const std::wstring& prefix, CalibProcedureConfig::Sensor& sensor)
{
    map.readText(settingKey(prefix, L"file"), sensor.file);
    map.readDouble(settingKey(prefix, L"sensitivity"), sensor.sensitivity);
    map.readText(settingKey(prefix, L"unit"), sensor.unit);
}

void readBoardSettings(const KeyValueMap& map, const std::wstring& prefix, CalibProcedureConfig::Board& board)
{
    map.readInt(settingKey(prefix, L"fsc"), board.fsc);
    map.readByte(settingKey(prefix, L"channel"), board.channel);
    map.readBool(settingKey(prefix, L"icp"), board.icp);
    map.readBool(settingKey(prefix, L"turnOffHipass"), board.turnOffHipass);
}

void readFilterSettings(const KeyValueMap& map, const std::wstring& prefix, CalibProcedureConfig::Filters& filters)
{
    map.readBool(settingKey(prefix, L"useDcCanceler"), filters.useDcCanceler);
    map.readBool(settingKey(prefix, L"useFir"), filters.useFir);
    map.readDouble(settingKey(prefix, L"hp"), filters.hp);
    map.readDouble(settingKey(prefix, L"lp"), filters.lp);
    map.readBool(settingKey(prefix, L"useEnvelope"), filters.useEnvelope);
}

void readProcSettings(const KeyValueMap& map, const std::wstring& prefix, CalibProcedureConfig::Proc& proc)
{
    map.readInt(settingKey(prefix, L"settlingLen"), proc.settlingLen);
    map.readUnsigned(settingKey(prefix, L"measLen"), proc.measLen);
    map.readUnsigned(settingKey(prefix, L"measCnt"), proc.measCnt);
    map.readInt(settingKey(prefix, L"useSettlingHann"), proc.useSettlingHann);
    map.readUnsigned(settingKey(prefix, L"viewPeriods"), proc.viewPeriods);
}

void readMeasSettings(const KeyValueMap& map, const std::wstring& prefix, CalibProcedureConfig& config)
{
    readSensorSettings(map, settingKey(prefix, L"sensor"), config.sensor);
    readBoardSettings(map, settingKey(prefix, L"board"), config.board);
    readFilterSettings(map, settingKey(prefix, L"filters"), config.filters);
    readProcSettings(map, settingKey(prefix, L"proc"), config.proc);
}

void readViewSettings(const KeyValueMap& map, const std::wstring& prefix, CalibProcedureConfig::View& view)
{
    map.readInt(settingKey(prefix, L"view"), view.view);
    map.readBool(settingKey(prefix, L"exportCsv"), view.exportCsv);
    map.readText(settingKey(prefix, L"csvPath"), view.csvPath);
}

void readOutputSettings(const KeyValueMap& map, const std::wstring& prefix, CalibProcedureConfig::Output& output)
{
    map.readDouble(settingKey(prefix, L"value"), output.value);
    map.readText(settingKey(prefix, L"unit"), output.unit);
    map.readDouble(settingKey(prefix, L"tolerance"), output.tolerance);
    map.readDouble(settingKey(prefix, L"maxDvt"), output.maxDvt);
}

void readCommSettings(const KeyValueMap& map, const std::wstring& prefix, CommSettings& comm)
{
    map.readNarrowText(settingKey(prefix, L"descriptor"), comm.descriptor);
    map.readUnsigned(settingKey(prefix, L"baud"), comm.baud);
}

void readCalibProcedureConfig(const KeyValueMap& map, const std::wstring& prefix, CalibProcedureConfig& config)
{
    readMeasSettings(map, settingKey(prefix, L"meas"), config);
    readViewSettings(map, settingKey(prefix, L"orv"), config.view);
    readOutputSettings(map, settingKey(prefix, L"output"), config.output);
}

void writeSensorSettings(std::vector<std::wstring>& lines, const std::wstring& prefix, const CalibProcedureConfig::Sensor& sensor)
{
    writeSetting(lines, settingKey(prefix, L"file"), separator, std::wstring_view(sensor.file));
    writeSetting(lines, settingKey(prefix, L"sensitivity"), separator, sensor.sensitivity);
    writeSetting(lines, settingKey(prefix, L"unit"), separator, std::wstring_view(sensor.unit));
}

void writeBoardSettings(std::vector<std::wstring>& lines, const std::wstring& prefix, const CalibProcedureConfig::Board& board)
{
    writeSetting(lines, settingKey(prefix, L"fsc"), separator, board.fsc);
    writeSetting(lines, settingKey(prefix, L"channel"), separator, board.channel);
    writeSetting(lines, settingKey(prefix, L"icp"), separator, board.icp);
    writeSetting(lines, settingKey(prefix, L"turnOffHipass"), separator, board.turnOffHipass);
}

void writeFilterSettings(std::vector<std::wstring>& lines, const std::wstring& prefix, const CalibProcedureConfig::Filters& filters)
{
    writeSetting(lines, settingKey(prefix, L"useDcCanceler"), separator, filters.useDcCanceler);
    writeSetting(lines, settingKey(prefix, L"useFir"), separator, filters.useFir);
    writeSetting(lines, settingKey(prefix, L"hp"), separator, filters.hp);
    writeSetting(lines, settingKey(prefix, L"lp"), separator, filters.lp);
    writeSetting(lines, settingKey(prefix, L"useEnvelope"), separator, filters.useEnvelope);
}

void writeProcSettings(std::vector<std::wstring>& lines, const std::wstring& prefix, const CalibProcedureConfig::Proc& proc)
{
    writeSetting(lines, settingKey(prefix, L"settlingLen"), separator, proc.settlingLen);
    writeSetting(lines, settingKey(prefix, L"measLen"), separator, proc.measLen);
    writeSetting(lines, settingKey(prefix, L"measCnt"), separator, proc.measCnt);
    writeSetting(lines, settingKey(prefix, L"useSettlingHann"), separator, proc.useSettlingHann);
    writeSetting(lines, settingKey(prefix, L"viewPeriods"), separator, proc.viewPeriods);
}

void writeMeasSettings(std::vector<std::wstring>& lines, const std::wstring& prefix, const CalibProcedureConfig& config)
{
    writeSensorSettings(lines, settingKey(prefix, L"sensor"), config.sensor);
    writeBoardSettings(lines, settingKey(prefix, L"board"), config.board);
    writeFilterSettings(lines, settingKey(prefix, L"filters"), config.filters);
    writeProcSettings(lines, settingKey(prefix, L"proc"), config.proc);
}

void writeViewSettings(std::vector<std::wstring>& lines, const std::wstring& prefix, const CalibProcedureConfig::View& view)
{
    writeSetting(lines, settingKey(prefix, L"view"), separator, view.view);
    writeSetting(lines, settingKey(prefix, L"exportCsv"), separator, view.exportCsv);
    writeSetting(lines, settingKey(prefix, L"csvPath"), separator, std::wstring_view(view.csvPath));
}

void writeOutputSettings(std::vector<std::wstring>& lines, const std::wstring& prefix, const CalibProcedureConfig::Output& output)
{
    writeSetting(lines, settingKey(prefix, L"value"), separator, output.value);
    writeSetting(lines, settingKey(prefix, L"unit"), separator, std::wstring_view(output.unit));
    writeSetting(lines, settingKey(prefix, L"tolerance"), separator, output.tolerance);
    writeSetting(lines, settingKey(prefix, L"maxDvt"), separator, output.maxDvt);
}

void writeCommSettings(std::vector<std::wstring>& lines, const std::wstring& prefix, const CommSettings& comm)
{
    writeNarrowSetting(lines, settingKey(prefix, L"descriptor"), separator, comm.descriptor);
    writeSetting(lines, settingKey(prefix, L"baud"), separator, comm.baud);
}

bool writeCalibFile(const std::filesystem::path& file, const CalibProcedureConfig& config, const CommSettings& comm)
{
    namespace texts = k6200::calibrationTexts;
    std::vector<std::wstring> lines;
    lines.emplace_back(texts::connectionSection);
    writeCommSettings(lines, L"", comm);
    lines.emplace_back(texts::deviceSection);
    writeMeasSettings(lines, L"", config);
    lines.emplace_back(texts::outputSection);
    writeOutputSettings(lines, L"", config.output);
    lines.emplace_back(texts::orvSection);
    writeViewSettings(lines, L"", config.view);
    return writeTextFile(file, lines);
}

bool readCalibFile(const std::filesystem::path& file, CalibProcedureConfig& config, CommSettings& comm)
{
    namespace texts = k6200::calibrationTexts;
    std::vector<std::wstring> lines;
    if (!readTextFile(file, lines)) {
        return false;
    }
    // Lines by section; lines before the first header have no section and are not read.
    std::map<std::wstring, std::vector<std::wstring>> sections;
    std::wstring current;
    for (const std::wstring& line : lines) {
        if (line.size() > 2 && line.front() == L'[' && line.back() == L']') {
            current = line;
        } else {
            sections[current].push_back(line);
        }
    }
    const auto section = [&](std::wstring_view name) {
        return KeyValueMap::fromLines(sections[std::wstring(name)], separator);
    };
    readCommSettings(section(texts::connectionSection), L"", comm);
    readMeasSettings(section(texts::deviceSection), L"", config);
    readOutputSettings(section(texts::outputSection), L"", config.output);
    readViewSettings(section(texts::orvSection), L"", config.view);
    return true;
}
