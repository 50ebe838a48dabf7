/*
 * Runs DataDiscAccess against a temporary folder that plays the disc, with scripted answers in
 * place of a user. Disc ties the parts together: its finder reports the folder once enough
 * questions were asked, and prompts collects the questions, notices and process titles that the
 * tests look at. Covered are the wait for the disc, making, renaming and deleting folders, the
 * syncs behind a new folder, and the export of records as wav files.
 */
#include "ui/model/DataDiscAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/syscall.h>

#include "core/paths/PathTable.h"
#include "core/records/tests/RecordFixture.h"
#include "core/settings/ModuleSettings.h"
#include "platform/FsPath.h"
#include "testing/FailAtCall.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/tests/ScriptedPrompts.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

// The order of the members matters, as they are initialised in it: root and local are built from
// temp, and access is given prompts. The finder captures this, so a Disc has to stay where it was
// made.
struct Disc {
    testing_support::TempDir temp;
    fs::path root = temp / "ORV_DISC";
    fs::path local = temp / "data";
    ScriptedPrompts prompts;
    // Becomes reachable once the user answered this many questions.
    size_t reachableAfter = 0;
    // The finder counts the questions asked so far and returns an empty path while the disc is to
    // seem unreachable. With reachableAfter at 0 the disc is there at once.
    DataDiscAccess access { prompts,
        [this] { return prompts.questions.size() >= reachableAfter ? platform::widePath(root) : std::wstring(); },
        milliseconds(0) };

    Disc()
    {
        fs::create_directories(root);
        fs::create_directories(local);
    }
    std::wstring disc(const std::string& relative) const { return platform::widePath(root / relative); }
};

// Makes the parent folders too, so a test can name a nested file directly.
void touch(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    testing_support::writeBytes(file, { 'x' });
}

} // namespace

TEST(DataDiscAccess, WaitingAsksToUnplugUntilTheDiscShowsOrTheUserCancels)
{
    // answers is what the scripted user replies in turn, and offered is the set of answers each
    // question is expected to allow.
    struct Case {
        const char* what;
        size_t reachableAfter;
        std::deque<uint32_t> answers;
        bool found;
        std::vector<uint32_t> offered;
    };
    const uint32_t ok = answer::Ok;
    const uint32_t okCancel = answer::OkCancel;
    // The first two questions offer OK alone and the third adds Cancel. In the last case 99 is far
    // more than the questions asked, so the wait can end only by the Cancel answer.
    const std::vector<Case> cases {
        { "reachable at once", 0, {}, true, {} },
        { "after the first question", 1, { ok }, true, { ok } },
        { "after the third", 3, { ok, ok, ok }, true, { ok, ok, okCancel } },
        { "cancelled at the third", 99, { ok, ok, answer::Cancel }, false, { ok, ok, okCancel } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Disc disc;
        // Has to be set before the wait starts, since the finder reads it whenever it is called.
        disc.reachableAfter = c.reachableAfter;
        disc.prompts.answers = c.answers;
        EXPECT_EQ(disc.access.waitForDataDisc(), c.found ? platform::widePath(disc.root) : L"");
        std::vector<uint32_t> offered;
        for (const auto& question : disc.prompts.questions) {
            EXPECT_EQ(question.text, L"Disconnect USB Cable.");
            offered.push_back(question.answers);
        }
        EXPECT_EQ(offered, c.offered);
    }
}

TEST(DataDiscAccess, TheCommandLineDataFolderIsTheDiscBeforeAnyLabelledVolume)
{
    testing_support::TempDir temp;
    const std::wstring data = platform::widePath(temp / "meas");
    // build fills a table that is shared by the whole program; programDataDiscPath takes its
    // folder from there without being passed anything.
    k6200::PathTable::build(data, platform::widePath(temp / "Inst/Bin/Orv"));
    EXPECT_EQ(programDataDiscPath(), data);
    ScriptedPrompts prompts;
    EXPECT_EQ(DataDiscAccess(prompts).dataDiscPath(), data) << "the access without a finder";
}

TEST(DataDiscAccess, FoldersRenamesAndDeletions)
{
    Disc disc;
    EXPECT_TRUE(disc.access.ensureDiscFolder(L"Orvroute"));
    EXPECT_TRUE(fs::is_directory(disc.root / "Orvroute"));

    // A plain file stands where a parent folder is needed, so making file/sub below it must fail.
    touch(disc.root / "file");
    EXPECT_FALSE(disc.access.ensureFolderExists(disc.disc("file/sub")));
    ASSERT_EQ(disc.prompts.questions.size(), 1u);
    EXPECT_EQ(disc.prompts.questions[0].text, L"Directory not created");
    // rfind with position 0 matches at the very start only: the detail begins with the path and a
    // line break, and the reason follows.
    EXPECT_EQ(disc.prompts.questions[0].detail.rfind(disc.disc("file/sub") + L"\n", 0), 0u);

    // Renaming: nothing there is no failure; a taken name or a path is refused.
    EXPECT_TRUE(disc.access.renameOnDataDisc(L"Orvanalyser", L"Old", L"New"));
    EXPECT_FALSE(fs::exists(disc.root / "Orvanalyser")) << "no folder made for nothing to rename";
    touch(disc.root / "Orvanalyser/Old/script");
    touch(disc.root / "Orvanalyser/Taken/script");
    // A new name with a path in it could move the folder out of Orvanalyser, so it is refused even
    // though nothing is in the way.
    EXPECT_FALSE(disc.access.renameOnDataDisc(L"Orvanalyser", L"Old", L"../Old"));
    EXPECT_FALSE(disc.access.renameOnDataDisc(L"Orvanalyser", L"Old", L"Taken"));
    EXPECT_EQ(disc.prompts.questions.back().text, L"Writting error");
    EXPECT_TRUE(disc.access.renameOnDataDisc(L"Orvanalyser", L"Old", L"New"));
    EXPECT_TRUE(fs::exists(disc.root / "Orvanalyser/New/script"));
    EXPECT_FALSE(fs::exists(disc.root / "Orvanalyser/Old"));

    // The same name exists in the local folder and on the disc, and one call has to remove both.
    touch(disc.local / "A/script");
    touch(disc.root / "Orvanalyser/A/script");
    disc.access.deleteWithProgress(L"Orvanalyser", platform::widePath(disc.local), { L"A" });
    EXPECT_EQ(disc.prompts.processTitles, (std::vector<std::wstring> { L"Deleting..." }));
    EXPECT_FALSE(fs::exists(disc.local / "A"));
    EXPECT_FALSE(fs::exists(disc.root / "Orvanalyser/A"));
}

// A folder made on the disc for what a job then writes there is on the disc with its name first; one
// whose name the disc does not take is not there and is told as a folder not made, with the reason.
TEST(DataDiscAccess, AFolderMadeOnTheDiscIsThereWithItsName)
{
    Disc disc;
    std::vector<testing_support::DiscCall> trace;
    // The lambda turns success into 0, the result checked here, while the calls made during it are
    // noted in trace for the check of their order.
    ASSERT_EQ(
        testing_support::runNotingSyncs([&] { return disc.access.ensureDiscFolder(L"Orvroute") ? 0 : 1; }, trace), 0);
    EXPECT_EQ(testing_support::madeFolderFault(trace, disc.root / "Orvroute"), "");

    // The path is compared as text with that of a descriptor, so symbolic links in the temporary
    // path are resolved first.
    const std::string root = fs::canonical(disc.root).string();
    bool failed = false;
    // Makes the first sync of the disc's root folder fail, the one that puts the new folder's name
    // on the disc. The action gives 0 if the refusal was told with its reason, 1 if the folder
    // passed as made or no question came, and 2 if the question was a different one.
    const int told = testing_support::runFailingAt(
        1,
        [&](const testing_support::TracedCall& call) {
            return (call.number == SYS_fsync || call.number == SYS_fdatasync) && call.descriptorPath(0) == root;
        },
        [&] {
            if (disc.access.ensureDiscFolder(L"wav") || disc.prompts.questions.empty()) {
                return 1;
            }
            const auto& question = disc.prompts.questions.back();
            return question.text == L"Directory not created" && question.detail.ends_with(L"\nWritting error") ? 0 : 2;
        },
        failed);
    // Shows that the chosen sync was really reached; without it the checks below would say nothing
    // about a failed sync.
    ASSERT_TRUE(failed);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(fs::exists(disc.root / "wav"));
}

TEST(DataDiscAccess, RecordsGoAsWavFilesIntoTheDiscsWavFolder)
{
    Disc disc;
    const k6200::RecorderHeader header = testing_support::smallRecordHeader({ 1, 0, 0, 0 });
    // Each sample holds its own index as its value.
    testing_support::writeRecord(disc.local, L"rec", header,
        testing_support::storedBlock(testing_support::layoutOf(header), 0, [](int, int sample) { return sample; }));
    // The live settings are shared, so a copy is kept here and put back at the end; settings below
    // is a reference and changes them directly.
    const WavExportSettings saved = ModuleSettings::live().wavExport;
    WavExportSettings& settings = ModuleSettings::live().wavExport;
    settings.rangeType = 1;
    const std::vector<std::wstring> records { L"rec" };

    disc.access.exportRecordsToDataDisc(platform::widePath(disc.local), records);
    EXPECT_TRUE(fs::is_regular_file(disc.root / "wav/rec.wav"));
    EXPECT_EQ(disc.prompts.processTitles, (std::vector<std::wstring> { L"Exporting to ORV_DISC..." }));
    EXPECT_TRUE(disc.prompts.notices.empty());

    // A gain of a million drives the samples of the first channel beyond the range of the wav
    // file, which must bring the overload notice.
    settings.gains = { 1e6, 1.0, 1.0, 1.0 };
    disc.access.exportRecordsToDataDisc(platform::widePath(disc.local), records);
    EXPECT_EQ(disc.prompts.notices, (std::vector<std::wstring> { L"Warning|Wav overload" })) << "clipped";
    ModuleSettings::live().wavExport = saved;
}
