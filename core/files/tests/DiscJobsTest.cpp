/*
 * Checks the three jobs that handle whole projects and files on the disc and in the local folder:
 * import, copy and delete. A job is built with its folders and entries, may be given a listener,
 * and is then run; run returns an error code, while the listener collects byte counts and can
 * cancel. Beyond plain results, the tests cut a job at chosen file calls or record its calls and
 * syncs. These show that a destination holds either the earlier content or the complete new one,
 * and that a copy is on the disc before it takes its name.
 */
#include "core/files/DiscJobs.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/files/DirListing.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/files/tests/FilesTestSupport.h"
#include "core/stream/InterfaceError.h"
#include "testing/FailAtCall.h"
#include "testing/SyncTrace.h"

namespace {

using namespace k6200;
using files_test::RecordingListener;
using files_test::wide;
using files_test::writeFile;
namespace fs = std::filesystem;

// The byte counts show which files a job took in: on the disc P1 has 10 + 100 + 1000 = 1110 bytes,
// P2 has 10 + 200 = 210 and single.csv has 50, while the local P2 holds 5.
class DiscJobsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "disc/P1/data");
        writeFile(dir / "disc/P1/script.qtx", 10);
        writeFile(dir / "disc/P1/script", 100);
        writeFile(dir / "disc/P1/data/Data_00001.bin", 1000);
        fs::create_directories(dir / "disc/P2");
        writeFile(dir / "disc/P2/script.qtx", 10);
        writeFile(dir / "disc/P2/script", 200);
        fs::create_directories(dir / "local/P2");
        writeFile(dir / "local/P2/stale", 5);
        writeFile(dir / "disc/single.csv", 50);
    }

    std::wstring at(const char* name) const { return wide(dir / name); }
    static DirEntry entry(const wchar_t* name)
    {
        DirEntry e;
        e.name = name;
        e.isDirectory = true;
        return e;
    }

    testing_support::TempDir dir;
};

TEST_F(DiscJobsTest, ImporterCopiesFoldersAndRemovesTheExchangeMarker)
{
    Importer importer(at("disc"), at("local"), L"script.qtx", { entry(L"P1"), entry(L"P2") });
    RecordingListener listener;
    importer.setListener(&listener);
    EXPECT_EQ(importer.run(), InterfaceError::NoError);
    // This is 1110 for P1 plus 210 for P2. The 10 bytes of script.qtx in both projects are
    // included, though the marker is gone at the end; the stale local file is not.
    EXPECT_EQ(listener.total.load(), 1320u);
    EXPECT_EQ(listener.done.load(), 1320u);
    EXPECT_EQ(fs::file_size(dir / "local/P1/data/Data_00001.bin"), 1000u);
    EXPECT_EQ(fs::file_size(dir / "local/P2/script"), 200u);
    // P2 is replaced rather than merged into, so stale is gone. An error.orv left in P1 would make
    // listValidFolders delete the freshly imported project.
    for (const char* gone : { "local/P2/stale", "local/P1/error.orv", "local/P1/script.qtx", "disc/P1/script.qtx" }) {
        EXPECT_FALSE(fs::exists(dir / gone)) << gone;
    }
    EXPECT_FALSE(importer.errorInfo().isSet());

    // An empty entry list is reported as Unknown, not as a successful job with nothing to do.
    EXPECT_EQ(Importer(at("disc"), at("local"), L"", {}).run(), InterfaceError::Unknown);
}

// The local project stays as it was until its copy from the disc is whole; the disc keeps its
// marker, so the import can be tried again.
TEST_F(DiscJobsTest, AnImportStoppedPartWayLeavesTheLocalProjectAsItWas)
{
    fs::create_directories(dir / "local/P1/data");
    writeFile(dir / "local/P1/data/Data_00007.bin", 70);
    // The raw folder is compared before listValidFolders runs, because that call deletes marked
    // folders and would hide a leftover. The count of 2 then shows that neither local project
    // carries an error marker.
    const auto localIsAsItWas = [&](const std::string& when) {
        EXPECT_EQ(testing_support::entryNames(dir / "local"), (std::vector<std::string> { "P1", "P2" })) << when;
        EXPECT_EQ(testing_support::entryNames(dir / "local/P1/data"), std::vector<std::string> { "Data_00007.bin" })
            << when;
        EXPECT_EQ(testing_support::entryNames(dir / "local/P2"), std::vector<std::string> { "stale" }) << when;
        EXPECT_TRUE(fs::exists(dir / "disc/P1/script.qtx")) << when;
        std::vector<DirEntry> listed;
        listValidFolders(listed, at("local"), L"", L"*");
        EXPECT_EQ(listed.size(), 2u) << when;
    };
    // A read error at each file of P1 in turn.
    for (const char* file : { "/disc/P1/script", "/disc/P1/data/Data_00001.bin" }) {
        bool failed = false;
        // The first call that reads from the named file is made to fail, and failed tells whether
        // such a call came. The job reports a read error as Write too.
        const int code = testing_support::runFailingAt(
            1, [file](const testing_support::TracedCall& call) { return testing_support::readsFrom(call, file); },
            [&] { return Importer(at("disc"), at("local"), L"script.qtx", { entry(L"P1") }).run(); }, failed);
        EXPECT_TRUE(failed) << file;
        EXPECT_EQ(code, InterfaceError::Write) << file;
        localIsAsItWas(file);
    }

    Importer importer(at("disc"), at("local"), L"script.qtx", { entry(L"P1") });
    RecordingListener listener;
    // The cancel is requested once the first bytes are counted, so the job stops with its copy of
    // P1 already begun.
    listener.onStep = [](RecordingListener& l) {
        if (l.done > 0) {
            l.cancel = true;
        }
    };
    importer.setListener(&listener);
    // Cancelling is not an error: run returns NoError although nothing was imported, so a caller
    // needs the listener's flag to tell this from a finished import.
    EXPECT_EQ(importer.run(), InterfaceError::NoError);
    EXPECT_TRUE(listener.cancel);
    localIsAsItWas("cancelled");
}

// A project of the disc takes the local project's place at most once: a kill or a failing call at
// any step, on the disc or in the local folder, leaves the local project whole, the earlier one or
// the disc's, and the disc's only where the disc's marker is gone.
TEST_F(DiscJobsTest, AnImportCutAtAnyStepTakesTheProjectAtMostOnce)
{
    // An earlier round may have replaced local/P1 and taken the marker off the disc, so both are
    // put back before the next one.
    const auto prepare = [&] {
        fs::remove_all(dir / "local/P1");
        fs::create_directories(dir / "local/P1/data");
        writeFile(dir / "local/P1/script", 30);
        writeFile(dir / "local/P1/data/Data_00007.bin", 70);
        writeFile(dir / "disc/P1/script.qtx", 10);
    };
    const auto picks = [](const testing_support::TracedCall& call) {
        return files_test::changesFile(call) || files_test::isSync(call);
    };
    for (const auto step : { testing_support::TraceStep::Kill, testing_support::TraceStep::Fail }) {
        SCOPED_TRACE(step == testing_support::TraceStep::Kill ? "killed" : "failed");
        bool reached = true;
        // The import is cut at its first matching call, then at its second, and so on. Once call n
        // no longer comes, reached turns false and that last round has run uncut, so the number of
        // steps need not be known here.
        for (int n = 1; reached; ++n) {
            prepare();
            const files_test::TracedRun run
                = files_test::runOnDisc({ .swaps = true, .n = n, .picks = picks, .step = step }, dir / "local/P1",
                    [&] { return Importer(at("disc"), at("local"), L"script.qtx", { entry(L"P1") }).run(); });
            reached = run.reached;
            std::vector<DirEntry> listed;
            // The call is made for its side effect: it deletes folders marked as unfinished, so
            // the names checked next are those left after such a cleanup.
            listValidFolders(listed, at("local"), L"", L"*");
            EXPECT_EQ(testing_support::entryNames(dir / "local"), (std::vector<std::string> { "P1", "P2" }))
                << "call " << n;
            // One file decides which project is in place, and the checks after it demand that the
            // rest agrees: Data_00007.bin with a script of 30 bytes, or Data_00001.bin with one of
            // 100. A mixture of the two fails.
            const bool earlier = fs::exists(dir / "local/P1/data/Data_00007.bin");
            EXPECT_EQ(testing_support::entryNames(dir / "local/P1/data"),
                std::vector<std::string> { earlier ? "Data_00007.bin" : "Data_00001.bin" })
                << "call " << n;
            EXPECT_EQ(testing_support::entryNames(dir / "local/P1"), (std::vector<std::string> { "data", "script" }))
                << "call " << n;
            EXPECT_EQ(fs::file_size(dir / "local/P1/script"), earlier ? 30u : 100u) << "call " << n;
            // The check goes one way: with the disc's project in place, the marker must be gone.
            // The reverse is allowed, as a cut after the marker's removal can leave the earlier
            // project in place.
            if (!earlier) {
                EXPECT_FALSE(fs::exists(dir / "disc/P1/script.qtx")) << "call " << n;
            }
            if (!reached) {
                EXPECT_EQ(run.code, InterfaceError::NoError);
                EXPECT_FALSE(earlier) << "imported when nothing failed";
            }
        }
    }
}

// The marker is off the disc for good before the local project is replaced: a stick pulled just as
// it goes must not bring it back to have the project taken again.
TEST_F(DiscJobsTest, TheDiscsMarkerIsOffForGoodBeforeTheLocalProjectIsReplaced)
{
    fs::create_directories(dir / "local/P1");
    writeFile(dir / "local/P1/script", 30);
    std::vector<testing_support::DiscCall> trace;
    ASSERT_EQ(testing_support::runNotingSyncs(
                  [&] { return Importer(at("disc"), at("local"), L"script.qtx", { entry(L"P1") }).run(); }, trace),
        InterfaceError::NoError);
    // weakly_canonical accepts a path whose last part is missing, as the marker is after the
    // import, and resolves links in the part that exists.
    const fs::path marker = fs::weakly_canonical(dir / "disc/P1/script.qtx");
    const fs::path project = fs::weakly_canonical(dir / "local/P1");
    // The result is trace.size() when nothing matches. A missing sync thus gets the highest index
    // possible and cannot pass the comparison with replaced at the end.
    const auto firstAfter = [&](const std::function<bool(const testing_support::DiscCall&)>& is, size_t from = 0) {
        const auto found = std::find_if(trace.begin() + static_cast<std::ptrdiff_t>(from), trace.end(), is);
        return static_cast<size_t>(found - trace.begin());
    };
    using Kind = testing_support::DiscCall::Kind;
    const size_t removed
        = firstAfter([&](const auto& call) { return call.kind == Kind::Remove && call.path == marker; });
    // Removing a file changes the folder that held it, so the sync that makes the removal last is
    // that of disc/P1. The search starts at the removal, since an earlier sync would not cover it.
    const size_t synced = firstAfter(
        [&](const auto& call) { return call.kind == Kind::Sync && call.path == marker.parent_path(); }, removed);
    // A rename can move the earlier project away or the new one in, so both of its ends are
    // compared.
    const size_t replaced = firstAfter(
        [&](const auto& call) { return call.kind == Kind::Rename && (call.path == project || call.to == project); });
    ASSERT_LT(removed, trace.size());
    EXPECT_LT(synced, replaced);
}

TEST_F(DiscJobsTest, CopierCopiesFilesAndFoldersThatExist)
{
    writeFile(dir / "local/single.csv", 7);
    // The name missing is passed over without an error, and the total is 1110 + 50 = 1160 bytes.
    // The local single.csv of 7 bytes is there to be replaced.
    Copier copier(at("disc"), at("local"), { L"P1", L"missing", L"single.csv" }, true);
    RecordingListener listener;
    copier.setListener(&listener);
    EXPECT_EQ(copier.run(), InterfaceError::NoError);
    EXPECT_EQ(listener.total.load(), 1160u);
    EXPECT_EQ(listener.done.load(), 1160u);
    EXPECT_EQ(fs::file_size(dir / "local/single.csv"), 50u);
    EXPECT_EQ(fs::file_size(dir / "local/P1/data/Data_00001.bin"), 1000u);
    EXPECT_FALSE(fs::exists(dir / "local/P1/error.orv"));
    EXPECT_FALSE(fs::exists(dir / "local/single.csv.err"));

    // Having nothing to copy is an error, with an empty list as well as when no listed name
    // exists, whereas one missing name among others is not.
    EXPECT_EQ(Copier(at("disc"), at("local"), {}, false).run(), InterfaceError::Unknown);
    EXPECT_EQ(Copier(at("disc"), at("local"), { L"missing" }, false).run(), InterfaceError::Unknown);
}

// The disc is the local folder itself (the program runs with its data folder as the disc): each
// entry already is in its place, and neither job may clear or truncate it on the way.
TEST_F(DiscJobsTest, JobsIntoTheFolderTheyCopyFromLeaveEveryEntryWhole)
{
    const fs::path alias = dir / "alias";
    fs::create_directory_symlink(dir / "disc", alias);
    // The second target reaches the same folder by another path, so comparing the path texts would
    // not reveal that source and destination are one. Truncating the destination would then empty
    // the source before it is read.
    for (const std::wstring& target : { at("disc"), wide(alias) }) {
        Copier copier(at("disc"), target, { L"P1", L"single.csv" }, true);
        RecordingListener listener;
        copier.setListener(&listener);
        EXPECT_EQ(copier.run(), InterfaceError::NoError);
        EXPECT_EQ(listener.done.load(), listener.total.load());
        EXPECT_EQ(fs::file_size(dir / "disc/single.csv"), 50u);
        EXPECT_EQ(fs::file_size(dir / "disc/P1/script"), 100u);
        EXPECT_EQ(fs::file_size(dir / "disc/P1/data/Data_00001.bin"), 1000u);
        EXPECT_FALSE(fs::exists(dir / "disc/single.csv.err"));
        EXPECT_FALSE(fs::exists(dir / "disc/P1/error.orv"));
    }

    Importer importer(at("disc"), at("disc"), L"script.qtx", { entry(L"P1") });
    EXPECT_EQ(importer.run(), InterfaceError::NoError);
    EXPECT_EQ(fs::file_size(dir / "disc/P1/data/Data_00001.bin"), 1000u);
    EXPECT_FALSE(fs::exists(dir / "disc/P1/script.qtx")) << "the import marker goes as after any import";
}

// An export to the disc over an earlier one that fails part way keeps the earlier one whole.
TEST_F(DiscJobsTest, ACopyStoppedPartWayKeepsTheEarlierCopy)
{
    fs::create_directories(dir / "local/P1");
    writeFile(dir / "local/P1/script", 30);
    writeFile(dir / "local/single.csv", 7);
    // The failing file, and what P1 holds after it: the earlier copy, or the new one when P1 was
    // done before.
    struct Case {
        const char* file;
        std::vector<std::string> p1;
    };
    // The order of the cases matters, since the folders are not rebuilt between them. The first
    // two fail inside P1 and leave the earlier copy with its script. The third gets past P1 and
    // fails at single.csv, when P1 already is the new copy. That copy includes script.qtx because
    // copying, unlike importing, keeps the marker.
    const Case cases[] = {
        { "/disc/P1/script", { "script" } },
        { "/disc/P1/data/Data_00001.bin", { "script" } },
        { "/disc/single.csv", { "data", "script", "script.qtx" } },
    };
    for (const Case& c : cases) {
        bool failed = false;
        const int code = testing_support::runFailingAt(
            1, [&c](const testing_support::TracedCall& call) { return testing_support::readsFrom(call, c.file); },
            [&] {
                return Copier(at("disc"), at("local"), { L"P1", L"single.csv" }, true).run();
            },
            failed);
        EXPECT_TRUE(failed) << c.file;
        EXPECT_EQ(code, InterfaceError::Write) << c.file;
        // The exact list also rules out a partial copy left under another name.
        EXPECT_EQ(testing_support::entryNames(dir / "local"), (std::vector<std::string> { "P1", "P2", "single.csv" }))
            << c.file;
        EXPECT_EQ(testing_support::entryNames(dir / "local/P1"), c.p1) << c.file;
        EXPECT_EQ(fs::file_size(dir / "local/single.csv"), 7u) << c.file;
    }
}

// Projects and records exported to the disc and projects imported from it are on the disc, each
// file and folder, before they take their names, and their names before the job ends: the disc is
// pulled as soon as the job says done.
TEST_F(DiscJobsTest, EachCopyIsOnTheDiscBeforeItTakesItsName)
{
    fs::create_directories(dir / "local/Orvrecorder/Rec");
    for (const char* file : { "header", "data", "preview", "tail" }) {
        writeFile(dir / "local/Orvrecorder/Rec" / file, 20);
    }
    fs::create_directories(dir / "disc/Orvrecorder");
    struct Case {
        const char* what;
        std::function<int()> job;
        std::vector<const char*> placed;
    };
    // The jobs run in this order on the same folders, so the import at the end takes P2 as the
    // first job exported it.
    const Case cases[] = {
        { "a project and a file exported, over earlier copies",
            [&] {
                return Copier(at("local"), at("disc"), { L"P2", L"single.csv" }, true).run();
            },
            { "disc/P2", "disc/single.csv" } },
        { "a record exported",
            [&] { return Copier(at("local/Orvrecorder"), at("disc/Orvrecorder"), { L"Rec" }, true).run(); },
            { "disc/Orvrecorder/Rec" } },
        { "projects imported, one over an earlier one",
            [&] {
                return Importer(at("disc"), at("local"), L"script.qtx", { entry(L"P1"), entry(L"P2") }).run();
            },
            { "local/P1", "local/P2" } },
    };
    // SetUp puts single.csv on the disc alone; the first job needs a local one to export over it.
    writeFile(dir / "local/single.csv", 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<testing_support::DiscCall> trace;
        EXPECT_EQ(testing_support::runNotingSyncs(c.job, trace), InterfaceError::NoError);
        for (const char* placed : c.placed) {
            EXPECT_EQ(testing_support::durabilityFault(trace, dir / placed), "") << placed;
        }
    }
}

TEST_F(DiscJobsTest, CopierRefusesFilesTooLargeForTheDataDisc)
{
    writeFile(dir / "disc/P1/huge", 0);
    // This sets the length without writing the content. One such file makes the job refuse the
    // project as a whole: P1 does not appear in the local folder even in part.
    fs::resize_file(dir / "disc/P1/huge", 4'000'000'000);
    EXPECT_EQ(Copier(at("disc"), at("local"), { L"P1" }, true).run(), InterfaceError::NoSpace);
    EXPECT_FALSE(fs::exists(dir / "local/P1"));
}

TEST_F(DiscJobsTest, DeleterRemovesEntriesFromBothFolders)
{
    fs::create_directories(dir / "local/P1");
    writeFile(dir / "local/P1/script", 30);
    Deleter deleter(at("disc"), at("local"), { L"P1", L"P2", L"single.csv", L"missing" });
    RecordingListener listener;
    deleter.setListener(&listener);
    EXPECT_EQ(deleter.run(), InterfaceError::NoError);
    // The disc gives 1110 + 210 + 50 bytes and the local P1 and P2 give 30 + 5, which makes 1405.
    // The name missing adds nothing and is not an error.
    EXPECT_EQ(listener.total.load(), 1405u);
    EXPECT_EQ(listener.done.load(), 1405u);
    for (const char* gone : { "disc/P1", "disc/P2", "disc/single.csv", "local/P1", "local/P2" }) {
        EXPECT_FALSE(fs::exists(dir / gone)) << gone;
    }

    // Unlike an import or a copy, a delete with no entries succeeds, here with an empty first
    // folder as well.
    EXPECT_EQ(Deleter(L"", at("local"), {}).run(), InterfaceError::NoError);
}

TEST_F(DiscJobsTest, DeleterLeavesTheSecondFoldersEntriesToTheGivenDeletion)
{
    fs::create_directories(dir / "local/P1");
    writeFile(dir / "local/P1/script", 30);
    fs::create_directories(dir / "local/P2");
    std::vector<std::wstring> asked;
    // This does remove the local folder, but reports a failure for P2, so that the job has to stop
    // with single.csv still to come.
    const auto deletion = [&](const std::wstring& name) {
        asked.push_back(name);
        fs::remove_all(dir / "local" / fs::path(name));
        return name == L"P1" ? InterfaceError::NoError : InterfaceError::Write;
    };
    Deleter deleter(at("disc"), at("local"), { L"P1", L"P2", L"single.csv" }, deletion);
    RecordingListener listener;
    deleter.setListener(&listener);
    EXPECT_EQ(deleter.run(), InterfaceError::Write) << "a failure ends the job with its code";
    EXPECT_EQ(asked, (std::vector<std::wstring> { L"P1", L"P2" }));
    // As the job ends at P2's failure, the missing disc/P2 shows that an entry leaves the first
    // folder before the deletion in the second is asked for.
    EXPECT_FALSE(fs::exists(dir / "disc/P2"));
    EXPECT_TRUE(fs::exists(dir / "disc/single.csv")) << "nothing after the failure";
    // Apart from the 50 bytes of single.csv everything counts as done, the local P2 included,
    // although its deletion reported a failure.
    EXPECT_EQ(listener.done.load(), listener.total.load() - fs::file_size(dir / "disc/single.csv"));
}

// With the data folder as the disc, the disc's module folder is the local one: each project goes
// once, through the page's deletion, and the next one follows.
TEST_F(DiscJobsTest, DeleterDeletesEachEntryOnceWhenBothFoldersAreOne)
{
    // Both paths now name one folder. If the job deleted through alias first, nothing would be
    // left to ask the given deletion for, so the three names in asked show that it recognises the
    // folder as the same.
    fs::create_directory_symlink(dir / "local", dir / "alias");
    fs::create_directories(dir / "local/P1");
    writeFile(dir / "local/P1/script", 30);
    fs::create_directories(dir / "local/P3");
    std::vector<std::wstring> asked;
    const auto deletion = [&](const std::wstring& name) {
        asked.push_back(name);
        return removeDirectoryTree(pathJoin(at("local"), name), nullptr);
    };
    Deleter deleter(wide(dir / "alias"), at("local"), { L"P1", L"P2", L"P3" }, deletion);
    RecordingListener listener;
    deleter.setListener(&listener);
    EXPECT_EQ(deleter.run(), InterfaceError::NoError);
    EXPECT_EQ(asked, (std::vector<std::wstring> { L"P1", L"P2", L"P3" }));
    EXPECT_EQ(testing_support::entryNames(dir / "local"), std::vector<std::string> {});
    // P1 has 30 bytes, P2 has 5 and P3 is empty; counting through both paths would give 70.
    EXPECT_EQ(listener.total.load(), 35u) << "each entry counted once";
    EXPECT_EQ(listener.done.load(), 35u);
}

// An entry another job or the user removed meanwhile is no failure of the delete.
TEST_F(DiscJobsTest, DeleterPassesOverEntriesThatAreGone)
{
    fs::create_directories(dir / "local/P1");
    // P1 is now in both folders, P2 on the disc alone and gone in neither, so the given deletion
    // is asked for P1 and no other name.
    fs::remove_all(dir / "local/P2");
    std::vector<std::wstring> asked;
    const auto deletion = [&](const std::wstring& name) {
        asked.push_back(name);
        return removeDirectoryTree(pathJoin(at("local"), name), nullptr);
    };
    EXPECT_EQ(Deleter(at("disc"), at("local"), { L"gone", L"P1", L"P2" }, deletion).run(), InterfaceError::NoError);
    EXPECT_EQ(asked, (std::vector<std::wstring> { L"P1" }));
    EXPECT_EQ(testing_support::entryNames(dir / "local"), std::vector<std::string> {});
    EXPECT_FALSE(fs::exists(dir / "disc/P1"));
}

TEST_F(DiscJobsTest, CancelledDeleteStopsAfterTheCurrentFile)
{
    Deleter deleter(at("disc"), L"", { L"P1", L"P2" });
    RecordingListener listener;
    listener.onStep = [](RecordingListener& l) {
        if (l.done > 0) {
            l.cancel = true;
        }
    };
    deleter.setListener(&listener);
    // As with the import, a cancelled run returns NoError. The first bytes counted belong to P1,
    // so the job stops before it reaches the script of P2.
    EXPECT_EQ(deleter.run(), InterfaceError::NoError);
    EXPECT_TRUE(fs::exists(dir / "disc/P2/script"));
}

} // namespace
