// Every export is on the disc, each file it wrote and the folder it wrote them in, before it takes
// its name over the earlier export, and its name is on the disc before the job ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/syscall.h>

#include "core/buffer/DataBufferFresp.h"
#include "core/export/CsvConvertor.h"
#include "core/export/RecordConverter.h"
#include "core/export/UffConvertor.h"
#include "core/export/WavConvertor.h"
#include "core/export/tests/ExportFixture.h"
#include "core/files/DirListing.h"
#include "core/measure/MeasParams.h"
#include "core/records/tests/RecordFixture.h"
#include "core/settings/ModuleSettings.h"
#include "testing/FailAtCall.h"
#include "testing/KillAtFileChange.h"
#include "testing/SyncTrace.h"

using namespace export_testing;
namespace fs = std::filesystem;

namespace {

// The job's run on the calling thread, the one the trace follows.
template <typename Job> struct OnThisThread : Job {
    using Job::run;
};

// What is wrong with how each target took its name when job ran traced.
std::string durabilityFaults(const std::function<int()>& job, const std::vector<fs::path>& targets)
{
    std::vector<testing_support::DiscCall> trace;
    if (testing_support::runNotingSyncs(job, trace) != 0) {
        return "the export failed";
    }
    std::string faults;
    for (const fs::path& target : targets) {
        if (const std::string fault = testing_support::durabilityFault(trace, target); !fault.empty()) {
            faults += fault + "\n";
        }
    }
    return faults;
}

void writeEarlier(const fs::path& target, bool folder)
{
    if (folder) {
        fs::create_directories(target);
        testing_support::writeBytes(target / "earlier.uff", { 'x' });
    } else {
        testing_support::writeBytes(target, { 'x' });
    }
}

} // namespace

TEST(ExportDurability, ResultExportsAreOnTheDiscBeforeTheyReplaceTheEarlierOnes)
{
    struct Case {
        const char* what;
        k6200::DataType type;
        bool stored; // the buffer's results in its result file
        std::function<void(k6200::DataBuffer*, const std::wstring& target)> run;
        std::string target;
        std::vector<std::string> placed;
    };
    const auto wav = [](k6200::DataBuffer* buffer, const std::wstring& target) {
        OnThisThread<WavConvertor> job;
        job.setBuffer(buffer, target, 10);
        job.run();
    };
    const auto uff = [](k6200::DataBuffer* buffer, const std::wstring& target) {
        OnThisThread<UffConvertor> job;
        job.setBuffer(buffer, target);
        job.run();
    };
    const Case cases[] = {
        { "WAV of a time signal", k6200::DataTypeTime, false, wav, "signal.wav", { "signal.wav" } },
        { "WAV of an orbit", k6200::DataTypeOrbit, false, wav, "orbit.wav", { "orbit_A.wav", "orbit_B.wav" } },
        { "UFF of a frequency response", k6200::DataTypeFresp, false, uff, "frf.uff", { "frf.uff", "frf_coh.uff" } },
        { "UFF of the stored results", k6200::DataTypeSpec, true,
            [](k6200::DataBuffer* buffer, const std::wstring& target) {
                OnThisThread<UffConvertor> job;
                job.setBuffer(buffer, target);
                job.allStored = true;
                job.run();
            },
            "uff", { "uff" } },
        { "CSV", k6200::DataTypeSpec, false,
            [](k6200::DataBuffer* buffer, const std::wstring& target) {
                OnThisThread<CsvConvertor> job;
                job.addJob(buffer, target);
                job.run();
            },
            "spectrum.csv", { "spectrum.csv" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasurementFixture f { k6200::MeasParams(c.type) };
        if (c.stored) {
            ASSERT_TRUE(f.buffer->openAppend(f.folder));
        }
        ASSERT_TRUE(f.store(timeOf(2021, 5, 6, 7, 8, 9), [](k6200::DataBuffer&) {}));
        if (c.stored) {
            f.buffer->closeFile();
            ASSERT_TRUE(f.buffer->openDataFile(f.folder));
        }
        std::vector<fs::path> placed;
        for (const std::string& name : c.placed) {
            placed.push_back(f.temp / name);
            writeEarlier(placed.back(), c.stored);
        }
        EXPECT_EQ(durabilityFaults(
                      [&] {
                          c.run(f.buffer.get(), f.path(c.target));
                          return 0;
                      },
                      placed),
            "");
        for (const fs::path& target : placed) {
            EXPECT_GT(fs::file_size(c.stored ? target / "2021_05_06_07_08_09_000.uff" : target), 1u) << target;
        }
    }
}

namespace {

// An export of two files that belong together, into the folder "out" of the fixture.
struct PairExport {
    const char* what;
    k6200::DataType type;
    std::function<void(k6200::DataBuffer*, const std::wstring& target)> run;
    std::string target;
    std::vector<std::string> files;
};

std::vector<PairExport> pairExports()
{
    return {
        { "WAV of an orbit", k6200::DataTypeOrbit,
            [](k6200::DataBuffer* buffer, const std::wstring& target) {
                OnThisThread<WavConvertor> job;
                job.setBuffer(buffer, target, 10);
                job.run();
            },
            "orbit.wav", { "orbit_A.wav", "orbit_B.wav" } },
        { "UFF of a frequency response", k6200::DataTypeFresp,
            [](k6200::DataBuffer* buffer, const std::wstring& target) {
                OnThisThread<UffConvertor> job;
                job.setBuffer(buffer, target);
                job.run();
            },
            "frf.uff", { "frf.uff", "frf_coh.uff" } },
    };
}

// What the two files hold, "earlier", "new" or "none", or the mix of those found.
std::string pairState(const fs::path& folder, const PairExport& pair)
{
    std::vector<std::string> states;
    for (const std::string& name : pair.files) {
        const fs::path file = folder / name;
        states.push_back(!fs::exists(file) ? "none"
                : testing_support::readBytes(file) == std::vector<unsigned char> { 'o', 'l', 'd' } ? "earlier"
                                                                                                 : "new");
    }
    return states[0] == states[1] ? states[0] : states[0] + " and " + states[1];
}

// The folder holds nothing under a hidden name.
bool nothingHidden(const fs::path& folder)
{
    const auto names = testing_support::entryNames(folder);
    return std::none_of(names.begin(), names.end(), [](const std::string& name) { return name.front() == '.'; });
}

void writeEarlierPair(const fs::path& folder, const PairExport& pair)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const std::string& name : pair.files) {
        testing_support::writeBytes(folder / name, { 'o', 'l', 'd' });
    }
}

// What a kill or a failure left half placed, the next listing of the folder completes or undoes.
void listFolder(const fs::path& folder)
{
    std::vector<k6200::DirEntry> listed;
    EXPECT_EQ(k6200::listAndClean(listed, platform::widePath(folder), L"*"), InterfaceError::NoError);
}

} // namespace

// The two files of an orbit's WAV export, or of a frequency response's UFF export and its
// coherence, are one result. Killed at any change it makes, the export leaves both earlier files or
// both new ones once the next listing has cleared what it left; a disc that fails a sync or a
// rename anywhere leaves one or the other as the job ends. (A pair with one earlier file or none
// is the fresh entries' own test.)
TEST(ExportDurability, APairExportStoppedAnywhereLeavesBothEarlierOrBothNew)
{
    const auto syncOrRename = [](const testing_support::TracedCall& call) {
        return call.number == SYS_fsync || !call.renamedTo().empty();
    };
    for (const PairExport& pair : pairExports()) {
        SCOPED_TRACE(pair.what);
        MeasurementFixture f { k6200::MeasParams(pair.type) };
        // A few values: every line of a UFF file is a change of its own.
        ASSERT_TRUE(f.store(timeOf(2021, 5, 6, 7, 8, 9), [](k6200::DataBuffer&) {}, 6));
        const fs::path folder = f.temp / "out";
        const auto exportOverEarlier = [&] {
            pair.run(f.buffer.get(), platform::widePath(folder / pair.target));
            return 0;
        };
        bool killed = true;
        for (int n = 1; killed; ++n) {
            writeEarlierPair(folder, pair);
            killed = testing_support::runKilledAtFileChange(n, exportOverEarlier);
            listFolder(folder);
            const std::string state = pairState(folder, pair);
            EXPECT_TRUE(state == "earlier" || state == "new") << state << " at change " << n;
            EXPECT_TRUE(nothingHidden(folder)) << "change " << n;
        }
        EXPECT_EQ(pairState(folder, pair), "new") << "the export's end";

        bool failed = true;
        for (int n = 1; failed; ++n) {
            writeEarlierPair(folder, pair);
            testing_support::runFailingAt(n, syncOrRename, exportOverEarlier, failed);
            const std::string state = pairState(folder, pair);
            EXPECT_TRUE(state == "earlier" || state == "new") << state << " at call " << n;
            listFolder(folder);
            EXPECT_EQ(pairState(folder, pair), state) << "call " << n;
            EXPECT_TRUE(nothingHidden(folder)) << "call " << n;
        }
    }
}

class RecordExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = ModuleSettings::live().wavExport;
        ModuleSettings::live().wavExport.rangeType = 1;
        fs::create_directories(dir / "wav");
        testing_support::writeSawRecord(dir.path(), L"rec", 4);
        testing_support::writeSawRecord(dir.path(), L"other", 4);
    }
    void TearDown() override { ModuleSettings::live().wavExport = saved; }

    int convert(const std::wstring& name)
    {
        std::vector<std::wstring> names { name };
        k6200::RecordConverter converter(
            platform::widePath(dir.path()), platform::widePath(dir / "wav"), &names, nullptr);
        return converter.run();
    }

    testing_support::TempDir dir;
    WavExportSettings saved;
};

TEST_F(RecordExportTest, TheRecordersWavIsOnTheDiscBeforeItReplacesTheEarlierOne)
{
    ASSERT_EQ(convert(L"rec"), 0);
    EXPECT_EQ(durabilityFaults([&] { return convert(L"rec"); }, { dir / "wav" / "rec.wav" }), "");
}

// An export killed part way leaves its temporary, as large as the export had grown; the next export
// into the folder, of whatever record, removes it.
TEST_F(RecordExportTest, AnExportRemovesWhatKilledExportsLeftInItsFolder)
{
    ASSERT_TRUE(testing_support::runKilledAtFileChange(3, [&] { convert(L"rec"); }));
    ASSERT_EQ(testing_support::entryNames(dir / "wav").size(), 1u) << "the killed export's temporary";
    ASSERT_EQ(convert(L"other"), 0);
    EXPECT_EQ(testing_support::entryNames(dir / "wav"), std::vector<std::string> { "other.wav" });
}
