/*
 * Pins down how calibration settings pass between text and their fields. The first tests cover the
 * conversion of single values and the splitting of lines into keys, the later ones the whole
 * settings structure, its file and the report's path. Many variables start from a value that
 * differs from the expected one, so that a reader which does nothing is caught.
 */
#include "device/calibration/CalibProcedureConfig.h"

#include <gtest/gtest.h>

#include "core/textfile/TextFileLines.h"
#include "testing/KillAtFileChange.h"
#include "testing/TempDir.h"

using namespace keyValueText;

// The number is read as 32 bits and cut to its low eight: 300 gives 300 - 256 = 44, and -1 wraps
// to 255. Reading stops at the first character that is no digit, so 0x1F gives 0. What starts with
// no number, or exceeds 32 bits as 4294967296 does, leaves the byte alone.
TEST(KeyValueText, ByteReadingKeepsTheLowBitsOfAnUnsignedNumber)
{
    const std::pair<std::wstring, int> cases[] = {
        { L"200", 200 }, { L"  7", 7 }, { L"+5", 5 }, { L"256", 0 }, { L"300", 44 }, { L"4294967295", 255 },
        { L"-1", 255 }, { L"-256", 0 }, { L"12ab", 12 }, { L"0x1F", 0 }, { L"7 ", 7 },
        // Unchanged (the byte starts at 99).
        { L"abc", 99 }, { L"", 99 }, { L"   ", 99 }, { L"4294967296", 99 }, { L"-", 99 },
        { std::wstring(L"\0" L"12", 3), 99 },
    };
    for (const auto& [text, expected] : cases) {
        uint8_t value = 99;
        textToByte(text, value);
        EXPECT_EQ(value, expected) << std::string(text.begin(), text.end());
    }
    for (int b = 0; b < 256; ++b) {
        std::wstring text = L"old";
        byteToText(static_cast<uint8_t>(b), text);
        // Starting one above the expected byte (255 wraps to 0) makes a read that changes nothing
        // fail.
        uint8_t back = static_cast<uint8_t>(b + 1);
        textToByte(text, back);
        EXPECT_EQ(back, b);
    }
    // An empty stored text is a value of its own and has to replace the old one.
    std::wstring copy = L"old";
    copyStoredText(L"", copy);
    EXPECT_TRUE(copy.empty());
}

TEST(KeyValueText, NumbersAndBooleans)
{
    int32_t i = 5;
    EXPECT_TRUE(toInt(L" -2147483648", i));
    EXPECT_EQ(i, INT32_MIN);
    // One above the largest 32-bit value is refused, and the variable keeps the result of the
    // earlier call.
    EXPECT_FALSE(toInt(L"2147483648", i));
    EXPECT_EQ(i, INT32_MIN);
    uint32_t u = 0;
    // A negative number is accepted for an unsigned field and wraps to the largest value.
    EXPECT_TRUE(toUnsigned(L"-1", u));
    EXPECT_EQ(u, 4294967295u);
    bool b = false;
    // Words and numbers such as 2 are refused as booleans; 1 is the accepted form for true.
    EXPECT_FALSE(toBool(L"true", b));
    EXPECT_FALSE(toBool(L"2", b));
    EXPECT_TRUE(toBool(L"1", b));
    EXPECT_TRUE(b);

    // Numbers are written with six significant digits, so 1234567 becomes 1.23457e+06, which reads
    // back as 1234570. The relative tolerance of 1e-5 allows about 12 there and covers the
    // difference of 3.
    const std::pair<double, std::wstring> written[] = {
        { 10.0, L"10" }, { 0.1, L"0.1" }, { 1e-20, L"1e-20" }, { 1.5e300, L"1.5e+300" }, { 65536.0, L"65536" },
        { 1234567.0, L"1.23457e+06" }, { -0.5, L"-0.5" },
    };
    for (const auto& [value, text] : written) {
        EXPECT_EQ(fromDouble(value), text);
        double back = 0.0;
        ASSERT_TRUE(toDouble(text, back));
        EXPECT_NEAR(back, value, std::abs(value) * 1e-5);
    }
    double d = 3.0;
    // Infinity and not-a-number are refused like any other word, and a sign or an exponent without
    // digits is no number.
    for (const wchar_t* bad : { L"", L"x1", L"inf", L"nan", L"+", L"-e5" }) {
        EXPECT_FALSE(toDouble(bad, d)) << bad;
    }
    // Leading blanks, a plus sign and a missing leading zero are accepted, and the text after the
    // number is ignored: .5e1 is 5.
    EXPECT_TRUE(toDouble(L" +.5e1;", d));
    EXPECT_EQ(d, 5.0);
}

// A run of separators counts as one and leading ones are skipped, so "a==b" gives a and b, while
// "=c" gives the key c with no value. The second d replaces the first.
TEST(KeyValueMap, LinesGiveKeysAndValues)
{
    const KeyValueMap map = KeyValueMap::fromLines(
        { L"a==b", L"=c", L"d=1", L"d=2", L"e", L"file=x=y.txt", L"", L"==" }, L"=");
    const std::pair<std::wstring, std::wstring> expected[] = {
        { L"a", L"b" }, { L"c", L"" }, { L"d", L"2" }, { L"e", L"" },
        { L"file", L"x=y.txt" }, // a value holding the separator stays whole
    };
    // The size shows that the empty line and the line of separators alone added no entry.
    EXPECT_EQ(map.size(), std::size(expected));
    for (const auto& [key, value] : expected) {
        ASSERT_NE(map.find(key), nullptr) << std::string(key.begin(), key.end());
        EXPECT_EQ(*map.find(key), value);
    }
}

// One map mixes values that parse, values that do not and a key nobody reads. Channel 260 is cut
// to a byte, 260 - 256 = 4, and the count -1 wraps. The word true leaves icp as it was, whereas an
// empty unit is stored as empty.
TEST(CalibProcedureConfig, ReadersChangeOnlyWhatParses)
{
    CalibProcedureConfig config;
    config.board.channel = 2;
    KeyValueMap map;
    map.set(L"meas.board.channel", L"260");
    map.set(L"meas.board.icp", L"true");
    map.set(L"meas.proc.measCnt", L"-1");
    map.set(L"output.unit", L"");
    map.set(L"orv.view", L"1");
    map.set(L"meas.filters.hp", L"2.5e1");
    map.set(L"unknown.key", L"1");
    readCalibProcedureConfig(map, L"", config);
    EXPECT_EQ(config.board.channel, 4);
    EXPECT_FALSE(config.board.icp);
    EXPECT_EQ(config.proc.measCnt, 4294967295u);
    EXPECT_EQ(config.output.unit, L"");
    EXPECT_EQ(config.view.view, 1);
    EXPECT_EQ(config.filters.hp, 25.0);
    // The map has no key for the sensor's unit, so the default has to survive.
    EXPECT_EQ(config.sensor.unit, L"mV");

    // A channel that is no number keeps the 4 from the first reading, not the 2 set at the start.
    map.set(L"meas.board.channel", L"four");
    readCalibProcedureConfig(map, L"", config);
    EXPECT_EQ(config.board.channel, 4);
}

TEST(CalibProcedureConfig, SettingsFileSectionsAndDefaults)
{
    testing_support::TempDir dir;
    const auto file = dir / "calib.cfg";
    CalibProcedureConfig config;
    // Some fields of each section leave their defaults, so the file shows both changed and default
    // values.
    config.sensor.file = L"sens.txt";
    config.board.channel = 5;
    config.filters.lp = 0.1;
    config.view.csvPath = L"report.csv";
    config.output.unit = L"mm/s";
    CommSettings comm { "Adapter", 9600 };
    ASSERT_TRUE(writeCalibFile(file, config, comm));

    std::vector<std::wstring> lines;
    ASSERT_TRUE(readTextFile(file, lines, 1024 * 1024));
    // The whole text is compared, so a renamed key, a new order or a changed default fails here.
    // Keys drop the prefix that the section heading stands for.
    const std::vector<std::wstring> expected = { L"[connection]", L"descriptor=Adapter", L"baud=9600", L"[device]",
        L"sensor.file=sens.txt", L"sensor.sensitivity=1", L"sensor.unit=mV", L"board.fsc=32768", L"board.channel=5",
        L"board.icp=0", L"board.turnOffHipass=0", L"filters.useDcCanceler=0", L"filters.useFir=0", L"filters.hp=0",
        L"filters.lp=0.1", L"filters.useEnvelope=0", L"proc.settlingLen=65536", L"proc.measLen=32768",
        L"proc.measCnt=5", L"proc.useSettlingHann=0", L"proc.viewPeriods=4", L"[output]", L"value=0", L"unit=mm/s",
        L"tolerance=10", L"maxDvt=0.1", L"[orv]", L"view=0", L"exportCsv=0", L"csvPath=report.csv" };
    EXPECT_EQ(lines, expected);

    CalibProcedureConfig back;
    // Starting from the page's defaults, which differ from the written adapter and rate, proves
    // that both come from the file.
    CommSettings backComm = CommSettings::pageDefaults();
    ASSERT_TRUE(readCalibFile(file, back, backComm));
    EXPECT_EQ(back.sensor.file, L"sens.txt");
    EXPECT_EQ(back.board.channel, 5);
    EXPECT_EQ(back.filters.lp, 0.1);
    EXPECT_EQ(back.view.csvPath, L"report.csv");
    EXPECT_EQ(back.output.unit, L"mm/s");
    EXPECT_EQ(backComm.descriptor, "Adapter");
    EXPECT_EQ(backComm.baud, 9600u);

    // A missing file keeps the page's defaults.
    CommSettings defaults = CommSettings::pageDefaults();
    EXPECT_FALSE(readCalibFile(dir / "none.cfg", back, defaults));
    EXPECT_EQ(defaults.descriptor, "USB Serial Converter");
    EXPECT_EQ(defaults.baud, 115200u);
}

// calib.cfg is never cut short in place: a crash at any step of a save leaves the earlier settings
// or the new ones, never a torn file that would read as the defaults next time.
TEST(CalibProcedureConfig, ASettingsFileSaveKilledAtAnyStepLeavesTheOldOrTheNewSettings)
{
    testing_support::TempDir dir;
    const auto file = dir / "calib.cfg";
    CalibProcedureConfig earlier;
    earlier.proc.measCnt = 3;
    CalibProcedureConfig later;
    later.proc.measCnt = 7;
    const CommSettings comm = CommSettings::pageDefaults();
    bool killed = true;
    // Each round stops the save one file change later than the round before. The loop ends with
    // the first save that runs through, so the test needs no fixed number of steps.
    for (int n = 1; killed; ++n) {
        // Restores the earlier settings, since the round before may have left the later ones in
        // place.
        ASSERT_TRUE(writeCalibFile(file, earlier, comm));
        killed = testing_support::runKilledAtFileChange(n, [&] { writeCalibFile(file, later, comm); });
        CalibProcedureConfig read;
        // The zero baud rate can only become the expected one by being read. It tells a whole file
        // from one cut short after a few lines.
        CommSettings readComm { "", 0 };
        ASSERT_TRUE(readCalibFile(file, read, readComm)) << "change " << n;
        EXPECT_TRUE(read.proc.measCnt == 3u || read.proc.measCnt == 7u) << "change " << n;
        EXPECT_EQ(readComm.baud, comm.baud) << "change " << n << ": the whole file";
    }
}

TEST(CalibProcedureConfig, TheReportsRelativeNamesLieInTheDataFolder)
{
    // A relative name is joined to the data folder, while an absolute one stands as it is and
    // ignores the folder.
    EXPECT_EQ(calibReportFile("/data", L"report.csv"), std::filesystem::path("/data/report.csv"));
    EXPECT_EQ(calibReportFile("/data", L"/home/user/report.csv"), std::filesystem::path("/home/user/report.csv"));
}
