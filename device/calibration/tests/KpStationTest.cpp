/*
 * Runs a KpEngine against an emulated unit and, in most tests, a KpThread that serves an emulated
 * controller over an emulated serial line. The fixture prepares the process-wide instrument, the
 * unit and the controller; a test builds the engine, gives it the page's settings, and serve()
 * connects and starts the thread. The controller then sends text packets that end in ";" and the
 * tests check the answers, the measured numbers and the way the thread or the engine ends. Thread
 * and engine work in the background, so a changed state is polled with waitUntil rather than read
 * once. The last tests drive the engine directly, without a line.
 */
#include "device/calibration/KpEngine.h"
#include "device/calibration/KpThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>

#include "core/instrument/InstrumentState.h"
#include "core/settings/GlobalSettings.h"
#include "device/ftdi/CommDevFtdi.h"
#include "device/usb/UsbUnitTable.h"
#include "frame/Sample24.h"
#include "signal/detect/VectorStatistics.h"
#include "testing/EmulatedUnit.h"
#include "testing/LogCapture.h"
#include "testing/StationPeer.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

using testing_support::waitUntil;

namespace {

// The station's controller, and the instrument's side of its line opened as the calibration page
// opens it, by the description of the page's settings.
class Controller : public testing_support::StationPeer {
public:
    // The base gets the same description that connect() opens by, so the line finds this adapter.
    // The base is built before the members, so bridges exists when the line takes it.
    Controller() : StationPeer(CommSettings::pageDefaults().descriptor), line(bridges) {}

    // Opens the line as the calibration page does, with the thread as the sink of its errors.
    bool connect(CommThread& thread) { return openCommPort(line, thread, CommSettings::pageDefaults(), 500, 500); }

    // The thread from serve() works on this line. It is a local of the test and so is gone before
    // the fixture's controller.
    CommDevFtdi line;
};

std::vector<double> numbersOf(const std::string& answer)
{
    std::vector<double> numbers;
    std::istringstream in(answer.substr(2));
    double value = 0.0;
    while (in >> value) {
        numbers.push_back(value);
    }
    return numbers;
}

class Station : public testing::Test {
protected:
    void SetUp() override
    {
        // The live settings belong to the whole process, so TearDown() puts this copy back for the
        // tests that follow.
        saved = GlobalSettings::live();
        settings.remeasuring = false;
        unit = driver.add("EMU0001");
        // Most tests wait for whole measurements, so the samples need not take their real time.
        // Tests that must act in the middle of a run switch the pace on again.
        unit->setRealTimePace(false);
        // The serial must equal the one given to driver.add(), as it links entry 0 of the table to
        // the emulated unit.
        table.set(0, "EMU0001");
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        state.useHardwareUnits();
        k6200::SensorAC sensor;
        sensor.sensitivity = 1.0f; // samples in mV
        // One unit has the channels 0 to 3; a test that measures on another input finds the same
        // sensitivity there.
        for (int32_t channel = 0; channel < 4; ++channel) {
            state.setAcSensor(channel, sensor);
        }
    }
    void TearDown() override { GlobalSettings::live() = saved; }

    // The page's settings, newer than those a connection starts with.
    static void setPageSettings(KpEngine& engine)
    {
        CalibProcedureConfig settings;
        settings.stamp = nextStamp();
        engine.setConfig(settings);
    }
    // The line thread of a connection to the controller, running.
    std::unique_ptr<KpThread> serve(KpEngine& engine, std::string name = {})
    {
        // The order is fixed: the thread must exist before connect(), which takes it as the sink
        // of errors, and the line must be open before the thread starts. The checks are EXPECT
        // because ASSERT can only be used in functions that return void.
        auto thread = std::make_unique<KpThread>(controller.line, engine, std::move(name));
        EXPECT_TRUE(controller.connect(*thread));
        EXPECT_TRUE(thread->start());
        return thread;
    }

    // The instrument is the process-wide one that SetUp() filled, but the settings are the
    // fixture's own and not the live ones.
    RunInputs inputs() const { return { &k6200::InstrumentState::instance(), settings }; }

    GlobalSettings saved;
    GlobalSettings settings;
    testing_support::LogCapture log;
    testing_support::EmulatedUnitDriver driver;
    std::shared_ptr<testing_support::EmulatedUnit> unit;
    UsbUnitTable table;
    Controller controller;
};

} // namespace

TEST_F(Station, MeasuresASineForTheControllerEndToEnd)
{
    // 1000 mV amplitude at 1000 Hz on input 2.
    testing_support::EmulatedSignal signal;
    // A tone is its amplitude in mV, then its frequency in Hz.
    signal.tones[2] = { { 1000.0, 1000.0 } };
    unit->setSignal(signal);
    KpEngine engine(inputs(), driver, table);
    setPageSettings(engine);
    // Declared after the engine that it refers to, so it is destroyed first.
    const auto thread = serve(engine, "R2600");

    EXPECT_EQ(controller.ask("v;"), "1:3;");
    EXPECT_EQ(controller.ask("n;"), "1:R2600;");
    // The empty entry between the two commas does no harm: the packet is still answered with "1;".
    EXPECT_EQ(controller.ask("s:meas.board.channel=2,,meas.board.fsc=32768;"), "1;");
    // Settings arrive in several packets and add up.
    EXPECT_EQ(controller.ask("s:meas.proc.settlingLen=8192,meas.proc.measLen=16384,meas.proc.measCnt=3,"
                             "output.unit=V;"),
        "1;");
    EXPECT_EQ(controller.ask("g;"), "0;") << "not running yet";
    EXPECT_EQ(controller.ask("X;"), "1;");
    std::string result;
    // Each poll is a real "g;" and may bring fewer than three results or just "1;", so the loop
    // keeps the answer that ends it. The blank in "1:3 " makes sure that the count is exactly 3
    // and not the start of a longer number.
    ASSERT_TRUE(waitUntil([&] {
        result = controller.ask("g;");
        return result.rfind("1:3 ", 0) == 0;
    })) << result;
    const std::vector<double> numbers = numbersOf(result);
    // The answer holds two series, each led by its count: 3, three RMS values, 3, three
    // frequencies, which makes 2 * (1 + 3) = 8 numbers.
    ASSERT_EQ(numbers.size(), 8u) << result;
    EXPECT_EQ(numbers[0], 3.0);
    EXPECT_EQ(numbers[4], 3.0);
    for (int i = 0; i < 3; ++i) {
        // A sine of 1000 mV amplitude has an RMS of 1000 / sqrt(2) = 707.1 mV, which is 0.7071 in
        // the output unit V.
        EXPECT_NEAR(numbers[1 + i], 1.0 / std::sqrt(2.0), 0.001) << "RMS in V";
        EXPECT_NEAR(numbers[5 + i], 1000.0, 1.0) << "frequency";
    }
    // What the controller judges the unit by: the spread of the series about their medians.
    const std::vector<double> values(numbers.begin() + 1, numbers.begin() + 4);
    const std::vector<double> frequencies(numbers.begin() + 5, numbers.end());
    EXPECT_LT(percentOf(median(values), maxDeviation(values, median(values))), 0.01);
    EXPECT_LT(percentOf(median(frequencies), maxDeviation(frequencies, median(frequencies))), 0.01);
    EXPECT_EQ(result.back(), ';');
    // A blank follows the last number too, so the answer ends in " ;".
    EXPECT_EQ(result[result.size() - 2], ' ');
    // Nothing new since: just "1".
    EXPECT_EQ(controller.ask("g;"), "1;");

    EXPECT_EQ(controller.ask("x;"), "1;");
    // The "1;" only acknowledges the command; the thread and the engine end some time after it,
    // and "x;" ends both.
    ASSERT_TRUE(waitUntil([&] { return !thread->isAlive() && !engine.isRunning(); }));
    // errorOpen() stays true when a connection ends in order. The tests of failures wait for it to
    // turn false.
    EXPECT_TRUE(thread->errorOpen());
    EXPECT_TRUE(engine.ok());
    // The channel and the unit were sent in two different packets, so both must have reached the
    // engine's settings.
    EXPECT_EQ(engine.active().board.channel, 2);
    EXPECT_EQ(engine.active().output.unit, L"V");
}

TEST_F(Station, TheControllerNamesASensitivitiesFileOfTheDataFolder)
{
    // 1000 mV at 1000 Hz from a sensor of 2 mV per mm/s at low frequencies.
    testing_support::EmulatedSignal signal;
    signal.tones[0] = { { 1000.0, 1000.0 } };
    unit->setSignal(signal);
    testing_support::TempDir data;
    // Each row is frequency, amplitude and sensitivity. The second row shows which one was used:
    // 707.1 mV gives 353.6 mm/s with the sensitivity 2, but 176.8 mm/s with the 4 of the 1000 Hz
    // row.
    std::ofstream(data / "sensor.txt") << "0.1;1;2;\n1000;1;4;\n";
    KpEngine engine(inputs(), driver, table);
    // The controller sends a bare file name, so the engine needs the folder before the run starts.
    engine.setDataFolder(data.path());
    setPageSettings(engine);
    const auto thread = serve(engine);
    // Sensor and output have the same unit, so only the sensitivity scales the result.
    EXPECT_EQ(controller.ask("s:meas.sensor.file=sensor.txt,meas.sensor.unit=mm/s,output.unit=mm/s,"
                             "meas.proc.settlingLen=8192,meas.proc.measLen=16384,meas.proc.measCnt=1;"),
        "1;");
    EXPECT_EQ(controller.ask("X;"), "1;");
    std::string result;
    ASSERT_TRUE(waitUntil([&] {
        result = controller.ask("g;");
        return result.rfind("1:1 ", 0) == 0;
    })) << result;
    const std::vector<double> numbers = numbersOf(result);
    ASSERT_EQ(numbers.size(), 4u) << result;
    // The engine looks the sensitivity up at the lowest frequency: 2 mV per mm/s.
    EXPECT_NEAR(numbers[1], 1000.0 / std::sqrt(2.0) / 2.0, 0.5);
    EXPECT_EQ(controller.ask("x;"), "1;");
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); }));
    EXPECT_TRUE(engine.ok());
}

TEST_F(Station, CommandsAndTheirAnswers)
{
    KpEngine engine(inputs(), driver, table);
    setPageSettings(engine);
    const auto thread = serve(engine);
    // The exchanges share one connection and their order counts: "s;" comes before "g;", as a "g;"
    // from a connection without settings of its own would end it. After "s;" the "0;" only says
    // that the engine is stopped.
    const std::pair<std::string, std::string> exchanges[] = {
        { ";", "?;" },
        { "q;", "?;" },
        { "n;", "1;" }, // no name
        { "s;", "1;" },
        { "g;", "0;" }, // the engine is stopped
    };
    for (const auto& [packet, answer] : exchanges) {
        EXPECT_EQ(controller.ask(packet), answer) << packet;
    }
    // Two packets at once are served in order; bytes without ";" wait for the rest.
    controller.send("v;n;s:meas.proc.me");
    EXPECT_EQ(controller.answer(), "1:3;");
    EXPECT_EQ(controller.answer(), "1;");
    // Completes the piece left over from the send above to "s:meas.proc.measCnt=7;", so there is
    // one answer for both parts.
    EXPECT_EQ(controller.ask("asCnt=7;"), "1;");
    // Someone else's settings: "0" and the connection ends.
    CalibProcedureConfig other;
    other.stamp = nextStamp();
    engine.setConfig(other);
    // The engine's settings now carry a stamp that this connection did not set.
    EXPECT_EQ(controller.ask("g;"), "0;");
    ASSERT_TRUE(waitUntil([&] { return !thread->isAlive(); }));
    EXPECT_EQ(thread->lastErrorText(), L"Unexpected cfg");
}

TEST_F(Station, SettingsDuringARunResetTheResult)
{
    // Real time, and a settling far longer than the exchange below.
    unit->setRealTimePace(true);
    KpEngine engine(inputs(), driver, table);
    setPageSettings(engine);
    const auto thread = serve(engine);
    EXPECT_EQ(controller.ask("s:meas.proc.settlingLen=4194304;"), "1;");
    EXPECT_EQ(controller.ask("X;"), "1;");
    // The second "X;" has to meet a running engine, so the start must have taken effect first.
    ASSERT_TRUE(waitUntil([&] { return engine.isRunning(); }));
    EXPECT_EQ(controller.ask("X;"), "1;") << "already running";
    // Even a packet without any entry counts as new settings and empties the result.
    EXPECT_EQ(controller.ask("s;"), "1;");
    // Both series are empty: each shows its count 0 and no numbers.
    EXPECT_EQ(controller.ask("g;"), "1:0 0 ;") << "the new settings emptied the result";
    EXPECT_EQ(controller.ask("x;"), "1;");
    ASSERT_TRUE(waitUntil([&] { return !thread->isAlive() && !engine.isRunning(); }));
    EXPECT_TRUE(thread->errorOpen());
}

TEST_F(Station, OpeningTheLineAndLosingIt)
{
    KpEngine engine(inputs(), driver, table);
    struct Case {
        CommSettings settings;
        std::wstring error;
    };
    // The first case fails when the adapter is looked up by description. The second gets past that
    // and fails at the baud rate. The text names the failed step, then the driver's status on a
    // new line.
    const Case cases[] = {
        { { "Other adapter", 115200 }, L"Error open\nFT_DEVICE_NOT_FOUND" },
        { { "USB Serial Converter", 12345 }, L"Error set baud rate\nFT_INVALID_BAUD_RATE" },
    };
    for (const Case& c : cases) {
        // A fresh line and thread for each case, so an error can't come from the case before. The
        // thread is never started: openCommPort() itself reports to it.
        CommDevFtdi line(controller.bridges);
        KpThread thread(line, engine);
        EXPECT_FALSE(openCommPort(line, thread, c.settings, 500, 500));
        EXPECT_FALSE(thread.errorOpen());
        EXPECT_EQ(thread.lastErrorText(), c.error);
    }

    // The controller goes away: the connection ends with a read error.
    const auto thread = serve(engine);
    EXPECT_EQ(controller.ask("v;"), "1:3;");
    controller.peer.hangUp();
    ASSERT_TRUE(waitUntil([&] { return !thread->isAlive(); }));
    EXPECT_EQ(thread->lastErrorText(), L"Error read\nFT_IO_ERROR");
}

TEST_F(Station, GetBeforeSettingsEndsTheConnection)
{
    KpEngine engine(inputs(), driver, table);
    setPageSettings(engine);
    const auto thread = serve(engine);
    // The engine has the page's settings, but this connection sent none. It is answered first and
    // ends afterwards, so the test waits for the error.
    EXPECT_EQ(controller.ask("g;"), "0;");
    ASSERT_TRUE(waitUntil([&] { return !thread->errorOpen(); }));
    EXPECT_EQ(thread->lastErrorText(), L"Unexpected cfg");
}

TEST_F(Station, RefusesWhatThePeerMayNotSet)
{
    // Files only by name: a path keeps the earlier value.
    CalibProcedureConfig config;
    config.sensor.file = L"old.txt";
    // Both entries contain a folder, so both are refused and the call returns false. The fields
    // keep what they had: "old.txt" and the empty path.
    EXPECT_FALSE(kpProtocol::parseSettingsText("meas.sensor.file=../../etc/passwd,orv.csvPath=/tmp/x.csv", config));
    EXPECT_EQ(config.sensor.file, L"old.txt");
    EXPECT_EQ(config.view.csvPath, L"");
    // The bytes c3 a4 are the UTF-8 form of U+00E4, so the text must be decoded and not widened
    // byte by byte.
    EXPECT_TRUE(kpProtocol::parseSettingsText("meas.sensor.file=s\xc3\xa4.txt,orv.csvPath=report.csv", config));
    EXPECT_EQ(config.sensor.file, L"s\u00e4.txt");
    EXPECT_EQ(config.view.csvPath, L"report.csv");
    EXPECT_TRUE(log.contains("KpThread: path refused"));

    // A line that never ends a packet is not kept for ever.
    KpEngine engine(inputs(), driver, table);
    const auto thread = serve(engine);
    // Ten bytes more than the limit and no ";" among them, so no packet can be cut off and the
    // limit must act.
    controller.send(std::string(CommThreadStreamed::maximumPacket + 10, 'a'));
    ASSERT_TRUE(waitUntil([&] { return !thread->errorOpen(); }));
    EXPECT_EQ(thread->lastErrorText(), L"Error packet too long");
}

TEST_F(Station, EngineFailures)
{
    struct Case {
        const char* settings;
        std::wstring error; // empty: the run measures
    };
    // One engine for all: each start forgets the failure of the run before.
    const Case cases[] = {
        { "meas.board.channel=4", L"error get modul" }, // one unit: channels 0..3
        { "meas.sensor.unit=mV,output.unit=mm/s", L"Error unit relation" },
        { "meas.proc.settlingLen=0,meas.proc.measLen=8192", L"" },
        { "meas.sensor.sensitivity=0", L"Error no sensitivities" },
        { "meas.proc.measLen=4294967295", L"error measuring length" },
        { "meas.proc.settlingLen=2147483647", L"error settling length" },
        { "meas.proc.settlingLen=0,meas.proc.measLen=8192", L"" },
    };
    KpEngine engine(inputs(), driver, table);
    for (const Case& c : cases) {
        // Built anew for each case, so an entry of one case does not reach the next.
        CalibProcedureConfig config;
        kpProtocol::parseSettingsText(c.settings, config);
        engine.setConfig(config);
        // A start succeeds even with settings that can't be measured; the failure shows only when
        // the run has ended.
        ASSERT_TRUE(engine.start());
        // A run that measures goes on after its first result and needs a stop, while a failing one
        // ends by itself.
        if (c.error.empty()) {
            KpResult result;
            ASSERT_TRUE(waitUntil([&] {
                bool settingsChanged = false, resultChanged = false;
                engine.getResult(config, result, settingsChanged, resultChanged);
                return !result.frequencies.empty();
            })) << c.settings;
            engine.stop();
        }
        ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); })) << c.settings;
        EXPECT_EQ(engine.ok(), c.error.empty()) << c.settings;
        EXPECT_EQ(engine.errorText(), c.error) << c.settings;
    }
    EXPECT_TRUE(log.contains("KpEngine error: error get modul"));
}

TEST_F(Station, TheEngineMeasuresWithTheInstrumentItWasGiven)
{
    // The process's instrument has no units; the engine's own has the emulated one.
    k6200::InstrumentState instrument;
    instrument.createUnits(1, 1);
    instrument.useHardwareUnits();
    k6200::SensorAC sensor;
    sensor.sensitivity = 1.0f;
    instrument.setAcSensor(0, sensor);
    // Empties the process-wide instrument that SetUp() filled, so an engine that used it instead
    // of its own would find no unit.
    k6200::InstrumentState::instance().createUnits(0, 0);
    KpEngine engine({ &instrument, settings }, driver, table);
    CalibProcedureConfig config;
    config.proc.settlingLen = 0;
    config.proc.measLen = 8192;
    config.stamp = nextStamp();
    engine.setConfig(config);
    ASSERT_TRUE(engine.start());
    KpResult result;
    // Also ends when the engine stops early, so a failed run is reported at once. It is an EXPECT
    // so that the check of ok() below can still print the engine's error text.
    EXPECT_TRUE(waitUntil([&] {
        bool settingsChanged = false, resultChanged = false;
        engine.getResult(config, result, settingsChanged, resultChanged);
        return !result.frequencies.empty() || !engine.isRunning();
    }));
    engine.stop();
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); }));
    EXPECT_TRUE(engine.ok()) << engine.errorText();
    EXPECT_FALSE(result.frequencies.empty());
    EXPECT_EQ(engine.unit(), instrument.unit(0));
}

TEST_F(Station, NewBoardSettingsSetTheUnitUpAgain)
{
    testing_support::EmulatedSignal signal;
    // Both channels have the same amplitude and differ in frequency, so the measured frequency
    // tells which channel is in use.
    signal.tones[0] = { { 100000 * MillivoltsPerCount, 500.0 } };
    signal.tones[1] = { { 100000 * MillivoltsPerCount, 2000.0 } };
    unit->setSignal(signal);
    KpEngine engine(inputs(), driver, table);
    CalibProcedureConfig config;
    config.proc.settlingLen = 0;
    config.proc.measLen = 8192;
    config.proc.measCnt = 1;
    config.stamp = nextStamp();
    engine.setConfig(config);
    ASSERT_TRUE(engine.start());
    // A copy for getResult(), apart from config, which the test goes on to change.
    CalibProcedureConfig seen = config;
    KpResult result;
    const auto frequencyNear = [&](double expected) {
        return waitUntil([&] {
            bool settingsChanged = false, resultChanged = false;
            engine.getResult(seen, result, settingsChanged, resultChanged);
            // Looks at the latest frequency only. With 5 Hz of tolerance 500 Hz and 2000 Hz can't
            // be confused.
            return !result.frequencies.empty() && std::abs(result.frequencies.back() - expected) < 5.0;
        });
    };
    ASSERT_TRUE(frequencyNear(500.0));
    // The count of commands sent to the unit so far; a larger one later shows that it was set up
    // again.
    const size_t setups = unit->commandCodes().size();
    // Another channel: the running pass ends and the next one sets the unit up for it.
    config.board.channel = 1;
    config.stamp = nextStamp();
    engine.setConfig(config);
    ASSERT_TRUE(frequencyNear(2000.0));
    EXPECT_GT(unit->commandCodes().size(), setups);
    // A measCnt of 1 does not end the run: it goes on until stop().
    EXPECT_TRUE(engine.isRunning());
    engine.stop();
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); }));
    EXPECT_TRUE(engine.ok());
}

TEST_F(Station, AStopRightAfterTheStartEndsTheRun)
{
    // The engine attaches its unit in the loop: a stop that comes first must not be lost.
    unit->setRealTimePace(true);
    KpEngine engine(inputs(), driver, table);
    setPageSettings(engine);
    // How far the loop has come when the stop arrives differs from run to run, so one pass would
    // prove little. Each run must have ended before the next start.
    for (int run = 0; run < 10; ++run) {
        ASSERT_TRUE(engine.start());
        engine.stop();
        ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); })) << run;
    }
    EXPECT_TRUE(engine.ok());
}
