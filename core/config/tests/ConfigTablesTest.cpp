/*
 * Checks the configuration tables together with the functions that use them. Error names and
 * display formats are compared directly with expected texts. The colour and online keys are tried
 * on small UTF-16 files in a temporary folder, written and read through the helpers below, so a
 * wrong key, position or default shows up as a wrong value. A further test looks for clashing keys
 * inside each table.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/BufferErrorNames.h"
#include "core/config/ColourKeys.h"
#include "core/config/DisplayFormats.h"
#include "core/config/OnlineConfigKeys.h"
#include "core/settings/IniStream.h"
#include "core/util/Printf.h"
#include "platform/Profile.h"
#include "platform/WideText.h"
#include "testing/TempDir.h"

using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

void writeUtf16File(const std::filesystem::path& file, std::wstring_view text)
{
    // FF FE is the byte order mark of little-endian UTF-16 and has to come before the text.
    std::string bytes = "\xFF\xFE" + platform::toUtf16le(text);
    writeBytes(file, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

// Skips the two bytes of the byte order mark without checking them; a file too short to hold them
// gives an empty text.
std::wstring utf16FileText(const std::filesystem::path& file)
{
    auto bytes = readBytes(file);
    return bytes.size() < 2 ? std::wstring() : platform::fromUtf16le(std::string(bytes.begin() + 2, bytes.end()));
}

// Red is in the lowest byte: rgb(1, 2, 3) is 0x030201. Parts are not masked, so each must stay
// within 0 to 255.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}

} // namespace

// 11 is the first code past the table, and -1 tests the lower bound, which a check of the upper
// bound alone would let through as an index.
TEST(BufferErrorNamesTest, EveryCodeHasItsNameAndOthersAreUnknown)
{
    const std::pair<int32_t, const char*> cases[] = {
        { 0, "BUFFER_ERROR_OK" },
        { 1, "BUFFER_ERROR_UNKNOWN_DATA_TYPE" },
        { 2, "BUFFER_ERROR_MEAS_SETTINGS" },
        { 3, "BUFFER_ERROR_CHANNELS_SETTINGS" },
        { 4, "BUFFER_ERROR_SENSOR_SETTINGS" },
        { 5, "BUFFER_ERROR_SENSOR_ANGLES" },
        { 6, "BUFFER_ERROR_TRIGGER_SETTINGS" },
        { 7, "BUFFER_ERROR_IMPROPER_FREQ_RANGES" },
        { 8, "BUFFER_ERROR_MORE_CHANNELS_OR_IMPROPER_FREQ_RANGES" },
        { 9, "BUFFER_ERROR_SIGNAL_SETTINGS" },
        { 10, "BUFFER_ERROR_UNKNOWN" },
        { 11, "BUFFER_ERROR_UNKNOWN" },
        { 1000, "BUFFER_ERROR_UNKNOWN" },
        { -1, "BUFFER_ERROR_UNKNOWN" },
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(bufferErrorName(code), name) << code;
    }
}

// Covers three ways to lack a colour: cascade5 is absent, grid has a part above 255 and axes has
// two parts instead of three. The other keys carry their own index as red, so a colour read into
// the wrong position is noticed.
TEST(ColourKeysTest, AMissingOrBadColourKeepsTheColourHeld)
{
    TempDir dir;
    const auto file = dir / "plant.col";
    std::wstring text = L"[Graph]\r\n";
    for (size_t i = 0; i < k6200::colourKeys::graph.size(); ++i) {
        const std::wstring_view key = k6200::colourKeys::graph[i];
        if (key == L"cascade5") {
            continue;
        }
        const std::wstring value = key == L"grid" ? L"300;0;0" : key == L"axes" ? L"1;2" : std::to_wstring(i) + L";2;3";
        text += std::wstring(key) + L"=" + value + L"\r\n";
    }
    writeUtf16File(file, text);

    std::array<uint32_t, k6200::colourKeys::graph.size()> colours;
    // The array must be filled before reading because its contents serve as the defaults. No
    // colour in the file equals 9;9;9, so a kept one can be told from one that was read.
    colours.fill(rgb(9, 9, 9));
    k6200::readColourKeys(file, k6200::colourKeys::graphSection, k6200::colourKeys::graph, colours);
    for (size_t i = 0; i < colours.size(); ++i) {
        const std::wstring_view key = k6200::colourKeys::graph[i];
        const bool kept = key == L"cascade5" || key == L"grid" || key == L"axes";
        EXPECT_EQ(colours[i], kept ? rgb(9, 9, 9) : rgb(static_cast<uint32_t>(i), 2, 3)) << platform::toUtf8(key);
    }
    // Index 25 + 4 = 29 is cascade5, which ties the start of the cascade range to the table.
    EXPECT_EQ(colours[k6200::colourKeys::firstCascade + 4], rgb(9, 9, 9));
}

TEST(ColourKeysTest, ASchemeIsWrittenAsOneKeyPerColourAndReadsBack)
{
    TempDir dir;
    const auto file = dir / "wex.col";
    const std::array<uint32_t, 8> colours = { rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(1, 2, 3),
        rgb(4, 5, 6), rgb(7, 8, 9), rgb(10, 11, 12), rgb(13, 14, 15) };
    ASSERT_TRUE(k6200::writeColourKeys(file, k6200::colourKeys::wexSection, k6200::colourKeys::wex, colours));
    // Comparing the whole text also fixes the section line, the key order and the line ends.
    EXPECT_EQ(utf16FileText(file),
        L"[WEX]\r\nvertices=255;0;0\r\nselected vertices=0;255;0\r\nsuggested vertices=0;0;255\r\n"
        L"edges=1;2;3\r\ndirs=4;5;6\r\nmeasured dirs=7;8;9\r\nselected dirs=10;11;12\r\naxes=13;14;15\r\n");

    // Starts from zeros, and none of the colours written is zero, so a key that was not found
    // would fail the comparison.
    std::array<uint32_t, 8> read {};
    k6200::readColourKeys(file, k6200::colourKeys::wexSection, k6200::colourKeys::wex, read);
    EXPECT_EQ(read, colours);
}

TEST(KeyTablesTest, NoSectionNamesOneKeyTwice)
{
    // Keys are looked up without regard to case, so two keys that differ only in case would collide.
    const std::vector<std::span<const std::wstring_view>> tables = { k6200::colourKeys::graph, k6200::colourKeys::wex,
        k6200::onlineConfig::queueKeys, k6200::onlineConfig::regulatorKeys };
    // Tables are checked one at a time because a key may recur in another section, as "axes" does
    // in both colour tables.
    for (const auto& keys : tables) {
        for (size_t i = 0; i < keys.size(); ++i) {
            // Starting at i + 1 compares each pair once and no key with itself.
            for (size_t j = i + 1; j < keys.size(); ++j) {
                EXPECT_FALSE(platform::profileNamesEqual(keys[i], keys[j])) << platform::toUtf8(keys[i]);
            }
        }
    }
    // These are the last entries of the two ranges, at 0 + 3 = 3 and 25 + 6 = 31, so an inserted
    // key that shifts a range is caught.
    EXPECT_EQ(k6200::colourKeys::graph[k6200::colourKeys::firstSignal + 3], L"signal4");
    EXPECT_EQ(k6200::colourKeys::graph[k6200::colourKeys::firstCascade + 6], L"cascade7");
}

TEST(KeyTablesTest, AnOnlineConfigurationReadsByItsKeys)
{
    TempDir dir;
    const auto file = dir / "online.cfg";
    writeUtf16File(file,
        L"[Queue]\r\nuse queue=2\r\noptimal packet=1000\r\nmemory packets=12\r\nfile packets=300\r\n"
        L"[Regulator]\r\nsummary interval [sec]=60\r\nn max rel=1.5\r\n");
    const IniLocation queue { file, std::wstring(k6200::onlineConfig::queueSection) };
    // Listed in the order of queueKeys. The default of -1 occurs nowhere in the file, so a missed
    // key cannot pass.
    const int32_t expected[] = { 2, 1000, 12, 300 };
    for (size_t i = 0; i < k6200::onlineConfig::queueKeys.size(); ++i) {
        EXPECT_EQ(iniGetInt(queue, k6200::onlineConfig::queueKeys[i], -1), expected[i]);
    }
    const IniLocation regulator { file, std::wstring(k6200::onlineConfig::regulatorSection) };
    // This key contains square brackets itself and must still be read as a key, not as a section
    // line.
    EXPECT_EQ(iniGetInt(regulator, k6200::onlineConfig::summaryInterval, -1), 60);
    EXPECT_EQ(iniGetDouble(regulator, k6200::onlineConfig::nMaxRel, -1), 1.5);
}

TEST(DisplayFormatsTest, FormatsFillAsPrintfDoes)
{
    using namespace k6200::displayFormats;
    // The joined format is "%s %d:%s". Here %s takes wide text, as the L literals show.
    EXPECT_EQ(printfText(labelNumberText(), L"Ch", 2, L"x"), L"Ch 2:x");
    EXPECT_EQ(printfText(labelTwoNumbers, L"P", 1, 2), L"P 1,2");
    EXPECT_EQ(printfText(question, L"Delete", L"project"), L"Delete project?");
    EXPECT_EQ(printfText(nameWithUnit, L"Speed", L"rpm"), L"Speed [rpm]");
    EXPECT_EQ(printfText(nameValue, L"a", L"1"), L"a = 1");
}
