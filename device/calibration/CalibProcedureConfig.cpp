/*
 * Reads and writes the calibration procedure's settings as key and value lines. One eachField()
 * overload per group lists its key names and fields, and readGroup() and writeGroup() walk that
 * list, calling themselves again for a field that is itself a group, with the key so far as the
 * prefix. The same lists serve two layouts: keys with a long prefix in a larger map, and a
 * calibration file whose sections replace the first part of the key.
 */
#include "device/calibration/CalibProcedureConfig.h"

#include <concepts>
#include <map>
#include <type_traits>

#include "core/config/CalibrationTexts.h"
#include "core/config/UsbSerialDevice.h"
#include "core/textfile/TextFileLines.h"
#include "platform/FsPath.h"

namespace {

using k6200::calibrationTexts::keyValueSeparator;
using Config = CalibProcedureConfig;

constexpr std::wstring_view separator = keyValueSeparator;

// The key of a field: prefix "." name, or the bare name without a prefix.
std::wstring settingKey(const std::wstring& prefix, std::wstring_view name)
{
    // "meas" and "board", then "fsc", build up to "meas.board.fsc". With no prefix the first step
    // gives "board", not ".board", and the key becomes "board.fsc".
    if (prefix.empty()) {
        return std::wstring(name);
    }
    std::wstring key = prefix;
    key += L'.';
    key += name;
    return key;
}

// Each group's fields and their key names, once, in the order of the lines; reading and writing
// walk the same lists, const or not.
template <class T, class Group>
concept GroupOf = std::same_as<std::remove_const_t<T>, Group>;

// The names are the keys in stored files, so renaming one makes values saved under the old name
// unreachable. A field added to a list is both read and written without further code.
template <GroupOf<Config::Sensor> G, class F> void eachField(G& sensor, F&& field)
{
    field(L"file", sensor.file);
    field(L"sensitivity", sensor.sensitivity);
    field(L"unit", sensor.unit);
}

template <GroupOf<Config::Board> G, class F> void eachField(G& board, F&& field)
{
    field(L"fsc", board.fsc);
    field(L"channel", board.channel);
    field(L"icp", board.icp);
    field(L"turnOffHipass", board.turnOffHipass);
}

template <GroupOf<Config::Filters> G, class F> void eachField(G& filters, F&& field)
{
    field(L"useDcCanceler", filters.useDcCanceler);
    field(L"useFir", filters.useFir);
    field(L"hp", filters.hp);
    field(L"lp", filters.lp);
    field(L"useEnvelope", filters.useEnvelope);
}

template <GroupOf<Config::Proc> G, class F> void eachField(G& proc, F&& field)
{
    field(L"settlingLen", proc.settlingLen);
    field(L"measLen", proc.measLen);
    field(L"measCnt", proc.measCnt);
    field(L"useSettlingHann", proc.useSettlingHann);
    field(L"viewPeriods", proc.viewPeriods);
}

// The measurement's groups ("meas", the "[device]" section); view and output stand apart.
template <GroupOf<Config> G, class F> void eachField(G& config, F&& field)
{
    // These fields are groups themselves, so each name becomes a part of the key: "sensor.file",
    // "proc.measLen".
    field(L"sensor", config.sensor);
    field(L"board", config.board);
    field(L"filters", config.filters);
    field(L"proc", config.proc);
}

template <GroupOf<Config::View> G, class F> void eachField(G& view, F&& field)
{
    field(L"view", view.view);
    field(L"exportCsv", view.exportCsv);
    field(L"csvPath", view.csvPath);
}

template <GroupOf<Config::Output> G, class F> void eachField(G& output, F&& field)
{
    field(L"value", output.value);
    field(L"unit", output.unit);
    field(L"tolerance", output.tolerance);
    field(L"maxDvt", output.maxDvt);
}

template <GroupOf<CommSettings> G, class F> void eachField(G& comm, F&& field)
{
    field(L"descriptor", comm.descriptor);
    field(L"baud", comm.baud);
}

// Declared ahead because the field functions and the group functions call each other.
template <class Group> void readGroup(const KeyValueMap& map, const std::wstring& prefix, Group& group);
template <class Group> void writeGroup(std::vector<std::wstring>& lines, const std::wstring& prefix, const Group& group);

// One overload for each plain type; overload resolution prefers them to the template below, which
// is left with the groups. A field of another number type, such as float, does not compile until
// it gets an overload here.
void readField(const KeyValueMap& map, const std::wstring& key, std::wstring& field) { map.readText(key, field); }
void readField(const KeyValueMap& map, const std::wstring& key, std::string& field) { map.readNarrowText(key, field); }
void readField(const KeyValueMap& map, const std::wstring& key, int32_t& field) { map.readInt(key, field); }
void readField(const KeyValueMap& map, const std::wstring& key, uint32_t& field) { map.readUnsigned(key, field); }
void readField(const KeyValueMap& map, const std::wstring& key, uint8_t& field) { map.readByte(key, field); }
void readField(const KeyValueMap& map, const std::wstring& key, bool& field) { map.readBool(key, field); }
void readField(const KeyValueMap& map, const std::wstring& key, double& field) { map.readDouble(key, field); }
template <class Group> void readField(const KeyValueMap& map, const std::wstring& key, Group& group)
{
    readGroup(map, key, group);
}

void writeField(std::vector<std::wstring>& lines, const std::wstring& key, const std::wstring& field)
{
    writeSetting(lines, key, separator, std::wstring_view(field));
}
void writeField(std::vector<std::wstring>& lines, const std::wstring& key, const std::string& field)
{
    writeNarrowSetting(lines, key, separator, field);
}
template <class T> void writeField(std::vector<std::wstring>& lines, const std::wstring& key, const T& field)
{
    // Numbers and bool are written as values and other types as groups; the branch not taken is
    // not instantiated, so eachField() is never asked for a number. Both string types have
    // overloads of their own above.
    if constexpr (std::is_arithmetic_v<T>) {
        writeSetting(lines, key, separator, field);
    } else {
        writeGroup(lines, key, field);
    }
}

template <class Group> void readGroup(const KeyValueMap& map, const std::wstring& prefix, Group& group)
{
    // Fields are looked up by key, so the order of the lines in the source does not matter.
    eachField(group, [&](std::wstring_view name, auto& field) { readField(map, settingKey(prefix, name), field); });
}

template <class Group> void writeGroup(std::vector<std::wstring>& lines, const std::wstring& prefix, const Group& group)
{
    // The order of the list is the order of the lines.
    eachField(group, [&](std::wstring_view name, const auto& field) { writeField(lines, settingKey(prefix, name), field); });
}

} // namespace

CommSettings CommSettings::pageDefaults()
{
    return { std::string(k6200::usbSerial::description), k6200::usbSerial::baudRate };
}

void readCalibProcedureConfig(const KeyValueMap& map, const std::wstring& prefix, CalibProcedureConfig& config)
{
    // With the prefix "a" the keys read "a.meas.board.fsc", "a.orv.csvPath" and "a.output.value";
    // the view group goes by the name "orv".
    readGroup(map, settingKey(prefix, L"meas"), config);
    readGroup(map, settingKey(prefix, L"orv"), config.view);
    readGroup(map, settingKey(prefix, L"output"), config.output);
}

bool writeCalibFile(const std::filesystem::path& file, const CalibProcedureConfig& config, const CommSettings& comm)
{
    namespace texts = k6200::calibrationTexts;
    std::vector<std::wstring> lines;
    lines.emplace_back(texts::connectionSection);
    // The section header takes the place of the prefix, so the keys below it start with the field
    // or group name. Each section written here must be read under the same header in
    // readCalibFile().
    writeGroup(lines, L"", comm);
    lines.emplace_back(texts::deviceSection);
    writeGroup(lines, L"", config);
    lines.emplace_back(texts::outputSection);
    writeGroup(lines, L"", config.output);
    lines.emplace_back(texts::orvSection);
    writeGroup(lines, L"", config.view);
    return writeTextFile(file, lines);
}

bool readCalibFile(const std::filesystem::path& file, CalibProcedureConfig& config, CommSettings& comm)
{
    namespace texts = k6200::calibrationTexts;
    std::vector<std::wstring> lines;
    // Some sections of a few keys.
    constexpr size_t maxFileBytes = 1024 * 1024;
    // Returns before the config or the connection settings are touched.
    if (!readTextFile(file, lines, maxFileBytes)) {
        return false;
    }
    // Lines by section; lines before the first header have no section and are not read.
    std::map<std::wstring, std::vector<std::wstring>> sections;
    std::wstring current;
    for (const std::wstring& line : lines) {
        // The brackets stay part of the section name, as in the header texts looked up below. "[]"
        // is too short for a header and counts as an ordinary line. A header that comes twice
        // continues its section.
        if (line.size() > 2 && line.front() == L'[' && line.back() == L']') {
            current = line;
        } else {
            sections[current].push_back(line);
        }
    }
    const auto section = [&](std::wstring_view name) {
        // Indexing creates an empty entry for a section the file does not have, so a missing
        // section is read as one without keys.
        return KeyValueMap::fromLines(sections[std::wstring(name)], separator);
    };
    readGroup(section(texts::connectionSection), L"", comm);
    readGroup(section(texts::deviceSection), L"", config);
    readGroup(section(texts::outputSection), L"", config.output);
    readGroup(section(texts::orvSection), L"", config.view);
    // Tells that the file was read, not that it held the sections or keys.
    return true;
}

std::filesystem::path calibReportFile(const std::filesystem::path& dataFolder, const std::wstring& csvPath)
{
    const std::filesystem::path path = platform::fsPath(csvPath);
    // "run.csv" becomes a file in the data folder; an absolute path is used as it is.
    return path.is_absolute() ? path : dataFolder / path;
}
