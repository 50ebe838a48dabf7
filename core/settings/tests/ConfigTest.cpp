/*
 * Checks how Config binds to a main settings file and a profiles folder, and what is left on disc
 * when a bind, a save or a profile choice is cut short. The early tests compare file contents and
 * reported paths after normal calls. The later ones inject a fault, such as a file size limit, a
 * failing system call or a kill at a file change, and compare the files with bytes read
 * beforehand. Where the fault's position is a counter n, a loop raises n until a round ends
 * without the fault being reached, so the number of steps is never fixed in the test.
 * GlobalSettings::live() is shared between tests, so those that change it set the factory value
 * back at their end.
 */
#include "core/settings/Config.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/syscall.h>

#include "core/settings/GlobalSettings.h"
#include "core/settings/IniValue.h"
#include "platform/WideText.h"
#include "testing/FailAtCall.h"
#include "testing/FileSizeLimit.h"
#include "testing/KillAtFileChange.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

using testing_support::FileSizeLimit;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// Decodes a settings file for comparison as text, without its two-byte mark. A missing mark
// records a failure but does not stop the test, and the empty result then makes a comparison with
// expected text fail as well.
std::wstring textOf(const std::filesystem::path& file)
{
    auto bytes = readBytes(file);
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE) {
        ADD_FAILURE() << file << " is not UTF-16LE with the mark";
        return {};
    }
    return platform::fromUtf16le(std::string(bytes.begin() + 2, bytes.end()));
}

// GoogleTest builds a new fixture for each test, so no test sees another's files. The member order
// matters: dir_ must come first because main_ and profiles_ are initialised from it, and it is
// destroyed last.
class ConfigTest : public testing::Test {
protected:
    // Only the profiles folder is made here. The main file stays absent, so a test can start from
    // no file or put its own bytes there before init.
    ConfigTest() { std::filesystem::create_directory(profiles_); }

    TempDir dir_;
    std::filesystem::path main_ = dir_ / "Orv.cfg";
    std::filesystem::path profiles_ = dir_ / "Profiles";
    Config config_;
};

} // namespace

TEST_F(ConfigTest, BindingCreatesTheMainFileAndKeepsTheProfileName)
{
    config_.init(main_, profiles_);
    EXPECT_EQ(config_.mainFile(), main_);
    EXPECT_EQ(config_.currentFile(), main_);
    EXPECT_EQ(config_.profileName(), L"");
    EXPECT_EQ(textOf(main_), L"[PROFILE]\r\nname=\r\n");

    // The name must reach the disc and not only the object, so a second Config bound to the same
    // paths reads it back.
    config_.setProfileName(L"Pumps");
    Config again;
    again.init(main_, profiles_);
    EXPECT_EQ(again.profileName(), L"Pumps");
}

TEST_F(ConfigTest, BindingConvertsAn8BitMainFileAndKeepsItsText)
{
    // There is no mark, and 0xE9 is a single byte that must come out as the one character U+00E9.
    // The PROFILE section is then added after the converted text.
    writeBytes(main_, { '[', 'g', 'l', 'o', 'b', 'a', 'l', 's', ']', '\r', '\n', 'x', '=', 0xE9, '\r', '\n' });
    config_.init(main_, profiles_);
    EXPECT_EQ(textOf(main_), L"[globals]\r\nx=\u00e9\r\n[PROFILE]\r\nname=\r\n");
}

TEST_F(ConfigTest, BindingRestoresAMainFileLeftAsideByAnInterruptedCopy)
{
    // Only the .bck file exists, so the text can have come from nowhere else. Its last line has no
    // line end, and the expected result shows one put in before [PROFILE] so that the header does
    // not run on from x=1.
    writeBytes(dir_ / "Orv.cfg.bck", { 0xFF, 0xFE, '[', 0, 'g', 0, ']', 0, '\r', 0, '\n', 0, 'x', 0, '=', 0, '1', 0 });
    config_.init(main_, profiles_);
    EXPECT_EQ(textOf(main_), L"[g]\r\nx=1\r\n[PROFILE]\r\nname=\r\n");
}

TEST_F(ConfigTest, FailedBindingLeavesTheStoreWithoutFiles)
{
    // The parent folder does not exist, so the main file cannot be created. The bind then fails as
    // a whole: the profiles path is dropped too, although that folder is there.
    config_.init(dir_ / "missing-folder" / "Orv.cfg", profiles_);
    EXPECT_TRUE(config_.mainFile().empty());
    EXPECT_TRUE(config_.profilesFolder().empty());
    EXPECT_TRUE(config_.currentFile().empty());
    EXPECT_FALSE(config_.saveProfile(L"p"));
    EXPECT_TRUE(std::filesystem::is_empty(profiles_));
}

TEST_F(ConfigTest, ProfileNamesStayInsideTheProfilesFolder)
{
    config_.init(main_, profiles_);
    EXPECT_EQ(config_.FilePath(L"Pumps 2"), profiles_ / "Pumps 2.cfg");
    // Covers an empty name, parent steps, both kinds of separator and an absolute path. FilePath
    // answers each with an empty path, and saveProfile must refuse on the same names.
    for (const wchar_t* name : { L"", L"../Orv", L"..", L"a/b", L"a\\b", L"/etc/x" }) {
        EXPECT_TRUE(config_.FilePath(name).empty()) << platform::toUtf8(name);
        EXPECT_FALSE(config_.saveProfile(name)) << platform::toUtf8(name);
    }
    EXPECT_TRUE(std::filesystem::is_empty(profiles_));
    EXPECT_EQ(config_.currentFile(), main_);

    Config unbound;
    EXPECT_TRUE(unbound.FilePath(L"Pumps").empty());
}

TEST_F(ConfigTest, SavingAProfileCreatesItsFileAndReturnsToTheMainFile)
{
    config_.init(main_, profiles_);
    EXPECT_FALSE(config_.saveCurrentProfile()) << "no profile selected";
    ASSERT_TRUE(config_.saveProfile(L"Pumps"));
    // Only the start is compared, so settings written further down can change without touching
    // this test.
    EXPECT_TRUE(textOf(profiles_ / "Pumps.cfg").starts_with(L"[globals]\r\nmodul offset=0\r\n"));
    EXPECT_EQ(config_.currentFile(), main_);
    EXPECT_EQ(config_.profileName(), L"") << "a save does not select the profile";
}

TEST_F(ConfigTest, SelectingAProfile)
{
    config_.init(main_, profiles_);
    // Puts in a key that is foreign to the settings, to see below that a rewrite of the section
    // keeps it.
    writeIniString(L"globals", L"kept", L"1", main_);

    // Choosing a profile that has no file succeeds and creates one holding just the mark. The main
    // file remains the current file, and the chosen name is stored in it.
    ASSERT_TRUE(config_.loadProfile(L"New"));
    EXPECT_EQ(readBytes(profiles_ / "New.cfg"), (std::vector<unsigned char> { 0xFF, 0xFE }));
    EXPECT_EQ(config_.profileName(), L"New");
    EXPECT_EQ(config_.currentFile(), main_);
    EXPECT_EQ(readIniText(L"PROFILE", L"name", {}, main_), L"New");
    // This call is refused while no profile is selected; here it succeeds because New is.
    EXPECT_TRUE(config_.saveCurrentProfile());

    ASSERT_TRUE(config_.loadProfile({}));
    EXPECT_EQ(config_.profileName(), L"");
    EXPECT_EQ(config_.currentFile(), main_);
    // Keys the settings do not know stay in the file.
    EXPECT_TRUE(textOf(main_).starts_with(L"[PROFILE]\r\nname=\r\n[globals]\r\nkept=1\r\nmodul offset=0\r\n"));
}

// A full folder, as a settings save meets it: every write past the limit fails.
TEST_F(ConfigTest, AProfileWithoutRoomIsRefusedAndLeavesNoFile)
{
    config_.init(main_, profiles_);
    const auto mainBefore = readBytes(main_);
    // The sizes run from no room, through room for the mark alone, to room for part of the
    // settings. Each must end like the first, with no file at all.
    for (const uint64_t room : { 0, 2, 1024, 4096 }) {
        {
            // The inner scope lifts the limit before the checks, and before the next round.
            FileSizeLimit limit(room);
            EXPECT_FALSE(config_.saveProfile(L"Pumps")) << room << " bytes of room";
        }
        EXPECT_FALSE(std::filesystem::exists(profiles_ / "Pumps.cfg")) << room << " bytes of room";
        EXPECT_TRUE(std::filesystem::is_empty(profiles_)) << room << " bytes of room";
        EXPECT_EQ(config_.currentFile(), main_);
        EXPECT_EQ(readBytes(main_), mainBefore);
    }

    // A profile that was written whole stays as it was when a later save of it finds no room.
    ASSERT_TRUE(config_.saveProfile(L"Pumps"));
    const auto whole = readBytes(profiles_ / "Pumps.cfg");
    // Guards the loop above: if a whole profile fitted in 4096 bytes, the largest room would not
    // have tested a cut-off write.
    ASSERT_GT(whole.size(), 4096u) << "the rooms above are all too small";
    // Gives the next save different content, so that unchanged bytes afterwards show the old file
    // was kept and not written again with the same values.
    GlobalSettings::live().cascadeSpectra = 64;
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(config_.saveProfile(L"Pumps"));
    }
    GlobalSettings::live().cascadeSpectra = GlobalSettings::factory().cascadeSpectra;
    EXPECT_EQ(readBytes(profiles_ / "Pumps.cfg"), whole);
    EXPECT_EQ(config_.currentFile(), main_);
}

// A new profile whose very first bytes cannot be written (no room at all, a disc that gives up) is
// logged with its file and the reason, as every failed save is.
TEST_F(ConfigTest, ANewProfileThatCannotBeWrittenAtAllIsLogged)
{
    testing_support::LogCapture log;
    config_.init(main_, profiles_);
    bool failed = false;
    // Fails the first call that writes to Pumps.cfg. The save's answer comes back as 1 or 0, and
    // failed tells whether such a call was reached at all; without that check a refusal for some
    // other reason would pass.
    const int saved = testing_support::runFailingAt(
        1, [](const testing_support::TracedCall& call) { return testing_support::writesTo(call, "Pumps.cfg"); },
        [this] { return config_.saveProfile(L"Pumps") ? 1 : 0; }, failed);
    ASSERT_TRUE(failed);
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(std::filesystem::is_empty(profiles_));
    EXPECT_TRUE(log.contains("settings not written to " + (profiles_ / "Pumps.cfg").string() + " (Input/output error)"))
        << log.text();
}

TEST_F(ConfigTest, ASettingsStepThatCannotBeWrittenIsLoggedOnceWithItsFileAndReason)
{
    testing_support::LogCapture log;
    config_.init(main_, profiles_);
    const auto before = readBytes(main_);
    // "File too large" is the system's text for a write past the file size limit, so the line must
    // carry the real reason and not a general one.
    const std::string line = "settings not written to " + main_.string() + " (File too large)";
    // Counts the line in the whole log so far, so the expected numbers below are running totals: 1
    // after the first failed save, 2 after the second, and still 2 after a save that succeeds.
    const auto count = [&log, &line] {
        const std::string text = log.text();
        size_t n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
            ++n;
        }
        return n;
    };
    {
        FileSizeLimit limit(1024);
        EXPECT_FALSE(config_.save());
    }
    EXPECT_EQ(count(), 1u) << log.text();
    {
        FileSizeLimit limit(1024);
        // The result is not looked at here; the added log line is what shows the failure was
        // reported.
        config_.writeGlobals();
    }
    EXPECT_EQ(count(), 2u) << log.text();
    EXPECT_EQ(readBytes(main_), before);
    EXPECT_TRUE(config_.save());
    EXPECT_EQ(count(), 2u);
}

// The first start creates the main file: a kill at any point leaves no file or a whole one.
TEST_F(ConfigTest, AFirstStartKilledAtAnyPointLeavesNoMainFileOrAWholeOne)
{
    // An undisturbed first start supplies the bytes that the killed ones are measured against.
    config_.init(main_, profiles_);
    const auto whole = readBytes(main_);
    // A file with the mark alone is accepted too, as a settings file with no keys yet. Any other
    // partial content fails the test.
    const std::vector<unsigned char> markOnly { 0xFF, 0xFE };
    for (int n = 1;; ++n) {
        std::filesystem::remove(main_);
        const bool killed = testing_support::runKilledAtFileChange(n, [this] {
            // Uses a new Config because config_ is already bound, and a first start begins with an
            // unbound one.
            Config store;
            store.init(main_, profiles_);
        });
        if (std::filesystem::exists(main_)) {
            const auto left = readBytes(main_);
            EXPECT_TRUE(left == markOnly || left == whole) << "killed at change " << n << ": " << left.size() << " bytes";
        }
        // No kill means the run ended before reaching change n, so every earlier change has been
        // tried. That last run must have produced the complete file.
        if (!killed) {
            EXPECT_EQ(readBytes(main_), whole);
            break;
        }
    }
}

// A Save As killed at any step leaves no profile or a whole one: never one that, chosen later,
// would give every setting its default.
TEST_F(ConfigTest, ASaveAsKilledAtAnyStepLeavesNoProfileOrAWholeOne)
{
    config_.init(main_, profiles_);
    const auto mainBefore = readBytes(main_);
    // The reference is saved under another name and then removed. It can be compared with
    // Pumps.cfg byte for byte because the profile's content does not depend on its name.
    ASSERT_TRUE(config_.saveProfile(L"Whole"));
    const auto whole = readBytes(profiles_ / "Whole.cfg");
    std::filesystem::remove(profiles_ / "Whole.cfg");
    bool killed = true;
    // The condition is tested after the body, so the first round that is not killed still goes
    // through the checks below, where a missing profile counts as a failure.
    for (int n = 1; killed; ++n) {
        std::filesystem::remove(profiles_ / "Pumps.cfg");
        killed = testing_support::runKilledAtFileChange(n, [this] { config_.saveProfile(L"Pumps"); });
        if (std::filesystem::exists(profiles_ / "Pumps.cfg")) {
            EXPECT_EQ(readBytes(profiles_ / "Pumps.cfg"), whole) << "killed at change " << n;
        } else {
            EXPECT_TRUE(killed) << "a save that ended made the profile";
        }
        EXPECT_EQ(readBytes(main_), mainBefore) << "killed at change " << n;
    }
}

// A save that could not read its file wrote nothing: it is no save, whichever open of the file
// fails, also the one that would have found a new profile missing.
TEST_F(ConfigTest, ASaveWhoseFileCannotBeReadSaysSo)
{
    config_.init(main_, profiles_);
    ASSERT_TRUE(config_.saveProfile(L"Pumps"));
    // Set after Pumps.cfg was saved, so both existing files lack this value and a save that really
    // happens must change their bytes. The comparison with before relies on that.
    GlobalSettings::live().cascadeSpectra = 64;
    const struct {
        const char* save;
        std::filesystem::path file;
        std::function<bool()> run;
    } saves[] = {
        { "the settings", main_, [this] { return config_.save(); } },
        { "a profile", profiles_ / "Pumps.cfg", [this] { return config_.saveProfile(L"Pumps"); } },
        { "a new profile", profiles_ / "New.cfg", [this] { return config_.saveProfile(L"New"); } },
    };
    for (const auto& save : saves) {
        // Tells the two existing files from the new profile. For the latter, before is empty, so
        // any written content differs from it.
        const bool existed = std::filesystem::exists(save.file);
        const auto before = existed ? readBytes(save.file) : std::vector<unsigned char> {};
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(save.save) + ", open " + std::to_string(n) + " failing");
            // Puts the starting state back, since the previous round may have saved successfully.
            if (existed) {
                writeBytes(save.file, before);
            } else {
                std::filesystem::remove(save.file);
            }
            bool failed = false;
            const int saved = testing_support::runFailingAt(
                n,
                [&save](const testing_support::TracedCall& call) {
                    // Argument 1 of openat is the path, after the directory descriptor. Only opens
                    // of exactly this file are counted, so n does not depend on other files the
                    // save opens.
                    return call.number == SYS_openat && call.pathArgument(1) == save.file.string();
                },
                [&save] { return save.run() ? 1 : 0; }, failed);
            if (!failed) {
                EXPECT_EQ(saved, 1);
                break;
            }
            // One failing open need not make the save fail. Either answer is accepted as long as
            // the file agrees with it: changed after a yes, untouched or still absent after a no.
            if (saved == 1) {
                ASSERT_TRUE(std::filesystem::exists(save.file));
                EXPECT_NE(readBytes(save.file), before) << "said saved, but the file is as it was";
            } else {
                EXPECT_EQ(std::filesystem::exists(save.file), existed);
                if (existed) {
                    EXPECT_EQ(readBytes(save.file), before);
                }
            }
        }
    }
    GlobalSettings::live().cascadeSpectra = GlobalSettings::factory().cascadeSpectra;
}

// A profile chosen, the factory settings chosen, or the profile name cleared: when the main file
// does not take the name and the settings, wherever the disc fails, the choice says so and the
// next start finds the name and the settings before it; when it says chosen, they are there.
TEST_F(ConfigTest, AChoiceOfProfileThatTheMainFileDoesNotTakeSaysSo)
{
    config_.init(main_, profiles_);
    GlobalSettings::live().cascadeSpectra = 64;
    ASSERT_TRUE(config_.saveProfile(L"Pumps"));
    ASSERT_TRUE(config_.loadProfile(L"Pumps"));
    // The two snapshots are the starting points for the rounds below: chosen holds the name Pumps
    // with 64, factory holds no name with the factory value.
    const auto chosen = readBytes(main_);
    GlobalSettings::live().cascadeSpectra = GlobalSettings::factory().cascadeSpectra;
    ASSERT_TRUE(config_.loadProfile({}));
    const auto factory = readBytes(main_);
    // Each row starts from a state that differs from its result, so a choice that wrote nothing
    // cannot pass as done. Clearing the name changes the name alone: the value stays 64.
    const struct {
        const char* choice;
        const std::vector<unsigned char>& from;
        std::function<bool()> run;
        const wchar_t* name;
        int32_t cascadeSpectra;
    } choices[] = {
        { "a profile", factory, [this] { return config_.loadProfile(L"Pumps"); }, L"Pumps", 64 },
        { "the factory settings", chosen, [this] { return config_.loadProfile({}); }, L"",
            GlobalSettings::factory().cascadeSpectra },
        { "no profile name", chosen, [this] { return config_.setProfileName({}); }, L"", 64 },
    };
    // Both kinds of sync count towards n, so each point where the disc is asked to confirm the
    // data gets its turn to fail.
    const auto syncs = [](const testing_support::TracedCall& call) {
        return call.number == SYS_fsync || call.number == SYS_fdatasync;
    };
    for (const auto& choice : choices) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(choice.choice) + ", sync " + std::to_string(n) + " failing");
            writeBytes(main_, choice.from);
            // Binding again makes config_ take up the restored file; otherwise it could still hold
            // the name from the round before.
            config_.init(main_, profiles_);
            bool failed = false;
            const int said = testing_support::runFailingAt(n, syncs, [&choice] { return choice.run() ? 1 : 0; }, failed);
            // Stands for the next start: it knows only what the main file says, not what config_
            // has in memory.
            Config next;
            next.init(main_, profiles_);
            EXPECT_TRUE(said == 0 || said == 1) << said;
            if (said == 1) {
                EXPECT_EQ(next.profileName(), choice.name);
                // The fallback of -1 keeps a missing key from being taken for the expected value.
                EXPECT_EQ(readIniInt(L"globals", L"cascade spectra", -1, main_), choice.cascadeSpectra);
            }
            if (!failed) {
                EXPECT_EQ(said, 1);
                break;
            }
        }
    }
    GlobalSettings::live().cascadeSpectra = GlobalSettings::factory().cascadeSpectra;
}

// At the start no one is there to tell: a profile name that the main file does not take is logged
// with the file and the reason.
TEST_F(ConfigTest, AProfileNameNotKeptAtTheStartIsLogged)
{
    const auto opensMain = [this](const testing_support::TracedCall& call) {
        return call.number == SYS_openat && call.pathArgument(1) == main_.string();
    };
    // The first open makes the file a settings file; the second reads it for the name.
    bool failed = false;
    // Here 0 means the line was logged and 1 that it was not. The log is captured and searched
    // inside the callback, and only that verdict is passed out.
    const int logged = testing_support::runFailingAt(
        2, opensMain,
        [this] {
            testing_support::LogCapture log;
            Config store;
            store.init(main_, profiles_);
            return log.contains("settings not written to " + main_.string() + " (Input/output error)") ? 0 : 1;
        },
        failed);
    // Shows that a second open of the main file took place and was made to fail, so the logged
    // line belongs to that failure.
    ASSERT_TRUE(failed);
    EXPECT_EQ(logged, 0);
}
