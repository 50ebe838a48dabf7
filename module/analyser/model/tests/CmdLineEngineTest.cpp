#include "module/analyser/model/CmdLineEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <random>
#include <sys/syscall.h>

#include <fmt/format.h>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/paths/PathTable.h"
#include "core/project/ProjectAnalyser.h"
#include "core/project/ProjectFolder.h"
#include "core/records/ProjectRecorder.h"
#include "core/settings/ModuleSettings.h"
#include "core/textfile/UnicodeTextFile.h"
#include "module/analyser/model/tests/SampleProject.h"
#include "platform/FolderLock.h"
#include "signal/filter/CoefficientFile.h"
#include "platform/FsPath.h"
#include "testing/LogCapture.h"
#include "testing/PipeWait.h"
#include "testing/ReadOnlyFolder.h"
#include "testing/SourceDir.h"
#include "testing/TempDir.h"
#include "testing/TracedChild.h"

using namespace k6200;
namespace fs = std::filesystem;

namespace {

// The stored results of one measurement of the project, read the way the history view reads them.
struct StoredResult {
    std::unique_ptr<DataBuffer> buffer;
    uint32_t count = 0;

    StoredResult(const ProjectAnalyser& project, uint32_t id)
    {
        buffer = CreateDataBuffer(project.getNodeById(id));
        buffer->openDataFile(project.getDataFolder());
        count = buffer->getResultCount();
        if (count > 0) {
            buffer->selectStoredResult(0);
        }
    }
    double value() const { return static_cast<const DataBufferStatic&>(*buffer).value; }
};

} // namespace

TEST(CmdLineEngine, AnalysesTheSampleRecordIntoItsProject)
{
    analyser_test::SampleData sample;
    testing_support::LogCapture log;
    {
        CmdLineEngine engine(L"Sample", sample.project(), 0);
        engine.Run();
        EXPECT_EQ(engine.result(), 0);
    }
    for (const char* line : { "Engine started (rec: Sample; proj: ", "OpenRecord OK", "OpenProject OK", "LoadSet OK",
             "SetEnviroment OK", "Meas OK: Velocity RMS", "Meas OK: Spectrum", "InitMeasEngine OK",
             "StartMeasuring OK", "MeasLoop OK", "SaveData OK" }) {
        EXPECT_TRUE(log.contains(line)) << line;
    }

    ProjectAnalyser project;
    ASSERT_EQ(project.open(sample.analyser, L"Sample"), 0);
    for (uint32_t id = 1; id <= 5; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(project.getNodeById(id)->content.measurement()->measuredState, MeasurementRecord::ResultStored)
            << "the script says the set has data";
        EXPECT_TRUE(project.hasData(id));
    }
    // A 50 Hz cosine of 1 mm/s RMS with one tacho pulse per period.
    StoredResult rms(project, 1);
    ASSERT_EQ(rms.count, 1u);
    EXPECT_NEAR(rms.value(), 1.0, 0.02);
    StoredResult peak(project, 2);
    EXPECT_NEAR(peak.value(), std::sqrt(2.0), 0.04);
    StoredResult spectrum(project, 3);
    const auto& lines = static_cast<const DataBufferSpec&>(*spectrum.buffer);
    ASSERT_EQ(lines.header.dataLength, 401u);
    EXPECT_NEAR(lines.amplitude[25], 1.0, 0.03) << "2-Hz lines: 50 Hz is line 25";
    StoredResult waveform(project, 4);
    EXPECT_EQ(waveform.count, 1u);
    StoredResult speed(project, 5);
    EXPECT_NEAR(speed.value(), 50.0, 0.5);
}

TEST(CmdLineEngine, EachFailureHasItsCode)
{
    struct Case {
        const char* what;
        std::wstring record;
        std::string project;
        uint32_t set;
        std::function<void(const analyser_test::SampleData&)> spoil;
        int32_t code;
        const char* text;
        const char* concerns; // what the error line names: the record or the project
    };
    const auto none = [](const analyser_test::SampleData&) {};
    const std::vector<Case> cases {
        { "no record", L"", "Sample", 0, none, 1, "Record path empty", "" },
        { "missing record", L"Gone", "Sample", 0, none, 2, "Record could not be opened", "Gone" },
        { "empty record", L"Sample", "Sample", 0,
            [](const analyser_test::SampleData& s) { fs::resize_file(s.data / "Orvrecorder/Sample/data", 0); }, 2,
            "Record could not be opened", "Sample" },
        { "no project", L"Sample", "", 0, none, 3, "Project path empty", "" },
        { "missing project", L"Sample", "Gone", 0, none, 4, "Project could not be opened", "Orvanalyser/Gone" },
        { "unknown set", L"Sample", "Sample", 77, none, 5, "Set could not be loaded", "Orvanalyser/Sample" },
        { "a measurement is no set", L"Sample", "Sample", 3, none, 5, "Set could not be loaded", "Orvanalyser/Sample" },
        { "nothing measurable", L"Sample", "Sample", 0,
            [](const analyser_test::SampleData& s) {
                ProjectAnalyser project;
                ASSERT_EQ(project.open(s.analyser, L"Sample"), 0);
                for (size_t i = 1; i < project.nodes.size(); ++i) {
                    project.nodes[i]->content.measurement()->inRoute = 0;
                }
                ASSERT_EQ(project.save(), 0);
            },
            7, "Nothing to measure", "Orvanalyser/Sample" },
        { "project cannot be saved", L"Sample", "Sample", 0,
            [](const analyser_test::SampleData& s) { std::ofstream(s.data / "Orvanalyser/Sample/data") << "x"; }, 10,
            "Data could not be saved", "Orvanalyser/Sample" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        analyser_test::SampleData sample;
        c.spoil(sample);
        testing_support::LogCapture log;
        const std::wstring project = c.project.empty() ? L"" : sample.project(c.project);
        CmdLineEngine engine(c.record, project, c.set);
        ::testing::internal::CaptureStderr();
        engine.Run();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(engine.result(), c.code);
        const std::string line = std::string("Engine error: ") + c.text;
        EXPECT_TRUE(log.contains(line));
        // Who runs the analysis from a terminal sees the error, not only its code.
        EXPECT_NE(errors.find(line), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.concerns), std::string::npos) << errors;
    }
    analyser_test::SampleData sample;
    CmdLineEngine unsplittable(L"Sample", L"Sample", 0);
    unsplittable.Run();
    EXPECT_EQ(unsplittable.result(), 3) << "a project path without a folder";
}

namespace {

// The sample's analysis, given up on when it waits on the pipe (or whatever stands in a file's place)
// longer than a generous bound: whether it ended, its code and what it told on standard error.
struct GuardedRun {
    bool ended = false;
    int32_t result = -1;
    std::string errors;
};

GuardedRun analyseGuarded(const analyser_test::SampleData& sample, const fs::path& file)
{
    testing_support::LogCapture log;
    GuardedRun run;
    ::testing::internal::CaptureStderr();
    run.ended = testing_support::endsWithoutWaitingOnPipes(
        [&] {
            CmdLineEngine engine(L"Sample", sample.project(), 0);
            engine.Run();
            run.result = engine.result();
        },
        { file });
    run.errors = ::testing::internal::GetCapturedStderr();
    return run;
}

} // namespace

// A named pipe in the place of a file of the record or the project is refused at once, as a file
// that cannot be read: the analysis ends with that file's code instead of waiting on the pipe.
TEST(CmdLineEngine, ANamedPipeInTheRecordOrProjectEndsTheAnalysisWithItsFilesCode)
{
    const struct {
        const char* file; // below the data folder
        int32_t code;
    } cases[] {
        { "Orvrecorder/Sample/header", CmdLineEngine::RecordNotOpened },
        { "Orvrecorder/Sample/data", CmdLineEngine::RecordNotOpened },
        // A record without its tail or preview replays all the same.
        { "Orvrecorder/Sample/tail", CmdLineEngine::Done },
        { "Orvrecorder/Sample/preview", CmdLineEngine::Done },
        { "Orvanalyser/Sample/script", CmdLineEngine::ProjectNotOpened },
        // The summary is rebuilt from the script when the project is saved.
        { "Orvanalyser/Sample/info", CmdLineEngine::Done },
        { "Orvanalyser/Sample/data/Data_00001.bin", CmdLineEngine::DataNotSaved },
        // A measurement without its reference is measured all the same.
        { "Orvanalyser/Sample/ref/Ref_00001.bin", CmdLineEngine::Done },
        { "online.cfg", CmdLineEngine::Done },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        analyser_test::SampleData sample;
        const fs::path pipe = sample.data / c.file;
        fs::create_directories(pipe.parent_path());
        testing_support::makePipeInPlaceOf(pipe);
        const GuardedRun run = analyseGuarded(sample, pipe);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.result, c.code) << run.errors;
    }
}

// A filter coefficient file that is a named pipe, a link to a device or far larger than any such
// file is refused at once as a damaged one: the analysis ends with the engine's code and names the
// file, instead of waiting on the pipe or reading the device until the memory runs out.
TEST(CmdLineEngine, ACoefficientFileThatIsNoFileOfItsSizeEndsTheAnalysisNamingIt)
{
    enum class Stand { Pipe, Device, Oversized };
    for (const char* name : { "LP.txt", "HP.txt" }) {
        for (Stand stand : { Stand::Pipe, Stand::Device, Stand::Oversized }) {
            SCOPED_TRACE(std::string(name) + " as " + std::to_string(static_cast<int>(stand)));
            analyser_test::SampleData sample;
            const fs::path program = sample.temp / "Bin";
            fs::create_directories(program / "Orvcoef");
            fs::copy(testing_support::sourceDir() / "resources" / "Orvcoef", program / "Orvcoef");
            PathTable::build(platform::widePath(sample.data), platform::widePath(program / "Orv"));
            const fs::path file = program / "Orvcoef" / name;
            switch (stand) {
            case Stand::Pipe:
                testing_support::makePipeInPlaceOf(file);
                break;
            case Stand::Device:
                fs::remove(file);
                fs::create_symlink("/dev/zero", file);
                break;
            case Stand::Oversized:
                fs::resize_file(file, CoefficientFile::maxFileBytes + 1);
                break;
            }
            const GuardedRun run = analyseGuarded(sample, file);
            EXPECT_TRUE(run.ended);
            EXPECT_EQ(run.result, CmdLineEngine::EnginePrepareFailed) << run.errors;
            EXPECT_NE(run.errors.find("The filter coefficient file " + file.string() + " is missing or damaged."),
                std::string::npos)
                << run.errors;
        }
    }
}

// A multiplexer out of reach ends the analysis before anything is measured, with the reason.
TEST(CmdLineEngine, AMultiplexerOutOfReachEndsTheAnalysisWithTheEnginesCode)
{
    analyser_test::SampleData sample;
    testing_support::LogCapture log;
    ModuleSettings::live().multiplexer.port = 99; // a serial port this computer does not have
    CmdLineEngine engine(L"Sample", sample.project(), 0);
    ::testing::internal::CaptureStderr();
    engine.Run();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(engine.result(), 6);
    const std::string line = "Engine error: Meas engine begin init error: Multiplexer : connection error!!!";
    EXPECT_TRUE(log.contains(line));
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
    EXPECT_FALSE(log.contains("Meas OK"));
}

// A damaged record: the analysis reads on behind a damaged block and ends with 0; damage that runs
// to the record's end, met before the measurements are done, ends it with the record's code, having
// saved what was measured, and says so. It ends in bounded time either way, as a replayed record is
// never connected again.
TEST(CmdLineEngine, ADamagedRecordEndsTheAnalysisWithItsCode)
{
    using Bytes = std::vector<unsigned char>;
    struct Case {
        const char* what;
        std::function<void(Bytes&, long, long)> spoil; // the data, where its third block begins, a block's length
        int32_t code;
        uint32_t stored = 1; // results of the first measurement
    };
    const auto fillThird = [](unsigned char value) {
        return [value](Bytes& data, long third, long block) { std::fill_n(data.begin() + third, block, value); };
    };
    const std::vector<Case> cases {
        { "13 bytes lost inside the third block",
            [](Bytes& data, long third, long) { data.erase(data.begin() + third + 100, data.begin() + third + 113); },
            0 },
        { "zeroed third block", fillThird(0x00), 0 },
        { "0xFF third block", fillThird(0xFF), 0 },
        { "random third block",
            [](Bytes& data, long third, long block) {
                std::mt19937 random(3);
                std::generate_n(data.begin() + third, block, [&] { return static_cast<unsigned char>(random()); });
            },
            0 },
        { "repeated third block",
            [](Bytes& data, long third, long block) {
                const Bytes copy(data.begin() + third, data.begin() + third + block);
                data.insert(data.begin() + third + block, copy.begin(), copy.end());
            },
            0 },
        { "damage from the middle to the end, before the measurements have their blocks",
            [](Bytes& data, long, long) { std::fill(data.begin() + static_cast<long>(data.size() / 2), data.end(), 0); },
            CmdLineEngine::RecordNotRead, 0 },
        { "damage over the last two blocks, which the measurements no longer need",
            [](Bytes& data, long, long block) { std::fill(data.end() - 2 * block, data.end(), 0); }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        analyser_test::SampleData sample;
        ProjectRecorder record;
        ASSERT_EQ(record.open(PathTable::current().recorderFolder, L"Sample"), 0);
        const auto block = static_cast<long>(record.getBlockSize());
        record.close();
        const fs::path file = sample.data / "Orvrecorder/Sample/data";
        Bytes data = testing_support::readBytes(file);
        ASSERT_GT(static_cast<long>(data.size()), 6 * block);
        c.spoil(data, 2 * block, block);
        testing_support::writeBytes(file, data);

        testing_support::LogCapture log;
        ::testing::internal::CaptureStderr();
        std::future<int32_t> result = std::async(std::launch::async, [&] {
            CmdLineEngine engine(L"Sample", sample.project(), 0);
            engine.Run();
            return engine.result();
        });
        if (result.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
            ADD_FAILURE() << "the analysis did not end";
            std::_Exit(1);
        }
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.get(), c.code) << errors;
        const std::string logged = log.text();
        size_t connects = 0;
        for (size_t at = logged.find("connect begin"); at != std::string::npos; at = logged.find("connect begin", at + 1)) {
            ++connects;
        }
        EXPECT_EQ(connects, 1u) << "the record is never connected again";
        if (c.code != 0) {
            EXPECT_NE(errors.find("Record could not be read to its end"), std::string::npos) << errors;
        }
        ProjectAnalyser project;
        ASSERT_EQ(project.open(sample.analyser, L"Sample"), 0);
        EXPECT_EQ(StoredResult(project, 1).count, c.stored);
    }
}

// A project that another Orv writes (it holds the project folder's lock) is left as it is.
TEST(CmdLineEngine, AProjectThatAnotherOrvWritesIsLeftAlone)
{
    analyser_test::SampleData sample;
    const fs::path folder = sample.data / "Orvanalyser/Sample";
    const std::vector<unsigned char> script = testing_support::readBytes(folder / "script");
    platform::FolderLock writing;
    ASSERT_EQ(writing.acquire(folder), platform::FolderLock::Acquired);
    int32_t result = 0;
    ::testing::internal::CaptureStderr();
    {
        CmdLineEngine engine(L"Sample", sample.project(), 0);
        engine.Run();
        result = engine.result();
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, CmdLineEngine::ProjectInUse);
    EXPECT_NE(errors.find("Project is being written by another Orv"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(folder / "data/Data_00001.bin"));
    EXPECT_EQ(testing_support::readBytes(folder / "script"), script);

    writing.release();
    CmdLineEngine engine(L"Sample", sample.project(), 0);
    engine.Run();
    EXPECT_EQ(engine.result(), 0) << "once the other has let go";
}

// A folder that refuses the results or the script ends the analysis with the saving code, and the
// project claims no result that its files do not hold.
TEST(CmdLineEngine, AFolderThatCannotBeWrittenEndsWithSavingAndClaimsNoMissingResult)
{
    const struct {
        const char* what;
        const char* readOnly; // below the project folder
        bool resultsStored;
    } cases[] = {
        { "read-only data folder", "data", false },
        { "read-only project folder", "", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        analyser_test::SampleData sample;
        const fs::path folder = sample.data / "Orvanalyser/Sample";
        fs::create_directory(folder / "data");
        const std::vector<unsigned char> script = testing_support::readBytes(folder / "script");
        testing_support::LogCapture log;
        int32_t result = 0;
        {
            testing_support::ReadOnlyFolder readOnly(folder / c.readOnly);
            CmdLineEngine engine(L"Sample", sample.project(), 0);
            engine.Run();
            result = engine.result();
        }
        EXPECT_EQ(result, CmdLineEngine::DataNotSaved);
        EXPECT_TRUE(log.contains("Engine error: Data could not be saved"));
        EXPECT_EQ(fs::exists(folder / "data/Data_00001.bin"), c.resultsStored);

        ProjectAnalyser project;
        ASSERT_EQ(project.open(sample.analyser, L"Sample"), 0);
        for (uint32_t id = 1; id <= 5; ++id) {
            EXPECT_EQ(project.getNodeById(id)->content.measurement()->measuredState, 0) << id;
        }
        ProjectInfo info;
        loadProjectInfo(sample.analyser, L"Sample", info);
        EXPECT_EQ(info.measuredState, 0);
        if (c.resultsStored) {
            EXPECT_EQ(testing_support::readBytes(folder / "script"), script) << "the old script stays whole";
            EXPECT_TRUE(log.contains("Project could not be saved")) << log.text();
        }
    }
}

TEST(CmdLineEngine, ARunThatStopsBeforeThePrepareStartsNoOnlineLink)
{
    struct Case {
        const char* what;
        std::wstring record;
        std::string project;
        uint32_t set;
    };
    const Case cases[] {
        { "no record", L"", "Sample", 0 },
        { "missing project", L"Sample", "Gone", 0 },
        { "unknown set", L"Sample", "Sample", 77 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        analyser_test::SampleData sample;
        const std::string config = unicodeFileBytes(L"[Queue]\r\nuse queue=2\r\n");
        testing_support::writeBytes(
            sample.data / "online.cfg", std::vector<unsigned char>(config.begin(), config.end()));
        const fs::path regulatorLogs = platform::fsPath(PathTable::current().regulatorLogFolder());
        fs::create_directories(regulatorLogs);
        testing_support::writeBytes(regulatorLogs / "earlier.log", { 'x' });
        testing_support::LogCapture log;
        CmdLineEngine engine(c.record, sample.project(c.project), c.set);
        engine.Run();
        EXPECT_NE(engine.result(), 0);
        EXPECT_FALSE(log.contains("registering OnlineInterface"));
        EXPECT_TRUE(fs::exists(regulatorLogs / "earlier.log")) << "the regulator logs are emptied only by a run";
    }
}

namespace {

// Runs the analysis of the sample in a traced child process and returns its result code.
int32_t analyseTraced(const analyser_test::SampleData& sample,
    const std::function<testing_support::TraceStep(const testing_support::TracedCall&)>& onCall)
{
    return testing_support::runTraced(
        [&sample] {
            CmdLineEngine engine(L"Sample", sample.project(), 0);
            engine.Run();
            return engine.result();
        },
        onCall);
}

} // namespace

// A failed rename of the saving phase is a failed save, also that of the project's summary.
TEST(CmdLineEngine, AProjectFolderThatVanishesBeforeTheLastRenameEndsWithSaving)
{
    analyser_test::SampleData sample;
    testing_support::LogCapture log;
    bool scriptWritten = false;
    bool removed = false;
    const int32_t result = analyseTraced(sample, [&](const testing_support::TracedCall& call) {
        const std::string target = call.renamedTo();
        scriptWritten = scriptWritten || target.ends_with("/Orvanalyser/Sample/script");
        if (scriptWritten && !removed && target.ends_with("/Orvanalyser/Sample/info")) {
            fs::remove_all(sample.data / "Orvanalyser/Sample");
            removed = true;
        }
        return testing_support::TraceStep::Go;
    });
    ASSERT_TRUE(removed);
    EXPECT_EQ(result, CmdLineEngine::DataNotSaved);
    EXPECT_TRUE(log.contains("Engine error: Data could not be saved")) << log.text();
    EXPECT_FALSE(log.contains("SaveData OK"));
}

// Results reported saved outlast a power loss: each result file is synced once after its record
// is written, and the folder that holds them once after that, before the script claims them.
TEST(CmdLineEngine, SavingSyncsEachResultFileAndTheirFolderOnce)
{
    analyser_test::SampleData sample;
    const std::string data = (sample.data / "Orvanalyser/Sample/data").string();
    std::map<std::string, int> syncs;
    std::map<std::string, int> writesAfterSync;
    std::vector<std::string> order;
    const int32_t result = analyseTraced(sample, [&](const testing_support::TracedCall& call) {
        if (call.number == SYS_fsync || call.number == SYS_fdatasync) {
            const std::string file = call.descriptorPath(0);
            ++syncs[file];
            order.push_back(file);
        } else if (call.number == SYS_pwrite64 || call.number == SYS_write || call.number == SYS_ftruncate) {
            const std::string file = call.descriptorPath(0);
            if (syncs.count(file) != 0) {
                ++writesAfterSync[file];
            }
        } else if (!call.renamedTo().empty()) {
            order.push_back("rename " + call.renamedTo());
        }
        return testing_support::TraceStep::Go;
    });
    ASSERT_EQ(result, 0);
    std::vector<size_t> resultSyncs;
    for (uint32_t id = 1; id <= 5; ++id) {
        const std::string file = data + fmt::format("/Data_{:05}.bin", id);
        SCOPED_TRACE(file);
        EXPECT_EQ(syncs[file], 1);
        EXPECT_EQ(writesAfterSync[file], 0) << "synced after its last change";
        resultSyncs.push_back(std::find(order.begin(), order.end(), file) - order.begin());
    }
    EXPECT_EQ(syncs[data], 1);
    const size_t folderSync = std::find(order.begin(), order.end(), data) - order.begin();
    const size_t scriptRename = std::find_if(order.begin(), order.end(), [](const std::string& step) {
        return step.starts_with("rename ") && step.ends_with("/Sample/script");
    }) - order.begin();
    EXPECT_GT(folderSync, *std::max_element(resultSyncs.begin(), resultSyncs.end()));
    EXPECT_LT(folderSync, scriptRename);
    EXPECT_LT(scriptRename, order.size());
}

// A result file that links out of the project is not followed: the save fails and the file it
// points to stays as it was.
TEST(CmdLineEngine, AResultFileLinkedOutOfTheProjectIsRefused)
{
    analyser_test::SampleData sample;
    const fs::path outside = sample.temp / "outside";
    fs::create_directories(outside);
    testing_support::writeBytes(outside / "victim.txt", { 'v', 'i', 'c', 't', 'i', 'm', '\n' });
    const fs::path data = sample.data / "Orvanalyser/Sample/data";
    fs::create_directories(data);
    fs::create_symlink("../../../../outside/victim.txt", data / "Data_00005.bin");
    ASSERT_TRUE(fs::exists(data / "Data_00005.bin")) << "the link leads to the file outside";
    testing_support::LogCapture log;
    ::testing::internal::CaptureStderr();
    {
        CmdLineEngine engine(L"Sample", sample.project(), 0);
        engine.Run();
        EXPECT_EQ(engine.result(), CmdLineEngine::DataNotSaved);
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Data could not be saved"), std::string::npos) << errors;
    EXPECT_TRUE(log.contains("Data_00005.bin is a link: not written")) << log.text();
    EXPECT_EQ(testing_support::readBytes(outside / "victim.txt"),
        (std::vector<unsigned char> { 'v', 'i', 'c', 't', 'i', 'm', '\n' }));
    EXPECT_EQ(fs::directory_iterator(outside)->path().filename(), "victim.txt");
    EXPECT_TRUE(fs::is_symlink(data / "Data_00005.bin"));
}
