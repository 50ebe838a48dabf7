/*
 * Runs the balancer converter on hand-made old files in temporary folders and checks what lies on
 * the disc afterwards. oldBalancerFile builds the input bytes, and Folder stores them and starts
 * the conversion. The tests then compare folder entries and file bytes, and for a success also
 * read the new file back field by field. They cover success with a backup, refusal, cancel, and
 * the order of disc calls.
 */
#include "core/convert/BalancerConverter.h"

#include <gtest/gtest.h>

#include "core/balancer/BalancerRun.h"
#include "core/balancer/BalancerSettings.h"
#include "core/balancer/ProjectBalancer.h"
#include "core/convert/tests/OldBytesBuilder.h"
#include "core/stream/InterfaceError.h"
#include "core/stream/Stream.h"
#include "core/thread/ILongProcessListener.h"
#include "platform/FsPath.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"

using namespace k6200;
using namespace convert_testing;
using testing_support::entryNames;
using testing_support::readBytes;
using testing_support::TempDir;

namespace {

// Asks for the cancel at the first progress report, so the converter has already started its work
// when it sees the request.
class CancellingListener : public ILongProcessListener {
public:
    void onProgress() override { cancel = true; }
};

// An old balancer file: version, 155 bytes of settings, runs of 128 bytes.
std::vector<uint8_t> oldBalancerFile(uint32_t version, uint32_t arrangement, uint32_t runs)
{
    std::vector<uint8_t> file;
    OldBytes<4>().u32(0, version).appendTo(file);
    OldBytes<155> settings;
    settings.u32(50, arrangement).u32(62, UnitMetrePerSecond).u32(66, PrefixMilli).u32(74, UnitRpm).u32(78, 4);
    settings.u32(86, UnitGram).u32(90, 4).u32(98, 1).u8(110, 1).f32(119, 25.0f).u8(123, 0);
    settings.appendTo(file);
    // Runs alternate between planes 0 and 1 and differ in their numbers, so a lost or swapped run
    // shows: run 3 has plane 1 and amplitude 4.0.
    for (uint32_t i = 0; i < runs; ++i) {
        OldBytes<128> run;
        run.u8(18, static_cast<uint8_t>(i % 2)).u8(19, static_cast<uint8_t>(i % 2)).f64(56, 1.0 + i).f64(64, 10.0 * i);
        run.u32(20, UnitMetrePerSecond).u32(24, PrefixMilli).u32(32, UnitRpm).u32(36, 4).u32(44, UnitGram);
        run.u32(48, 4).f64(72, 1500.0).f64(80, kNoValue).f64(88, kNoValue);
        run.appendTo(file);
    }
    return file;
}

// temp must stay declared before root, which is initialised from its path.
struct Folder {
    TempDir temp;
    std::wstring root = platform::widePath(temp.path());

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        testing_support::writeBytes(temp / name, { bytes.begin(), bytes.end() });
    }
    int convert(const std::wstring& name, ILongProcessListener* listener = nullptr) const
    {
        BalancerConverter converter(root, name, listener);
        return converter.run();
    }
};

} // namespace

TEST(BalancerConverter, WritesTheCurrentLayoutAndKeepsABackup)
{
    Folder folder;
    const std::vector<uint8_t> old = oldBalancerFile(1, InsideRotorTwoPlanes, 5); // a cut last run is ignored
    std::vector<uint8_t> cut = old;
    // Five runs make 4 + 155 + 5 * 128 = 799 bytes. Cutting 60 leaves 739, which is four whole
    // runs and 68 bytes of the fifth.
    cut.resize(cut.size() - 60);
    folder.write("job", cut);
    // Takes the first backup name, so the old file has to go to the second.
    folder.write("job_back01", { 1 });
    ASSERT_EQ(folder.convert(L"job"), InterfaceError::NoError);
    EXPECT_EQ(entryNames(folder.temp.path()), (std::vector<std::string> { "job", "job_back01", "job_back02" }));
    // The backup is the input byte for byte, with the cut run still in it.
    EXPECT_EQ(readBytes(folder.temp / "job_back02"), std::vector<unsigned char>(cut.begin(), cut.end()));

    auto bytes = readBytes(folder.temp / "job");
    // Version, settings, two plane entries and four runs: 4 + 177 + 10 + 1012 = 1203 bytes. The
    // reads below must follow this order, since each one starts where the last ended.
    ASSERT_EQ(bytes.size(), 4u + 177u + 2 * 5u + 4 * 253u);
    StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    uint32_t version = 0;
    ASSERT_TRUE(stream.readU32(version));
    EXPECT_EQ(version, 4u);
    BalancerSettings settings;
    ASSERT_TRUE(settings.read(stream));
    EXPECT_EQ(settings.rotorArrangement, InsideRotorTwoPlanes);
    EXPECT_EQ(settings.nominalSpeed, 25.0);
    for (uint8_t plane = 0; plane < 2; ++plane) {
        BalancerPlaneEntry entry;
        ASSERT_TRUE(entry.read(stream));
        // The old file has no plane entries; the converter adds them, with plane 0 on channel 0
        // and plane 1 on channel 1.
        EXPECT_EQ(entry.channel, plane);
    }
    for (uint32_t i = 0; i < 4; ++i) {
        BalancerRun run;
        ASSERT_TRUE(run.read(stream));
        EXPECT_EQ(run.amplitude, 1.0 + i);
        EXPECT_EQ(run.plane, i % 2);
        EXPECT_EQ(run.speedUnit, Unit(UnitRpm));
    }
    // The converted job opens as a current one.
    ProjectBalancer project;
    EXPECT_EQ(project.open(folder.root, L"job"), InterfaceError::NoError);
}

TEST(BalancerConverter, FilesItDoesNotConvertStayAsTheyAre)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::vector<std::string> entries;
    };
    // An unknown version and an empty file are refused with no work file left. The other two have
    // a version that is accepted and fail at the settings, which leaves the work file; the third
    // holds only 3 of the 155 settings bytes.
    const Case cases[] = {
        { "version 3", oldBalancerFile(3, 0, 1), { "job" } },
        { "arrangement 5", oldBalancerFile(0, 5, 1), { "job", "job_tmp01.err" } },
        { "settings cut short", { 2, 0, 0, 0, 1, 2, 3 }, { "job", "job_tmp01.err" } },
        { "empty", {}, { "job" } },
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that no leftover of the case before changes the expected
        // names.
        Folder folder;
        folder.write("job", c.file);
        EXPECT_EQ(folder.convert(L"job"), InterfaceError::Conversion) << c.what;
        // A work file left behind ends in ".err": the next listing removes it.
        EXPECT_EQ(entryNames(folder.temp.path()), c.entries) << c.what;
        EXPECT_EQ(readBytes(folder.temp / "job"), std::vector<unsigned char>(c.file.begin(), c.file.end())) << c.what;
    }
    Folder folder;
    EXPECT_EQ(folder.convert(L"missing"), InterfaceError::Conversion);
    // A name that leads out of the folder has its own code, unlike a missing file.
    EXPECT_EQ(folder.convert(L"../job"), InterfaceError::InvalidName);
}

TEST(BalancerConverter, CancelLeavesTheJobAsItWas)
{
    Folder folder;
    const std::vector<uint8_t> old = oldBalancerFile(2, 0, 3);
    folder.write("job", old);
    CancellingListener listener;
    // A cancel answers NoError just as a success does, so only the entries and bytes below show
    // that nothing was converted.
    EXPECT_EQ(folder.convert(L"job", &listener), InterfaceError::NoError);
    EXPECT_EQ(entryNames(folder.temp.path()), std::vector<std::string> { "job" });
    EXPECT_EQ(readBytes(folder.temp / "job"), std::vector<unsigned char>(old.begin(), old.end()));
}

TEST(BalancerConverter, TheConvertedFileIsOnTheDiscBeforeItTakesItsName)
{
    Folder folder;
    folder.write("job", oldBalancerFile(1, InsideRotorTwoPlanes, 3));
    std::vector<testing_support::DiscCall> trace;
    // The order of writes, syncs and renames cannot be seen in the finished folder, so the
    // conversion runs under a trace of its disc calls, which is then judged for the final name.
    const int code = testing_support::runNotingSyncs([&] { return folder.convert(L"job"); }, trace);
    EXPECT_EQ(code, InterfaceError::NoError);
    EXPECT_EQ(entryNames(folder.temp.path()), (std::vector<std::string> { "job", "job_back01" }));
    EXPECT_EQ(testing_support::durabilityFault(trace, folder.temp / "job"), "");
}
