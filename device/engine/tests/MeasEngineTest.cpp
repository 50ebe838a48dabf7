/*
 * Runs MeasEngine through whole measurements on the computed, demo and emulated units and checks
 * values, header times, unit statuses, error texts and log entries. A normal run goes in one
 * order: choose the unit source, open() with the run's inputs, addBuffer() for each measurement,
 * prepare(), start(), then poll isRunning() until it is false. The engine measures into buffers
 * the test owns through raw pointers, so it has to be stopped before those measurements are
 * destroyed. Instrument state, settings and the project folder are process-wide, so what one step
 * sets there is seen by the steps after it.
 */
#include "device/engine/MeasEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/buffer/DataBufferRecord.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/buffer/DataBufferTime.h"
#include "core/util/FileTime.h"
#include "device/engine/CountDownTracker.h"
#include "device/engine/RunIndicators.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include "core/settings/ModuleSettings.h"
#include "core/result/TrendClock.h"
#include "core/paths/PathTable.h"
#include "core/project/AnalyserProjectFolder.h"
#include "device/engine/tests/UnitSequenceRecord.h"
#include "device/usb/UsbUnitTable.h"
#include "testing/EmulatedUnit.h"
#include "testing/FileSizeLimit.h"
#include "testing/PtyPeer.h"
#include "core/instrument/InstrumentState.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/UnitConversion.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "testing/LogCapture.h"
#include "testing/WaitUntil.h"
#include "text/sections/MessagesTexts.h"

using namespace processor_testing;
using testing_support::waitUntil;

namespace {

class EngineTest : public testing::Test {
protected:
    // The computed unit is the default source. A test that wants the demo or hardware source
    // switches after this and before it opens the engine.
    void SetUp() override
    {
        k6200::InstrumentState::instance().useComputedUnits();
        engine.filterEnvironment() = filter_test::committedEnvironment();
    }
    // Called after the locals of the test body are already destroyed, so it comes too late to
    // protect a test's measurements; StopsAtEnd does that. It still frees the engine when an
    // ASSERT leaves a test early.
    void TearDown() override
    {
        engine.stopAndFreeAll();
        k6200::setAnalyserProjectFolder(L"");
    }

    // Gives a wideband measurement one common setup, a band up to 1000 Hz and 4096 samples, so
    // tests differ only in the detector. A test that wants another band or channel sets it after
    // this call and calls rebind() again, as the later values have to win.
    static void overall(Measurement& m, uint32_t detector)
    {
        const float fmax = 1000.0f;
        uint32_t samples = 4096;
        m.params().setBandFmax(&fmax);
        m.params().setDetectType(&detector);
        m.params().setSampleCount(&samples);
        m.rebind();
    }

    static void spectrum(Measurement& m, float fmax, uint32_t lines)
    {
        m.params().setLineCount(&lines);
        m.params().setBandFmax(&fmax);
        m.rebind();
    }

    // The unit's status value serves as its count of results begun, one per unit however many
    // buffers the unit fills. It moves while the loop runs, so tests wait with >= or > unless the
    // loop cannot go on by itself.
    static int32_t results(int unitIndex = 0)
    {
        return k6200::InstrumentState::instance().unit(unitIndex)->status.value();
    }

    // Each wide character is cut to one char, which keeps ASCII texts intact and no others. Every
    // text is followed by a bar, so an exact comparison has to end in one; no texts give an empty
    // string.
    static std::string narrow(const std::vector<std::wstring>& texts)
    {
        std::string all;
        for (const std::wstring& text : texts) {
            all += std::string(text.begin(), text.end()) + "|";
        }
        return all;
    }

    // Works on the fixture's engine only; tests with an engine of their own call addBuffer()
    // directly. The return value and the status are checked apart, since a refusal has to come
    // with the right code.
    bool add(Measurement& m, int32_t expectedStatus = 0)
    {
        // Starts at -1 so that a status addBuffer() never wrote cannot pass for 0 or for an
        // expected refusal code.
        int32_t status = -1;
        const bool added = engine.addBuffer(m.buffer.get(), status, errors, warnings);
        EXPECT_EQ(status, expectedStatus);
        return added;
    }

    // Suits only runs that end by themselves, as in stop mode 0. A failed ASSERT in here leaves
    // this helper but not the test that called it, so the caller's checks still run.
    void runToEnd()
    {
        ASSERT_TRUE(engine.prepare(errors));
        ASSERT_TRUE(engine.start());
        ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); }));
    }

    // Members are destroyed from the last to the first: the engine goes while the log capture and
    // the instrument reset still exist, and may use both until its end.
    InstrumentReset instrument;
    testing_support::LogCapture log;
    MeasEngine engine;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> warnings;
};

// Stops the engine before the measurements of a test go away.
struct StopsAtEnd {
    // Has to be declared after the measurements it guards. Locals are destroyed in reverse order,
    // so the engine is stopped and freed while their buffers still exist, also when an ASSERT
    // returns early.
    MeasEngine& engine;
    ~StopsAtEnd() { engine.stopAndFreeAll(); }
};

// The emulated unit's engine with a record measurement (node 3) of the first input at the unit's
// rate into the open project, length in minutes (0: until the run is stopped).
struct RecordingRun {
    // Sets everything up but opens nothing, so a test can still change the surroundings, such as
    // the room on the disc, before start(). The member engine already exists here and holds the
    // driver and the table that this body fills.
    explicit RecordingRun(float length)
    {
        driver.add("EMU0001");
        table.set(0, "EMU0001");
        k6200::InstrumentState::instance().useHardwareUnits();
        k6200::setAnalyserProjectFolder(platform::widePath(project.path()));
        hardware.filterEnvironment() = filter_test::committedEnvironment();
        k6200::RecordParams& params = *record.params().params<k6200::RecordParams>();
        params.recordSettings.samplingRate = 65536;
        // One flag for each of the unit's four inputs; only the first is recorded.
        params.recordSettings.acEnable = { 1, 0, 0, 0 };
        params.triggerSettings.lengthLimit = length;
        record.rebind();
    }

    // Opens, fills and starts the engine with the record and the other measurements, in the stop
    // mode (-1: the unit's own).
    testing::AssertionResult start(const std::vector<Measurement*>& others, int32_t stopMode = -1)
    {
        std::vector<std::wstring> errors;
        std::vector<std::wstring> warnings;
        if (!hardware.open(RunInputs::current(), errors)) {
            return testing::AssertionFailure() << "not opened";
        }
        // 0 is a stop mode of its own, so only negative values mean that the mode is left alone.
        // The mode is set between opening and adding buffers, the order the other tests keep too.
        if (stopMode >= 0) {
            hardware.setUnitsStopMode(stopMode);
        }
        // The record is added ahead of the others. The first refused buffer ends the start, and
        // its node number and status go into the failure text.
        std::vector<Measurement*> all { &record };
        all.insert(all.end(), others.begin(), others.end());
        for (Measurement* m : all) {
            int32_t status = -1;
            if (!hardware.addBuffer(m->buffer.get(), status, errors, warnings)) {
                return testing::AssertionFailure() << "buffer " << m->node.id << " refused, status " << status;
            }
        }
        if (!hardware.prepare(errors) || !hardware.start()) {
            return testing::AssertionFailure() << "not started";
        }
        return testing::AssertionSuccess();
    }

    // The folder name carries the record's node number in five digits, so it has to change
    // together with the 3 given to the record member.
    std::filesystem::path records() const { return project.path() / "records" / "Records_00003"; }
    // The files of the run's one recording.
    std::filesystem::path recording() const
    {
        std::vector<std::filesystem::path> made;
        // The iterator throws when the folder does not exist, so this may be called only once the
        // run has created it.
        for (const auto& entry : std::filesystem::directory_iterator(records())) {
            made.push_back(entry.path());
        }
        EXPECT_EQ(made.size(), 1u);
        // The size check above does not stop the function, so the empty case is handled here:
        // front() of an empty vector would be undefined.
        return made.empty() ? std::filesystem::path() : made.front();
    }

    testing_support::EmulatedUnitDriver driver;
    UsbUnitTable table;
    testing_support::TempDir project;
    // Declared after the driver and the table because members are initialised in order of
    // declaration and the engine is built from both. For the same reason it is destroyed before
    // them.
    MeasEngine hardware { nullptr, driver, table };
    Measurement record { k6200::DataTypeRecord, 3 };
    // The engine lets go of the record before it goes.
    StopsAtEnd stop { hardware };
};

} // namespace

// A run measures the instrument its starter gives: an instrument without units has no channel for
// a measurement, though the program's own instrument has one.
TEST_F(EngineTest, ARunMeasuresTheInstrumentItWasGiven)
{
    // Declared ahead of everything else in the test, so the instrument the engine is pointed at
    // outlives the measurement and the stop at the end.
    k6200::InstrumentState withoutUnits;
    RunInputs given = RunInputs::current();
    given.instrument = &withoutUnits;
    ASSERT_TRUE(engine.open(given, errors));
    Measurement rms(k6200::DataTypeWideband, 1);
    overall(rms, k6200::DetectorRms);
    StopsAtEnd stop { engine };
    EXPECT_FALSE(add(rms, 3)) << "no unit of the given instrument has the channel";

    // The same engine and the same measurement, opened with the program's own instrument: now the
    // buffer is accepted, so the refusal came from the given instrument and not from the
    // parameters.
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    EXPECT_TRUE(add(rms)) << narrow(errors);
}

// The computed unit gives a 50 Hz cosine of 1 mm/s RMS on input 1 and one tacho pulse per period.
TEST_F(EngineTest, OneResultOfEveryMeasurementFromTheComputedUnit)
{
    testing_support::TempDir folder;
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    Measurement rms(k6200::DataTypeWideband, 1);
    overall(rms, k6200::DetectorRms);
    Measurement peak(k6200::DataTypeWideband, 2);
    overall(peak, k6200::DetectorPeak);
    Measurement lines(k6200::DataTypeSpec, 3);
    spectrum(lines, 800.0f, 400); // 2 Hz lines: 50 Hz is line 25
    Measurement waveform(k6200::DataTypeTime, 4);
    Measurement speed(k6200::DataTypeSpeed, 5);
    // In hertz the speed reads as the tacho frequency itself: one pulse per period of 50 Hz gives
    // 50, where revolutions per minute would give 3000.
    const k6200::Unit hertz(k6200::UnitHertz);
    speed.params().setUnit(&hertz);
    speed.rebind();
    StopsAtEnd stop { engine };
    for (Measurement* m : { &rms, &peak, &lines, &waveform, &speed }) {
        ASSERT_TRUE(add(*m)) << narrow(errors);
    }
    ASSERT_EQ(engine.devices().size(), 1u) << "one module for the unit";
    ASSERT_TRUE(engine.prepare(errors));
    // The value files are opened between prepare() and start(), so they are ready before the first
    // result. A file is named by its node number in five digits, hence 00001.txt for the
    // measurement of node 1.
    ASSERT_TRUE(engine.openValueFiles(platform::widePath(folder.path())));
    const FILETIME before = fileTimeNowUtc();
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); })) << "stop mode 0 ends by itself";

    const ResultHeader& first = rms.buffer->header;
    for (Measurement* m : { &peak, &lines, &waveform, &speed }) {
        // Compared to the tick, with no tolerance: measurements of different kinds and lengths
        // still share one beginning.
        EXPECT_EQ(fileTimeTicks(m->buffer->header.acquisitionTime), fileTimeTicks(first.acquisitionTime))
            << "results began once, for every processor together";
    }
    EXPECT_NEAR(rms.as<k6200::DataBufferStatic>().value, 1.0, 0.01);
    // A cosine of RMS 1 has a peak of the square root of 2, about 1.414.
    EXPECT_NEAR(peak.as<k6200::DataBufferStatic>().value, std::sqrt(2.0), 0.02);
    const auto& spec = lines.as<k6200::DataBufferSpec>();
    // An ASSERT because the next checks index the amplitudes; a shorter result would be read past
    // its end.
    ASSERT_EQ(spec.header.dataLength, 401u);
    EXPECT_NEAR(spec.amplitude[25], 1.0, 0.02);
    EXPECT_LT(spec.amplitude[30], 0.01);
    const auto& time = waveform.as<k6200::DataBufferTime>();
    ASSERT_GT(time.header.dataLength, 0u);
    EXPECT_NEAR(time.maximum, std::sqrt(2.0), 0.03);
    EXPECT_NEAR(speed.as<k6200::DataBufferStatic>().value, 50.0, 0.1);
    for (Measurement* m : { &rms, &peak, &lines, &waveform, &speed }) {
        const ResultHeader& header = m->buffer->header;
        EXPECT_EQ(header.nodeId, m->node.id);
        EXPECT_EQ(header.averages, 1);
        // The acquisition time may lie up to one second before the clock reading taken ahead of
        // start().
        EXPECT_GE(fileTimeTicks(header.acquisitionTime), fileTimeTicks(before) - kFileTimeTicksPerSecond);
        EXPECT_NEAR(header.speed, 50.0, 0.5) << "the tacho's speed at the beginning of the result";
        EXPECT_TRUE(m->buffer->hasResult);
    }
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "00001.txt")) << "the overall value's value file";
    EXPECT_EQ(k6200::InstrumentState::instance().unit(0)->status.errorCode(), 0);
}

// The demo source's 100 Hz tone of 1000 units RMS through a sensor of 1000 mV/g is 1 g RMS, with a
// tacho pulse at every upward zero crossing.
TEST_F(EngineTest, TheDemoToneThroughEveryDetectorSpectrumWaveformAndSpeed)
{
    testing_support::TempDir data;
    std::filesystem::create_directory(data / "demo");
    const std::string tone = "0 100 1\n";
    testing_support::writeBytes(data / "demo" / "tone.txt", { tone.begin(), tone.end() });
    // The setting below holds only the file's name; the file itself lies in the demo folder under
    // this data path. Both are in place before the demo source is chosen and the engine opened.
    k6200::PathTable::build(platform::widePath(data.path()));
    GlobalSettings::live().demoFile = L"tone.txt";
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.useDemoUnits();
    const k6200::Unit g(k6200::UnitG);
    // This is a copy of the sensor, so the changes to its unit and sensitivity reach the
    // instrument only through setAcSensor() below.
    k6200::SensorAC accelerometer = *state.acSensor(0);
    accelerometer.unit = g;
    accelerometer.sensitivity = 1000.0f;
    state.setAcSensor(0, accelerometer);
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));

    struct Detector {
        uint32_t type;
        double expected;
    };
    const double root2 = std::sqrt(2.0);
    // Expected values for a sine of RMS 1: peak 1.414, peak to peak 2.828, crest 1.414 / 1,
    // kurtosis 1.5 and mean of the rectified signal 2 * 1.414 / pi = 0.900. The scaled detectors
    // derive peak values from the RMS, which for a pure sine agree with the true ones.
    const Detector detectors[] = { { k6200::DetectorRms, 1.0 }, { k6200::DetectorPeak, root2 },
        { k6200::DetectorPeakPeak, 2.0 * root2 }, { k6200::DetectorCrest, root2 }, { k6200::DetectorKurtosis, 1.5 },
        { k6200::DetectorAverage, 2.0 * root2 / std::numbers::pi }, { k6200::DetectorScaledPeak, root2 },
        { k6200::DetectorScaledPeakPeak, 2.0 * root2 } };
    // Held by pointer so that no measurement moves when the vector grows.
    std::vector<std::unique_ptr<Measurement>> overalls;
    for (const Detector& d : detectors) {
        // Adding 10 to the detector type keeps these node numbers apart from nodes 2 to 4 used
        // below.
        overalls.push_back(std::make_unique<Measurement>(k6200::DataTypeWideband, 10 + d.type));
        // The unit is set ahead of overall(), whose closing rebind() then covers it too.
        overalls.back()->params().setUnit(&g);
        overall(*overalls.back(), d.type);
    }
    Measurement lines(k6200::DataTypeSpec, 2);
    lines.params().setUnit(&g);
    spectrum(lines, 800.0f, 400); // 2 Hz lines: 100 Hz is line 50
    Measurement waveform(k6200::DataTypeTime, 3);
    waveform.params().setUnit(&g);
    waveform.rebind();
    Measurement speed(k6200::DataTypeSpeed, 4);
    const k6200::Unit hertz(k6200::UnitHertz);
    speed.params().setUnit(&hertz);
    speed.rebind();
    StopsAtEnd stop { engine };
    for (auto& m : overalls) {
        ASSERT_TRUE(add(*m)) << narrow(errors);
    }
    for (Measurement* m : { &lines, &waveform, &speed }) {
        ASSERT_TRUE(add(*m)) << narrow(errors);
    }
    runToEnd();

    for (size_t i = 0; i < overalls.size(); ++i) {
        // The tolerance is 2 percent of the expected value, so the large detectors get more room:
        // 0.057 for peak to peak, 0.02 for RMS.
        EXPECT_NEAR(overalls[i]->as<k6200::DataBufferStatic>().value, detectors[i].expected, 0.02 * detectors[i].expected)
            << "detector " << detectors[i].type;
    }
    const auto& spec = lines.as<k6200::DataBufferSpec>();
    ASSERT_EQ(spec.header.dataLength, 401u);
    EXPECT_NEAR(spec.amplitude[50], 1.0, 0.02);
    EXPECT_LT(spec.amplitude[60], 0.01);
    EXPECT_NEAR(waveform.as<k6200::DataBufferTime>().maximum, root2, 0.03);
    EXPECT_NEAR(speed.as<k6200::DataBufferStatic>().value, 100.0, 0.2);
    EXPECT_NEAR(lines.buffer->header.speed, 100.0, 0.5);
    EXPECT_EQ(state.unit(0)->status.errorCode(), 0);
    EXPECT_TRUE(log.contains("MeasLoop BEGIN (DEMO)"));
}

TEST_F(EngineTest, RefusedBuffersGiveTheirStatusAndText)
{
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    struct Case {
        const char* what;
        std::function<void(Measurement&)> change;
        int32_t status;
        std::string text;
    };
    // Channels count from 0 across all units with four inputs each, so 4 is the first input of a
    // second unit, and this instrument has only one.
    const uint8_t fifthInput = 4;
    const Case cases[] = {
        { "a channel no unit has", [&](Measurement& m) { m.params().setChannel1(&fifthInput); m.rebind(); }, 3,
            "incorrect channels" },
        { "a type without processor", [](Measurement& m) { m.params() = k6200::MeasParams(static_cast<k6200::DataType>(5)); m.rebind(); },
            10, "A fault of the program stopped the measurement." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that a text left by the case before cannot satisfy the search.
        errors.clear();
        Measurement m(k6200::DataTypeWideband);
        overall(m, k6200::DetectorRms);
        c.change(m);
        // The measurement goes at the end of each pass while the engine stays open. That works
        // because a refused buffer gets no module, which the check of devices() at the end
        // confirms.
        EXPECT_FALSE(add(m, c.status));
        EXPECT_TRUE(narrow(errors).find(c.text) != std::string::npos) << narrow(errors);
    }
    errors.clear();
    int32_t status = -1;
    // Bypasses add(), which always passes a measurement's buffer. A null buffer gives the same
    // status as a type without processor, and exactly one text for the user, while the details go
    // to the log only.
    EXPECT_FALSE(engine.addBuffer(nullptr, status, errors, warnings));
    EXPECT_EQ(status, 10);
    EXPECT_EQ(errors, std::vector<std::wstring> { MessagesTexts.InternalFault.str() }) << "no internals, and said once";
    EXPECT_TRUE(log.contains("CreateDataProcessor: null buffer"));
    EXPECT_TRUE(log.contains("MeasEngine: null pModul"));
    EXPECT_TRUE(engine.devices().empty()) << "no module for refused buffers";
    EXPECT_FALSE(engine.hasWork());
}

// A coefficient file a measurement's filters need, missing or damaged, fails the start with the
// file named (the first the filters need; the log keeps the detail); one the measurement does not
// need changes nothing.
TEST_F(EngineTest, ALackingCoefficientFileFailsTheStartWhereAFilterNeedsIt)
{
    // A lower band limit of 0 asks for no high-pass, so HP.txt is not needed. A case with a null
    // fmin keeps the measurement's own limit, and that one does need the file.
    const float noHighPass = 0.0f;
    struct Case {
        const char* what;
        bool folder;
        const char* cutShort;
        const float* fmin;
        // The file the error text has to name; null means that the start is expected to succeed.
        const char* named;
        const char* removed = nullptr;
    };
    const Case cases[] = {
        { "no coefficient folder", false, nullptr, nullptr, "HP.txt" },
        { "a high-pass file cut short", true, "HP.txt", nullptr, "HP.txt" },
        { "the same without a high-pass", true, "HP.txt", &noHighPass, nullptr },
        { "a low-pass file cut short", true, "LP.txt", &noHighPass, "LP.txt" },
        { "a low-pass file missing", true, nullptr, &noHighPass, "LP.txt", "LP.txt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir temp;
        const auto folder = temp / "Orvcoef";
        if (c.folder) {
            std::filesystem::copy(filter_test::coefficientFolder(), folder);
        }
        // Both changes below are made to the copy only. They need a case that copies the folder:
        // resize_file() throws on a missing file, while remove() would do nothing and say nothing.
        if (c.cutShort != nullptr) {
            std::filesystem::resize_file(folder / c.cutShort, 200);
        }
        if (c.removed != nullptr) {
            std::filesystem::remove(folder / c.removed);
        }
        engine.filterEnvironment().coefficientFolder = folder;
        errors.clear();
        ASSERT_TRUE(engine.open(RunInputs::current(), errors));
        Measurement m(k6200::DataTypeSpec);
        if (c.fmin != nullptr) {
            m.params().setBandFmin(c.fmin);
        }
        spectrum(m, 1600.0f, 400);
        ASSERT_TRUE(add(m));
        // Opening and adding succeed in each case; a lacking file shows only here, when the start
        // is prepared.
        EXPECT_EQ(engine.prepare(errors), c.named == nullptr) << narrow(errors);
        if (c.named != nullptr) {
            const std::string file = (folder / c.named).string();
            // The whole text is compared, with the bar narrow() puts after it, so a second error
            // would fail the check as well.
            EXPECT_EQ(narrow(errors), "The filter coefficient file " + file + " is missing or damaged.\nInstall the program again.|");
            EXPECT_TRUE(log.contains("coefficient file " + file + " missing or damaged"));
        } else {
            EXPECT_TRUE(errors.empty()) << narrow(errors);
        }
        // Frees the module before this pass's measurement and temporary folder go, and leaves the
        // engine empty for the next case.
        engine.stopAndFreeAll();
    }
}

// The start reads the coefficient files themselves: no filter is designed before the run, which
// designs each once when it starts (the designs are detail entries of the log).
TEST_F(EngineTest, TheStartChecksTheCoefficientFilesWithoutDesigningFilters)
{
    // The level is global to the program, so a guard restores it however the test ends. Without
    // the detail level the filter entries would be missing anyway, and their absence after
    // prepare() would prove nothing.
    const int level = Log::globalLevel();
    Log::setGlobalLevel(1);
    struct RestoresLevel {
        int level;
        ~RestoresLevel() { Log::setGlobalLevel(level); }
    } restore { level };
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    Measurement m(k6200::DataTypeSpec);
    spectrum(m, 1600.0f, 400);
    StopsAtEnd stop { engine };
    ASSERT_TRUE(add(m));
    ASSERT_TRUE(engine.prepare(errors)) << narrow(errors);
    EXPECT_FALSE(log.contains("LOPASS FILTER"));
    EXPECT_FALSE(log.contains("HIPASS FILTER"));
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); }));
    // The same entries have to appear once the run has started, which shows that the checks before
    // it looked for texts the log really writes.
    EXPECT_TRUE(log.contains("LOPASS FILTER"));
    EXPECT_TRUE(log.contains("HIPASS FILTER"));
}

TEST_F(EngineTest, ARunWithoutModulesEndsAtOnce)
{
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    runToEnd();
    // Looks like a repetition, but a failure inside runToEnd() returns only from that helper; this
    // line still tests the state itself.
    EXPECT_FALSE(engine.isRunning());
}

TEST_F(EngineTest, SeveralUnitsRunOneModuleEach)
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 2);
    // Chosen again because SetUp() made its choice before these units existed.
    state.useComputedUnits();
    k6200::SensorAC velocity = *state.acSensor(0);
    velocity.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    velocity.sensitivity = 100.0f;
    // Two units of four inputs make eight channels; each gets the same sensor so that either unit
    // gives 1 mm/s RMS.
    for (int32_t channel = 0; channel < 8; ++channel) {
        state.setAcSensor(channel, velocity);
    }
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    Measurement first(k6200::DataTypeWideband, 1);
    overall(first, k6200::DetectorRms);
    Measurement second(k6200::DataTypeWideband, 2);
    overall(second, k6200::DetectorPeak);
    Measurement other(k6200::DataTypeWideband, 3);
    overall(other, k6200::DetectorRms);
    // Channel 4 is input 0 of the second unit, as 4 / 4 = 1 with no remainder.
    const uint8_t secondUnitFirstInput = 4;
    other.params().setChannel1(&secondUnitFirstInput);
    other.rebind();
    StopsAtEnd stop { engine };
    for (Measurement* m : { &first, &second, &other }) {
        ASSERT_TRUE(add(*m)) << narrow(errors);
    }
    ASSERT_EQ(engine.devices().size(), 2u) << "two buffers of one unit share its module";
    runToEnd();
    EXPECT_NEAR(first.as<k6200::DataBufferStatic>().value, 1.0, 0.01);
    EXPECT_NEAR(second.as<k6200::DataBufferStatic>().value, std::sqrt(2.0), 0.02);
    EXPECT_NEAR(other.as<k6200::DataBufferStatic>().value, 1.0, 0.01);
    // The first unit fills two buffers but still counts one result.
    EXPECT_EQ(results(0), 1);
    EXPECT_EQ(results(1), 1);
}

TEST_F(EngineTest, LockPauseAndStopWhileTheLoopsRun)
{
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    engine.setUnitsStopMode(2);
    Measurement m(k6200::DataTypeWideband);
    overall(m, k6200::DetectorRms);
    StopsAtEnd stop { engine };
    ASSERT_TRUE(add(m));
    ASSERT_TRUE(engine.prepare(errors));
    ASSERT_TRUE(engine.start());
    // The beginning of the second result means that the first is finished, so the buffer holds a
    // value when the loop below reads it.
    ASSERT_TRUE(waitUntil([] { return results() >= 2; })) << "stop mode 2 begins result after result";

    // Locked from another thread, the results stay as they are and the loop waits.
    for (int i = 0; i < 20; ++i) {
        engine.lock();
        const double value = m.as<k6200::DataBufferStatic>().value;
        // An EXPECT, so that unlock() is reached on a mismatch too. An ASSERT would return from
        // the test with the engine still locked.
        EXPECT_NEAR(value, 1.0, 0.01);
        engine.unlock();
    }

    // A paused loop waits between blocks outside every lock: the page can still lock the engine.
    engine.pause();
    ASSERT_TRUE(engine.paused());
    engine.lock();
    engine.unlock();
    engine.resume();
    // The count is taken after resuming, so only a result begun later can satisfy the wait.
    const int32_t seen = results();
    ASSERT_TRUE(waitUntil([&] { return results() > seen; })) << "resumed";

    engine.stopDevices(false);
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); }));
}

TEST_F(EngineTest, PauseIsRefusedWhileAUnitIsTheHardware)
{
    // Checked without opening a run: with the hardware chosen, pause() leaves paused() false.
    k6200::InstrumentState::instance().useHardwareUnits();
    engine.pause();
    EXPECT_FALSE(engine.paused());
}

TEST_F(EngineTest, ManualTriggerWaitsAndIsStoppedWhileWaiting)
{
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    engine.setUnitsTriggerMode(2);
    engine.setUnitsStopMode(1);
    Measurement m(k6200::DataTypeWideband);
    overall(m, k6200::DetectorRms);
    StopsAtEnd stop { engine };
    ASSERT_TRUE(add(m));
    EXPECT_TRUE(engine.usesSaveTicks());
    ASSERT_TRUE(engine.prepare(errors));
    ASSERT_TRUE(engine.start());
    // A reference to the live status, so each poll below sees what the loop has written since.
    k6200::ModuleStatus& status = k6200::InstrumentState::instance().unit(0)->status;
    ASSERT_TRUE(waitUntil([&] { return status.waitingForTrigger(); })) << "2.5 s of blocks without a trigger";
    EXPECT_EQ(results(), 0);

    // Each save flag is a manual trigger: one result each (a retrigger).
    engine.raiseSaveFlags();
    // An exact comparison is enough here, because the unit begins no further result until the next
    // trigger.
    ASSERT_TRUE(waitUntil([] { return results() == 1; }));
    // A trigger while the result is still measured is not taken; the next one after it is.
    ASSERT_TRUE(waitUntil([&] { return status.waitingForTrigger(); }));
    engine.raiseSaveFlags();
    ASSERT_TRUE(waitUntil([] { return results() == 2; }));

    engine.stopDevices(false);
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); })) << "stopped while waiting for the next trigger";
    // Still 2: stopping while waiting for a trigger begins no result of its own.
    EXPECT_EQ(results(), 2);
}

TEST_F(EngineTest, TheCountDownFollowsTheLongestResultOfTheRun)
{
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    Measurement shortOne(k6200::DataTypeWideband, 1);
    overall(shortOne, k6200::DetectorRms);
    Measurement longOne(k6200::DataTypeTime, 2);
    // 16384 / 4096 = 4 seconds, the longest result of this run. It is above the minimum of 2 set
    // below but under the minimum of 10 set in the second half.
    uint32_t samples = 16384; // 4 s at 4096/s
    longOne.params().setSampleCount(&samples);
    longOne.rebind();
    StopsAtEnd stop { engine };
    ASSERT_TRUE(add(shortOne));
    ASSERT_TRUE(add(longOne));
    GlobalSettings::live().minimalMeasCountDownGlobal = 2;
    // The tracked buffer is chosen here, so the minimum has to be set first. Only the longest
    // result's buffer gets the count-down mark.
    ASSERT_TRUE(engine.prepare(errors));
    // Refers to the engine's own tracker, so the checks after the second opening read the same
    // object and see it emptied.
    const CountDownTracker& tracker = engine.countDown();
    EXPECT_NEAR(tracker.totalSeconds(), 4.0, 0.01);
    EXPECT_TRUE(longOne.buffer->countdown);
    EXPECT_FALSE(shortOne.buffer->countdown);
    runToEnd();
    EXPECT_GE(tracker.shownSeconds(), 1);

    // Below the minimal count-down nothing is tracked.
    GlobalSettings::live().minimalMeasCountDownGlobal = 10;
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    Measurement again(k6200::DataTypeTime, 3);
    again.params().setSampleCount(&samples);
    again.rebind();
    ASSERT_TRUE(add(again));
    ASSERT_TRUE(engine.prepare(errors));
    EXPECT_EQ(tracker.tracked(), nullptr);
    EXPECT_EQ(tracker.shownSeconds(), 0);
}

namespace {

// A multiplexer on the far side of a pseudo-terminal: it answers every command, the first
// selection of position 2 with an error, and notes what each unit had measured when a command came.
class MultiplexerPeer {
public:
    MultiplexerPeer()
        : thread_([this] { serve(); })
    {
    }
    // The flag is set before joining, and the serving thread looks at it at least every 20 ms
    // while idle. The join ends the thread before the members it uses are destroyed.
    ~MultiplexerPeer()
    {
        stop_ = true;
        thread_.join();
    }
    const std::string& path() const { return pty_.path(); }
    // Returns a copy made under the lock, because the serving thread may append at any moment.
    std::vector<std::string> commands() const
    {
        std::lock_guard guard(lock_);
        return commands_;
    }
    // Results of the second unit when each command arrived.
    std::vector<int32_t> secondUnitResults() const
    {
        std::lock_guard guard(lock_);
        return secondUnitResults_;
    }

private:
    void serve()
    {
        // Bytes are read one at a time and gathered over several rounds; a command is complete at
        // its semicolon, and several may arrive in one go.
        std::string pending;
        while (!stop_) {
            pollfd p { pty_.device(), POLLIN, 0 };
            // The timeout of 20 ms lets the loop see the stop flag when nothing arrives. A timeout
            // and a failed poll are treated alike: try again.
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            char byte = 0;
            if (::read(pty_.device(), &byte, 1) != 1) {
                continue;
            }
            pending += byte;
            if (byte != ';') {
                continue;
            }
            bool refuse = false;
            {
                std::lock_guard guard(lock_);
                // Counted before the command is appended: the first MPX:2; finds 0 earlier ones
                // and is refused, the second finds 1 and is accepted.
                refuse = pending == "MPX:2;" && std::count(commands_.begin(), commands_.end(), pending) == 0;
                commands_.push_back(pending);
                // Appended under the same lock as the command, so equal indices belong together.
                // It is noted before the answer goes out, when the engine cannot yet have measured
                // at the position it asks for. The instrument needs at least two units.
                secondUnitResults_.push_back(k6200::InstrumentState::instance().unit(1)->status.value());
            }
            pending.clear();
            const std::string answer = refuse ? "ERR:1;" : "ACK;";
            EXPECT_EQ(::write(pty_.device(), answer.data(), answer.size()), ssize_t(answer.size()));
        }
    }

    testing_support::PtyPeer pty_;
    mutable std::mutex lock_;
    std::vector<std::string> commands_;
    std::vector<int32_t> secondUnitResults_;
    std::atomic<bool> stop_ { false };
    // Declared last, so that the thread starts only when the terminal, the lock, the lists and the
    // flag it uses are initialised.
    std::thread thread_;
};

} // namespace

TEST_F(EngineTest, MultiplexerStepsThroughThePositionsOfTheUnits)
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 3);
    state.useComputedUnits();
    k6200::SensorAC velocity = *state.acSensor(0);
    velocity.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    velocity.sensitivity = 100.0f;
    for (int32_t unit = 0; unit < 3; ++unit) {
        // Channel unit * 4 is the first input of each unit, giving channels 0, 4 and 8 the same
        // sensor.
        state.setAcSensor(unit * 4, velocity);
        state.unit(unit)->multiplexerPosition = unit + 1;
    }
    // The other end has to listen before open() connects to it. Being declared ahead of the stop
    // at the end, it also keeps answering until the engine has stopped.
    MultiplexerPeer peer;
    ModuleSettings::live().multiplexer.port = 3;
    engine.setMultiplexerDevice(peer.path());
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    ASSERT_NE(engine.multiplexer(), nullptr);
    // In this mode the positions are stepped through again and again, which is why a fifth command
    // can be awaited at all.
    engine.setUnitsStopMode(2);

    std::vector<std::unique_ptr<Measurement>> measurements;
    for (uint8_t unit = 0; unit < 3; ++unit) {
        measurements.push_back(std::make_unique<Measurement>(k6200::DataTypeWideband, 10 + unit));
        Measurement& m = *measurements.back();
        overall(m, k6200::DetectorRms);
        const uint8_t input = static_cast<uint8_t>(unit * 4);
        m.params().setChannel1(&input);
        m.rebind();
    }
    StopsAtEnd stop { engine };
    for (auto& m : measurements) {
        ASSERT_TRUE(add(*m)) << narrow(errors);
    }
    ASSERT_TRUE(engine.prepare(errors));
    EXPECT_TRUE(engine.multiplexerInUse());
    EXPECT_EQ(engine.positions(), (std::vector<int32_t> { 1, 2, 3 }));
    EXPECT_EQ(state.unit(0)->triggerState, 0) << "each position measures once per cycle";
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(waitUntil([&] { return peer.commands().size() >= 5; }));
    engine.stopDevices(false);
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); }));

    const std::vector<std::string> commands = peer.commands();
    // Position 1, position 2 refused, position 2 tried again, position 3, then the next cycle from
    // position 1.
    const std::vector<std::string> cycle { "MPX:1;", "MPX:2;", "MPX:2;", "MPX:3;", "MPX:1;" };
    // Only the first five are compared, since more may arrive before the stop takes effect. The
    // wait above ensures that there are five.
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 5), cycle);
    // Index 2 is the second try for position 2. The count noted then is what the second unit had
    // measured after the refusal.
    EXPECT_EQ(peer.secondUnitResults()[2], 0) << "nothing measured at a position the multiplexer refused";
    for (int32_t unit = 0; unit < 3; ++unit) {
        EXPECT_GE(results(unit), 1) << unit;
    }
}

// A multiplexer the settings name but whose port does not open fails the opening: the run would
// measure inputs it never switched. Without one the engine opens again.
TEST_F(EngineTest, AMultiplexerOutOfReachFailsTheOpeningWithItsReason)
{
    ModuleSettings::live().multiplexer.port = 3;
    engine.setMultiplexerDevice("/nonexistent/multiplexer");
    EXPECT_FALSE(engine.open(RunInputs::current(), errors));
    // The list is compared as a whole, so the reason has to come once and alone.
    EXPECT_EQ(errors, (std::vector<std::wstring> { L"Multiplexer : connection error!!!" }));
    EXPECT_EQ(engine.multiplexer(), nullptr);

    // With -1 the settings name no multiplexer, and the engine that failed before opens without
    // one.
    ModuleSettings::live().multiplexer.port = -1;
    errors.clear();
    EXPECT_TRUE(engine.open(RunInputs::current(), errors));
    EXPECT_TRUE(errors.empty());
}

TEST_F(EngineTest, OneHighRateChannelPerUnit)
{
    const float ultrasonic = 90000.0f;
    // The call to overall() comes first because it sets a band of 1000 Hz, which the high band
    // then replaces.
    const auto highRate = [&](Measurement& m, uint8_t input) {
        overall(m, k6200::DetectorRms);
        m.params().setBandFmax(&ultrasonic);
        m.params().setChannel1(&input);
        m.rebind();
    };
    {
        ASSERT_TRUE(engine.open(RunInputs::current(), errors));
        Measurement first(k6200::DataTypeWideband, 1);
        highRate(first, 0);
        Measurement second(k6200::DataTypeWideband, 2);
        highRate(second, 1);
        ASSERT_TRUE(add(first)) << narrow(errors);
        ASSERT_TRUE(add(second)) << narrow(errors);
        // A band up to 90000 Hz needs more than 180000 samples per second; the unit's rate of
        // 196608 meets that.
        ASSERT_EQ(engine.devices().front()->sampleRate(), 196608);
        // Each buffer is accepted by itself; that two channels want the high rate shows only when
        // the run is prepared as a whole.
        EXPECT_FALSE(engine.prepare(errors)) << "two channels at the high rate";
        EXPECT_EQ(errors.back(), L"More than one channel used or improper frequency ranges");
    }

    // One channel at the high rate; a slower measurement cannot be decimated from it. Results in
    // stop mode 2, their times counted in whole samples from the start of the data.
    errors.clear();
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    engine.setUnitsStopMode(2);
    Measurement fast(k6200::DataTypeWideband, 1);
    highRate(fast, 0);
    Measurement slow(k6200::DataTypeWideband, 2);
    overall(slow, k6200::DetectorRms);
    StopsAtEnd stop { engine };
    // The order matters: the fast measurement sets the unit's rate, and the slow one is then
    // refused against it with status 7.
    ASSERT_TRUE(add(fast)) << narrow(errors);
    EXPECT_FALSE(add(slow, 7));
    EXPECT_EQ(errors.back(), L"Improper frequency ranges");
    ASSERT_TRUE(engine.prepare(errors)) << narrow(errors);
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(waitUntil([] { return results() >= 12; }));
    engine.stopDevices(false);
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); }));
    EXPECT_NEAR(fast.as<k6200::DataBufferStatic>().value, 1.0, 0.02);
    // Blocks of 8192 samples at 196608/s last 416666.67 ticks: a sum of truncated steps would fall
    // behind by two thirds of a tick per block.
    const int64_t ticks = fileTimeTicks(fast.buffer->header.acquisitionTime) - fileTimeTicks(TrendClock::instance().start());
    // Adding half a second's worth of ticks rounds to the nearest sample. One block lasts 416666
    // whole ticks, which convert back to 8191.99 samples; plain division would give 8191, rounding
    // gives 8192.
    const int64_t samples = (ticks * 196608 + kFileTimeTicksPerSecond / 2) / kFileTimeTicksPerSecond;
    // Far enough from the start for an error per block to show. At five blocks the exact time is
    // 2083333 ticks, while five truncated steps would add up to 2083330.
    ASSERT_GT(samples, 8192 * 4);
    EXPECT_EQ(samples % 8192, 0) << "results begin at a block";
    EXPECT_EQ(ticks, samples * kFileTimeTicksPerSecond / 196608) << "the time of a whole count of samples";
}

TEST_F(EngineTest, StoreIntervalSpacesTheResults)
{
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    engine.setUnitsStopMode(3);
    // In stop mode 3 this value is the interval between the beginnings of results, in seconds. It
    // is longer than a result takes, so the unit waits in between.
    k6200::InstrumentState::instance().unit(0)->workingTrigger.runupTime = 2.0f;
    Measurement m(k6200::DataTypeWideband);
    overall(m, k6200::DetectorRms); // a result takes half a second
    StopsAtEnd stop { engine };
    ASSERT_TRUE(add(m));
    ASSERT_TRUE(engine.prepare(errors));
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(waitUntil([] { return results() >= 3; }));
    engine.stopDevices(false);
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); }));
    // The interval is 16 whole blocks: results begin at 0, 2, 4 ... seconds of the data. The buffer
    // holds the last finished result.
    const double seconds = fileTimeDiffSeconds(m.buffer->header.acquisitionTime, TrendClock::instance().start());
    // With three results begun, at least the second is finished, and that one began at 2 seconds.
    EXPECT_GE(seconds, 2.0);
    // With n results begun, the latest began at 2 * (n - 1) seconds: 3 results give at most 4.
    EXPECT_LE(seconds, 2.0 * (results() - 1));
    // The remainder is taken to the nearest multiple, so a time just below 4 seconds gives a tiny
    // negative number and not almost 2.
    EXPECT_NEAR(std::remainder(seconds, 2.0), 0.0, 1e-6) << seconds;
}

TEST_F(EngineTest, RunOnTheEmulatedUnit)
{
    testing_support::EmulatedUnitDriver driver;
    driver.add("EMU0001");
    UsbUnitTable table;
    table.set(0, "EMU0001");
    k6200::InstrumentState::instance().useHardwareUnits();
    // An engine of its own, built on the emulated driver and declared after the driver and table
    // it uses. TearDown() does not know it, so the test has to stop it itself.
    MeasEngine hardware(nullptr, driver, table);
    hardware.filterEnvironment() = filter_test::committedEnvironment();
    ASSERT_TRUE(hardware.open(RunInputs::current(), errors));
    Measurement rms(k6200::DataTypeWideband, 1);
    overall(rms, k6200::DetectorRms);
    Measurement lines(k6200::DataTypeSpec, 2);
    spectrum(lines, 800.0f, 400);
    StopsAtEnd stop { hardware };
    for (Measurement* m : { &rms, &lines }) {
        int32_t status = -1;
        ASSERT_TRUE(hardware.addBuffer(m->buffer.get(), status, errors, warnings)) << narrow(errors);
    }
    ASSERT_TRUE(hardware.prepare(errors));
    ASSERT_TRUE(hardware.start());
    ASSERT_TRUE(waitUntil([&] { return !hardware.isRunning(); })) << "one result each, then the run ends";
    EXPECT_EQ(k6200::InstrumentState::instance().unit(0)->status.errorCode(), 0);
    EXPECT_GT(rms.as<k6200::DataBufferStatic>().value, 0.0);
    EXPECT_EQ(lines.buffer->header.dataLength, 401u);
    EXPECT_TRUE(rms.buffer->hasResult);
    EXPECT_TRUE(lines.buffer->hasResult);
}

TEST_F(EngineTest, ARecordMeasurementStoresTheUnitsSamplesInTheOpenProject)
{
    // 0.5 / 60 minutes is half a second; at 65536 samples per second that makes 32768 samples, or
    // 4 blocks of 8192.
    RecordingRun run(0.5f / 60.0f); // four blocks of the unit
    Measurement rms(k6200::DataTypeWideband, 1);
    overall(rms, k6200::DetectorRms);
    // The run has a stop of its own, but it acts only when the run is destroyed, after the
    // measurement declared below it has gone. This one stops the engine earlier.
    StopsAtEnd stop { run.hardware };
    ASSERT_TRUE(run.start({ &rms }));
    ASSERT_TRUE(waitUntil([&] { return !run.hardware.isRunning(); })) << "the complete recording and the value end the run";
    EXPECT_TRUE(rms.buffer->hasResult);
    // Half a second in file time ticks of 100 ns.
    EXPECT_EQ(run.record.as<k6200::DataBufferRecord>().recordedAmount, 5'000'000u);

    const std::filesystem::path made = run.recording().filename();
    // The folder is named after the time of the recording, so only the length of its name can be
    // checked.
    EXPECT_EQ(made.string().size(), std::string("2026_12_14_22_00_00_000").size()) << made;
    EXPECT_EQ(engine_testing::countUnitSequenceSamples(platform::widePath(run.records()), platform::widePath(made)),
        4 * 8192);
    EXPECT_FALSE(writeError(unit().status));
}

// A recording the disc stops taking ends the run, and one whose tail cannot be written when the run
// ends: either way the unit's status tells the write error, which the page shows at the run's end.
TEST_F(EngineTest, ARecordingTheDiscDoesNotTakeEndsTheRunWithTheWriteError)
{
    {
        // No length limit, so nothing but the failing write can end this run.
        RecordingRun run(0.0f);
        constexpr uintmax_t room = 200000;
        testing_support::FileSizeLimit full(room);
        // Stop mode 2 would go on after the recording has ended.
        ASSERT_TRUE(run.start({}, 2));
        ASSERT_TRUE(waitUntil([&] { return !run.hardware.isRunning(); })) << "the run ends by itself";
        EXPECT_TRUE(writeError(unit().status));
        EXPECT_LE(std::filesystem::file_size(run.recording() / "data"), room);
    }
    // The first part leaves its write error in the status; without the reset the check of the
    // second part would pass whatever happened.
    k6200::InstrumentState::instance().resetUnitStatus();
    {
        RecordingRun run(0.0f);
        ASSERT_TRUE(run.start({}));
        ASSERT_TRUE(waitUntil([&] {
            std::error_code missing;
            // The order of the conditions matters. is_empty() and the listing in recording() throw
            // on a missing folder, so its existence is tested first. On failure file_size()
            // returns the largest number, which is above 0, so the error code has to be looked at
            // as well.
            return std::filesystem::is_directory(run.records()) && !std::filesystem::is_empty(run.records())
                && std::filesystem::file_size(run.recording() / "data", missing) > 0 && !missing;
        }));
        // A folder in the tail's place: nothing can be renamed over it.
        std::filesystem::remove(run.recording() / "tail");
        std::filesystem::create_directory(run.recording() / "tail");
        // Without a length limit the run goes on until it is stopped, and ending it is what makes
        // the engine write the tail.
        run.hardware.stopDevices(false);
        ASSERT_TRUE(waitUntil([&] { return !run.hardware.isRunning(); }));
        EXPECT_TRUE(writeError(unit().status));
        EXPECT_TRUE(log.contains("record tail not written"));
    }
}
