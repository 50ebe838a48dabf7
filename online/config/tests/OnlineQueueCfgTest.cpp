/*
 * Writes small configuration files to a temporary folder, loads them into local OnlineQueueCfg
 * objects and checks which values changed and which kept their defaults. The shared instance() is
 * not used, so no test sees settings left by another. The last test loads both files in the order
 * the code needs, defaults first and sections second.
 */
#include "online/config/OnlineQueueCfg.h"

#include <gtest/gtest.h>

#include "core/textfile/UnicodeTextFile.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

namespace {

using k6200::OnlineQueueCfg;
using k6200::RegulatorSettings;

// A UTF-16 text file with its byte-order mark, as the configuration files are.
void writeUnicode(const std::filesystem::path& file, std::wstring_view text)
{
    std::string bytes = unicodeFileBytes(text);
    testing_support::writeBytes(file, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

TEST(OnlineQueueCfgTest, MissingFileGivesTheDefaultsAndNoOnlineLink)
{
    testing_support::TempDir dir;
    OnlineQueueCfg config;
    // 5 would count as a queue in use, so the check below passes only if load() resets it to 1
    // although there is no file to read.
    config.useQueue = 5;
    config.sections.push_back({ { 3 }, {} });
    config.load(dir / "online.cfg");
    EXPECT_FALSE(config.isQueueUsed());
    EXPECT_EQ(config.optimalPacket, 50'000'000u);
    EXPECT_EQ(config.memoryPackets, 10u);
    EXPECT_EQ(config.filePackets, 200u);
    EXPECT_TRUE(config.bindAddress.empty() && config.allowedPeers.empty());
    EXPECT_EQ(config.defaults.relativeSteps, L"0.05,0.1,0.2,0.5");
    EXPECT_EQ(config.defaults.minimumLevel, L"µm,100;mm/s,0.5;g,0.5;mV,100");
    EXPECT_EQ(config.sections.size(), 1u) << "loading the file leaves the regulator sections";
}

// Good and unusable values are mixed on purpose: "abc", "x" and the empty entries must leave the
// defaults of 10, 2, 200 and the absolute thresholds in place.
TEST(OnlineQueueCfgTest, ReadsQueueServerAndRegulatorKeys)
{
    testing_support::TempDir dir;
    writeUnicode(dir / "online.cfg",
        L"[Queue]\r\nuse queue=2\r\noptimal packet=1000\r\nmemory packets=abc\r\nfile packets=\r\n"
        L"[Server]\r\nbind address=127.0.0.1\r\nallowed peers=10.0.0.5; 10.0.0.6\r\n"
        L"[Regulator]\r\nall readings=on\r\nadaptive=off\r\nstatics interval save=4294967296\r\n"
        L"n max rel=0.5\r\nrel=0.3,0.6\r\nabs=\r\nlog=1\r\nsummary interval [sec]=60\r\nrunups min=x\r\n");
    OnlineQueueCfg config;
    config.load(dir / "online.cfg");
    EXPECT_TRUE(config.isQueueUsed());
    EXPECT_EQ(config.optimalPacket, 1000u);
    EXPECT_EQ(config.memoryPackets, 10u);
    EXPECT_EQ(config.filePackets, 200u);
    EXPECT_EQ(config.bindAddress, L"127.0.0.1");
    EXPECT_EQ(config.allowedPeers, L"10.0.0.5; 10.0.0.6");
    const RegulatorSettings& r = config.defaults;
    EXPECT_TRUE(r.allReadings);
    EXPECT_FALSE(r.adaptive);
    // One more than the largest uint32_t, so it shows that the interval is parsed and kept in 64
    // bits.
    EXPECT_EQ(r.staticsIntervalSave, 4294967296);
    EXPECT_EQ(r.nMaxRel, 0.5);
    EXPECT_EQ(r.relativeSteps, L"0.3,0.6");
    EXPECT_EQ(r.absoluteChange, L"µm,10;mm/s,0.1;g,0.1;mV,5");
    EXPECT_EQ(r.log, 1);
    EXPECT_EQ(r.summaryInterval, 60);
    EXPECT_EQ(r.runupsMin, 2);
}

TEST(OnlineQueueCfgTest, RegulatorSectionsNameTheirMeasurements)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    writeUnicode(dir / "online.cfg", L"[Regulator]\r\nlog=3\r\nrel=0.2\r\n");
    writeUnicode(dir / "regulators_p.cfg",
        L"[7,9]\r\nlog=5\r\nn max abs=20\r\n[]\r\n[9]\r\nlog=6\r\n  [12]  \r\nlog=zz\r\nall readings=on\r\n");
    OnlineQueueCfg config;
    config.load(dir / "online.cfg");
    config.loadIds(dir / "regulators_p.cfg");
    // Four bracketed lines give three sections, because [] names no id; the indented [12] still
    // counts.
    ASSERT_EQ(config.sections.size(), 3u);
    EXPECT_EQ(config.sections[0].ids, (std::vector<int32_t> { 7, 9 }));
    EXPECT_EQ(config.findSettings(7).log, 5);
    EXPECT_EQ(config.findSettings(9).log, 5) << "the first section listing an id wins";
    EXPECT_EQ(config.findSettings(9).nMaxAbs, 20);
    EXPECT_EQ(config.findSettings(9).relativeSteps, L"0.2") << "keys missing there come from online.cfg";
    // "zz" leaves the 3 that the section copied from online.cfg, not the built-in 0.
    EXPECT_EQ(config.findSettings(12).log, 3) << "a key that is no number keeps the value before it";
    EXPECT_TRUE(config.findSettings(12).allReadings);
    // No section lists 13, so the answer is the defaults themselves.
    EXPECT_EQ(config.findSettings(13).log, 3);
    EXPECT_TRUE(log.contains("OnlineQueueCfg::loadIds: id 9 found in section 7,9"));

    // A file that cannot be read must also remove the three sections loaded before.
    config.loadIds(dir / "regulators_missing.cfg");
    EXPECT_TRUE(config.sections.empty());
    EXPECT_TRUE(log.contains("regulators_missing.cfg not opened"));
}

} // namespace
