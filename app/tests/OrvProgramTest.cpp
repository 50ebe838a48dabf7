// The built program Orv, started as a user starts it.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/measure/DataType.h"
#include "core/project/ProjectAnalyser.h"
#include "core/settings/IniValue.h"
#include "core/util/DiskSpace.h"
#include "platform/FsPath.h"
#include "testing/OnlineScriptWriter.h"
#include "testing/SourceDir.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& file)
{
    std::ifstream in(file);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A data folder with the shipped sample and a lock folder of its own, so the test meets no other
// Orv of this machine.
struct Machine {
    testing_support::TempDir temp;
    fs::path data = temp / "data";
    fs::path locks = temp / "run";

    Machine()
    {
        fs::copy(testing_support::sampleFolder(), data, fs::copy_options::recursive);
        fs::create_directories(locks);
        fs::create_directories(temp / "home");
    }

    // Starts Orv with the arguments; what it writes goes to the file output.
    pid_t start(const std::vector<std::string>& arguments, const fs::path& output) const
    {
        std::vector<std::string> command { ORV_PROGRAM, "-data:" + data.string() };
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : command) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);

        std::vector<std::string> environment { "XDG_RUNTIME_DIR=" + locks.string(), "HOME=" + (temp / "home").string(),
            "QT_QPA_PLATFORM=offscreen" };
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string text = *variable;
            const std::string name = text.substr(0, text.find('='));
            if (name != "XDG_RUNTIME_DIR" && name != "HOME" && name != "QT_QPA_PLATFORM") {
                environment.push_back(text);
            }
        }
        std::vector<char*> envp;
        for (std::string& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return started == 0 ? pid : -1;
    }

    // Runs Orv to its end: its exit code, or -1 when it did not end normally.
    int run(const std::vector<std::string>& arguments, const fs::path& output) const
    {
        const pid_t pid = start(arguments, output);
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
            return -1;
        }
        return WEXITSTATUS(status);
    }

    std::vector<std::string> analysis() const
    {
        return { "-record:Sample", "-proj:" + (data / "Orvanalyser/Sample").string(), "-id:0" };
    }
    fs::path results() const { return data / "Orvanalyser/Sample/data/Data_00001.bin"; }
    // Every log file of the data folder.
    std::string log() const
    {
        std::string text;
        const fs::path folder = data / "Orvlog";
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                text += readText(entry.path());
            }
        }
        return text;
    }
};

// A started Orv, killed at the latest when the test ends, however it ends.
class Running {
public:
    explicit Running(pid_t pid)
        : pid_(pid)
    {
    }
    ~Running() { killHard(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool hasEnded()
    {
        if (pid_ > 0 && waitpid(pid_, &lastStatus_, WNOHANG) == pid_) {
            pid_ = -1;
        }
        return pid_ <= 0;
    }
    // The wait status once hasEnded() has seen the end.
    int lastStatus() const { return lastStatus_; }
    void killHard()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_;
    int lastStatus_ = 0;
};

// Starts the program on the machine, whose data folder holds an online script, and sends it a
// termination signal once the script is loaded (the start's questions follow at once); false,
// with the reason added to the test's failures, when it does not come that far or does not end.
bool terminatedAfterTheScriptLoaded(Machine& machine, Running& orv, const fs::path& output)
{
    if (!orv.started()) {
        ADD_FAILURE() << "not started";
        return false;
    }
    if (!testing_support::waitUntil(
            [&] { return orv.hasEnded() || machine.log().find("Script loaded succesfully") != std::string::npos; })) {
        ADD_FAILURE() << "its script was not loaded";
        return false;
    }
    if (orv.hasEnded()) {
        ADD_FAILURE() << "ended before its script was loaded: " << readText(output);
        return false;
    }
    kill(orv.pid(), SIGTERM);
    if (!testing_support::waitUntil([&] { return orv.hasEnded(); })) {
        ADD_FAILURE() << "did not end on the termination signal";
        return false;
    }
    return true;
}

} // namespace

TEST(OrvProgram, OneInstanceRunsAndAKilledOneLeavesNoLock)
{
    Machine machine;
    Running first(machine.start({}, machine.temp / "first.txt"));
    ASSERT_TRUE(first.started());
    // The version stamp is written only once the instance holds the lock.
    ASSERT_TRUE(testing_support::waitUntil([&] { return first.hasEnded() || fs::exists(machine.data / "orvver"); }));
    ASSERT_FALSE(first.hasEnded()) << readText(machine.temp / "first.txt");

    const fs::path second = machine.temp / "second.txt";
    EXPECT_EQ(machine.run(machine.analysis(), second), 11);
    EXPECT_NE(readText(second).find("Another instance of the application is already running"), std::string::npos);
    EXPECT_FALSE(fs::exists(machine.results())) << "the refused analysis wrote nothing";

    first.killHard();
    const fs::path third = machine.temp / "third.txt";
    EXPECT_EQ(machine.run(machine.analysis(), third), 0) << readText(third);

    k6200::ProjectAnalyser project;
    ASSERT_EQ(project.open(platform::widePath(machine.data / "Orvanalyser"), L"Sample"), 0);
    for (const auto& node : project.nodes) {
        if (node->content.measurement() != nullptr) {
            EXPECT_TRUE(project.hasData(node->id)) << node->nameText();
        }
    }
}

TEST(OrvProgram, TheWindowlessRoadEndsWithTheCodeOfWhatWentWrong)
{
    Machine machine;
    const std::string project = "-proj:" + (machine.data / "Orvanalyser/Sample").string();
    struct Case {
        std::vector<std::string> arguments;
        int code;
    };
    const std::vector<Case> cases {
        { { project, "-id:0" }, 1 },
        { { "-record:Gone", project, "-id:0" }, 2 },
        { { "-record:Sample", "-proj:Sample", "-id:0" }, 3 },
        { { "-record:Sample", project + "x", "-id:0" }, 4 },
        { { "-record:Sample", project }, 5 },
    };
    for (const Case& c : cases) {
        const fs::path output = machine.temp / "output.txt";
        EXPECT_EQ(machine.run(c.arguments, output), c.code) << c.arguments[0] << "\n" << readText(output);
    }
    EXPECT_FALSE(fs::exists(machine.results()));
}

TEST(OrvProgram, TerminationSignalsEndItAsTheCloseButtonDoes)
{
    struct Case {
        int signal;
        // The module the settings open at start: the bump test opens with its settings dialog.
        std::string startModule;
        // Logged once the state is reached.
        std::string reached;
    };
    // On a disc more than 80 % full a warning opens before any module, and the signal finds that
    // box open instead of the bump test's settings.
    const bool discWarning = diskUsedPercent(fs::path(ORV_PROGRAM).parent_path()) > 80;
    const std::vector<Case> cases {
        { SIGTERM, "", "Initializing power management" },
        { SIGINT, "", "Initializing power management" },
        { SIGTERM, "bumptest", discWarning ? "set channels" : "opening bumptest" },
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.signal) + " " + c.startModule;
        Machine machine;
        const fs::path settings = machine.data / "Orv.cfg";
        if (!c.startModule.empty()) {
            std::ofstream(settings) << "[globals]\nopen=" << c.startModule << "\n";
        }
        const fs::path output = machine.temp / "output.txt";
        const auto log = [&] { return machine.log(); };
        Running orv(machine.start({}, output));
        ASSERT_TRUE(orv.started());
        // The signals are taken once the window is being set up.
        ASSERT_TRUE(
            testing_support::waitUntil([&] { return orv.hasEnded() || log().find(c.reached) != std::string::npos; }));
        ASSERT_FALSE(orv.hasEnded()) << readText(output);
        fs::remove(settings);

        kill(orv.pid(), c.signal);
        // The first signal ends it: no second one, no kill.
        ASSERT_TRUE(testing_support::waitUntil([&] { return orv.hasEnded(); })) << name;
        const int status = orv.lastStatus();
        ASSERT_TRUE(WIFEXITED(status)) << name;
        EXPECT_EQ(WEXITSTATUS(status), 0) << name;
        EXPECT_TRUE(fs::exists(settings)) << name;
        EXPECT_NE(log().find("App Terminated"), std::string::npos) << name;
    }
}

// The start asks whether to overwrite the online projects made from the script; a termination
// signal while it asks ends the program and overwrites neither.
TEST(OrvProgram, ATerminationSignalDuringTheOverwriteQuestionKeepsTheOnlineProjects)
{
    Machine machine;
    k6200::OnlineScript script;
    script.projectName = L"Line";
    script.units.resize(1);
    script.units[0].acEnabled = { 1, 1, 1, 1 };
    script.measurements = { testing_support::scriptMeasurement(21, k6200::DataTypeWideband, 0) };
    testing_support::writeOnlineScript(machine.data / "script.r26", script);
    const std::vector<fs::path> results { machine.data / "Orvanalyser/Online_Line/data/Data_00001.bin",
        machine.data / "Orvrunup/Online_Line/data/Data_00001.bin" };
    for (const fs::path& file : results) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "results";
    }
    const fs::path output = machine.temp / "output.txt";

    Running orv(machine.start({}, output));
    // The overwrite question follows the script's load at once.
    ASSERT_TRUE(terminatedAfterTheScriptLoaded(machine, orv, output));
    const int status = orv.lastStatus();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(machine.log().find("App Terminated"), std::string::npos);
    for (const fs::path& file : results) {
        EXPECT_EQ(readText(file), "results") << file;
    }
}

// An online installation: the units measure as its script sets them up, not as the settings file
// of the last end left them; the machine settings of their inputs are the settings file's.
TEST(OrvProgram, TheOnlineScriptSetsTheUnitsUpOverTheSettingsFile)
{
    Machine machine;
    const fs::path settings = machine.data / "Orv.cfg";
    std::ofstream(settings) << "[meas settings]\nRunupMode=2\nRunupTime=5\n[sensor2]\nsensitivity=100\n"
                               "[MACHINE SETTINGS2]\ngroup=3\n";
    k6200::OnlineScript script;
    script.projectName = L"Line";
    script.runupTimeStep = 30;
    script.units.resize(1);
    script.units[0].acEnabled = { 1, 1, 1, 1 };
    script.units[0].setup.acSensors[1].sensitivity = 55.5f;
    script.measurements = { testing_support::scriptMeasurement(21, k6200::DataTypeWideband, 1) };
    testing_support::writeOnlineScript(machine.data / "script.r26", script);
    const fs::path output = machine.temp / "output.txt";

    Running orv(machine.start({}, output));
    // The end writes the units' set-ups as they measured into the settings file.
    ASSERT_TRUE(terminatedAfterTheScriptLoaded(machine, orv, output));
    EXPECT_EQ(readIniInt(L"meas settings", L"RunupMode", 0, settings), 3) << "by time";
    EXPECT_FLOAT_EQ(readIniFloat(L"meas settings", L"RunupTime", 0.0f, settings), 30.0f);
    EXPECT_FLOAT_EQ(readIniFloat(L"sensor2", L"sensitivity", 0.0f, settings), 55.5f);
    EXPECT_EQ(readIniInt(L"MACHINE SETTINGS2", L"group", 0, settings), 3);
}
