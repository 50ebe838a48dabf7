/*
 * Reads the queue, server and regulator settings from profile files and looks up the regulator
 * settings for a measurement id. Every key goes through KeyReader, which overwrites a field only
 * when it finds a usable value, so whatever the field held before acts as its default. load() must
 * therefore run before loadIds(), which starts each section from a copy of the current defaults. A
 * later load() changes the defaults but not the sections already built.
 */
#include "online/config/OnlineQueueCfg.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/config/OnlineConfigKeys.h"
#include "core/files/ReadableFile.h"
#include "core/log/Log.h"
#include "core/settings/IniValue.h"
#include "core/settings/NumberText.h"
#include "core/textfile/StringUtils.h"
#include "core/textfile/TextFileLines.h"
#include "platform/FsPath.h"
#include "platform/Profile.h"

namespace k6200 {

namespace keys = onlineConfig;

namespace {

// A decimal integer after leading blanks; nothing when there is none or it does not fit.
template <typename Integer> std::optional<Integer> parseInteger(std::wstring_view text)
{
    size_t start = text.find_first_not_of(L" \t");
    if (start == std::wstring_view::npos) {
        return std::nullopt;
    }
    std::string narrow;
    for (wchar_t c : text.substr(start)) {
        // Digits are ASCII, so the number cannot go on past such a character, and the cast to char
        // below stays exact.
        if (c > 0x7F) {
            break;
        }
        narrow += static_cast<char>(c);
    }
    Integer value {};
    // Parsing stops at the first character that does not fit, so "12abc" gives 12. A leading '+'
    // is not accepted, nor is a minus sign for an unsigned type. A value out of range is an error:
    // 4294967296 fits int64_t but is refused for int32_t.
    auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (error != std::errc() || end == narrow.data()) {
        return std::nullopt;
    }
    return value;
}

// Reads each key through its text; a missing, empty or unparsable value leaves the field as it is.
class KeyReader {
public:
    // Keeps a view and a reference, not copies, so the section name and the path must outlive the
    // reader.
    KeyReader(std::wstring_view section, const std::filesystem::path& file)
        : section_(section)
        , file_(file)
    {
    }

    template <typename Integer> void integer(std::wstring_view key, Integer& field)
    {
        if (auto value = parseInteger<Integer>(text(key))) {
            field = *value;
        }
    }
    void number(std::wstring_view key, double& field)
    {
        if (auto value = parseLeadingDouble(text(key))) {
            field = *value;
        }
    }
    // The current value is passed as the fallback, which keeps the rule of the other readers.
    void boolean(std::wstring_view key, bool& field) { field = readIniBool(section_, key, field, file_); }
    void string(std::wstring_view key, std::wstring& field)
    {
        std::wstring value = text(key);
        if (!value.empty()) {
            field = value;
        }
    }

private:
    // A missing key and an empty one both come back as "", so callers cannot tell them apart and
    // treat them alike.
    std::wstring text(std::wstring_view key) { return readIniString(section_, key, L"", file_); }

    std::wstring_view section_;
    const std::filesystem::path& file_;
};

// Serves both the defaults and the sections. The settings passed in must already hold their
// fallback values, since a key that is not found leaves its field alone.
void readRegulator(KeyReader& reader, RegulatorSettings& settings)
{
    reader.boolean(keys::allReadings, settings.allReadings);
    reader.integer(keys::shortDynamicMaxSamples, settings.shortDynamicMaxSamples);
    reader.integer(keys::staticsIntervalSave, settings.staticsIntervalSave);
    reader.integer(keys::shortDynamicsIntervalSave, settings.shortDynamicsIntervalSave);
    reader.integer(keys::longDynamicsIntervalSave, settings.longDynamicsIntervalSave);
    reader.boolean(keys::adaptive, settings.adaptive);
    reader.integer(keys::intervalCheckChanges, settings.intervalCheckChanges);
    reader.integer(keys::intervalCheckRunups, settings.intervalCheckRunups);
    reader.string(keys::minimum, settings.minimumLevel);
    reader.string(keys::relative, settings.relativeSteps);
    reader.string(keys::absolute, settings.absoluteChange);
    reader.integer(keys::nMaxAbs, settings.nMaxAbs);
    reader.number(keys::nMaxRel, settings.nMaxRel);
    reader.number(keys::nMinRel, settings.nMinRel);
    reader.number(keys::signsRel, settings.signsRel);
    reader.integer(keys::runupsMax, settings.runupsMax);
    reader.integer(keys::runupsMin, settings.runupsMin);
    reader.integer(keys::log, settings.log);
    reader.integer(keys::summaryInterval, settings.summaryInterval);
}

} // namespace

OnlineQueueCfg& OnlineQueueCfg::instance()
{
    static OnlineQueueCfg config;
    return config;
}

void OnlineQueueCfg::load(const std::filesystem::path& file)
{
    // The assignment below resets every member, so the sections are moved out first and put back
    // after it.
    std::vector<Section> kept = std::move(sections);
    *this = OnlineQueueCfg();
    sections = std::move(kept);

    // A refused file reads as a missing one, which keeps every default: the log says why.
    checkReadableFile(L"online configuration", file, platform::maxProfileBytes);
    // The keys are read from one copy of the file, not the whole file again for each key.
    platform::ProfileSession session(file);
    KeyReader queue(keys::queueSection, file);
    queue.integer(keys::useQueue, useQueue);
    queue.integer(keys::optimalPacket, optimalPacket);
    queue.integer(keys::memoryPackets, memoryPackets);
    queue.integer(keys::filePackets, filePackets);
    KeyReader server(keys::serverSection, file);
    server.string(keys::bindAddress, bindAddress);
    server.string(keys::allowedPeers, allowedPeers);
    KeyReader regulator(keys::regulatorSection, file);
    readRegulator(regulator, defaults);
}

void OnlineQueueCfg::loadIds(const std::filesystem::path& file)
{
    // Cleared before the file is tried, so after a failed read no old section is left and
    // findSettings() answers with the defaults.
    sections.clear();
    const std::wstring name = platform::widePath(file);
    std::vector<std::wstring> lines;
    // A line per regulated measurement.
    constexpr size_t maxFileBytes = 4 * 1024 * 1024;
    // A file that was read but has no lines takes this path too and gets the same log line.
    if (!readTextFile(file, lines, maxFileBytes) || lines.empty()) {
        Log::instance().print(0, L"OnlineQueueCfg::loadIds: file %s not opened", name);
        return;
    }
    Log::instance().print(0, L"OnlineQueueCfg::loadIds: file %s opened", name);
    platform::ProfileSession session(file);
    for (const std::wstring& line : lines) {
        size_t open = line.find(L'[');
        size_t close = open == std::wstring::npos ? open : line.find(L']', open + 1);
        // Skips lines without a closed pair of brackets and those with nothing between them. "
        // [7,9]  " passes and gives "7,9".
        if (close == std::wstring::npos || close == open + 1) {
            continue;
        }
        const std::wstring sectionName = line.substr(open + 1, close - open - 1);
        Section section;
        std::vector<std::wstring> pieces;
        splitText(sectionName, L",", pieces);
        for (const std::wstring& piece : pieces) {
            // Lenient, as the C library's atoi: a piece that is no number counts as 0.
            int32_t id = parseLeadingInt(piece).value_or(0);
            section.ids.push_back(id);
            Log::instance().print(0, L"OnlineQueueCfg::loadIds: id %d found in section %s", id, sectionName);
        }
        // The defaults are copied before the keys are read, so a section needs to list only what
        // differs.
        section.settings = defaults;
        // The whole text, such as "7,9", is the section's name in the file, so it is looked up
        // unsplit.
        KeyReader reader(sectionName, file);
        readRegulator(reader, section.settings);
        sections.push_back(std::move(section));
    }
}

// Sections are searched in file order: with [7,9] before [9], id 9 gets the settings of [7,9]. The
// result refers into this object, and loadIds() destroys the sections, so a caller that needs the
// settings beyond that must copy them.
const RegulatorSettings& OnlineQueueCfg::findSettings(int32_t id) const
{
    for (const Section& section : sections) {
        if (std::find(section.ids.begin(), section.ids.end(), id) != section.ids.end()) {
            return section.settings;
        }
    }
    return defaults;
}

} // namespace k6200
