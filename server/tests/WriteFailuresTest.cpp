// Writes of the server that fail or are cut short: what was there before stays whole, and what
// is new appears whole or not at all.

#include <gtest/gtest.h>

#include <csignal>

#include <sys/mount.h>
#include <sys/resource.h>

#include "server/command/ProjectUpload.h"
#include "server/core/ServerCore.h"
#include "server/data/DataServer.h"
#include "server/log/ServerLog.h"
#include "server/tests/RawClient.h"
#include "server/tests/ServerFolder.h"
#include "server/tests/ServerLogLines.h"
#include "testing/OnlineScriptWriter.h"
#include "testing/ReadOnlyFolder.h"
#include "testing/TempDir.h"

namespace {

using namespace server_test;
using testing_support::entryNames;
using testing_support::readBytes;
using testing_support::writeBytes;
using Bytes = std::vector<unsigned char>;

// A file system of a few pages mounted over a folder while it lives. Where the process may not
// mount, its file-size limit stands in: a write beyond it fails part-way as on a full disk.
class SmallFileSystem {
public:
    // Mounting comes before a test writes its files, because a mount hides whatever the folder
    // already held. The two ways limit different things: the mounted size is shared by all files
    // in the folder, the process limit applies to each file by itself.
    SmallFileSystem(const std::filesystem::path& folder, size_t bytes)
        : folder_(folder)
    {
        std::filesystem::create_directories(folder);
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) == 0;
        // Only the soft limit is lowered. The hard limit keeps its value, so the destructor can
        // raise the soft one again without privileges.
        if (!mounted_) {
            getrlimit(RLIMIT_FSIZE, &limit_);
            rlimit small = limit_;
            small.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &small);
            // SIGXFSZ ends the process by default. Once it is ignored, a write past the limit
            // returns an error instead, which is the failure the tests want to see.
            signalHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        }
    }
    ~SmallFileSystem()
    {
        // Each branch undoes only its own way of limiting. After a successful mount limit_ was
        // never read and is still zero, so restoring it there would forbid the process to write
        // files at all.
        if (mounted_) {
            // MNT_DETACH takes the mount out of the tree even while a file in it is still open,
            // where a plain unmount would be refused as busy.
            umount2(folder_.c_str(), MNT_DETACH);
        } else {
            setrlimit(RLIMIT_FSIZE, &limit_);
            std::signal(SIGXFSZ, signalHandler_);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    rlimit limit_ {};
    void (*signalHandler_)(int) = SIG_DFL;
};

// Bytes that depend on seed and position, wrapping at 256: seed 1 gives 1, 8, 15 and so on. Two
// seeds differ at every index, so a file mixed from old and new content equals neither.
Bytes pattern(size_t size, unsigned char seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>(seed + i * 7);
    }
    return bytes;
}

// The path fills a field of 1024 bytes, padded with zeros by resize, and the content follows
// directly. "Data/keep.bin" has 13 characters, so 1011 zeros come after it; empty content leaves a
// request of exactly 1024 bytes.
std::vector<uint8_t> sendFileRequest(const std::string& path, const Bytes& content)
{
    std::vector<uint8_t> request(path.begin(), path.end());
    request.resize(1024);
    request.insert(request.end(), content.begin(), content.end());
    return request;
}

class WriteFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        r2616::setServerLog(std::make_unique<r2616::LogFile>(false, 0, folder.path() / "R2616_Server"));
    }
    void TearDown() override
    {
        // The core goes before the log, so whatever it still writes while it shuts down finds the
        // log in place.
        core.reset();
        r2616::setServerLog(nullptr);
    }
    // The TCP side alone.
    void startServing()
    {
        r2616::ServerSettings settings;
        // Port 0 lets the system choose a free port, which is why the clients ask core->port() for
        // it.
        settings.port = 0;
        settings.bindAddress = "127.0.0.1";
        core = std::make_unique<r2616::ServerCore>(r2616::ServerPaths(folder.path()), settings);
        ASSERT_TRUE(core->startTcp());
    }

    ServerFolder folder;
    std::unique_ptr<r2616::ServerCore> core;
};

TEST_F(WriteFailures, AFileSentToAFullDiskLeavesTheOldFileAndNoNewOne)
{
    startServing();
    const auto small = folder / "Data" / "small";
    SmallFileSystem full(small, 128 * 1024);
    // The sizes are chosen against the 131072 bytes of room: the old file's 20000 fit, the 200000
    // sent next exceed them both on the mount and under the process limit, and the final 60000 fit
    // even while the old file still lies beside them.
    const Bytes old = pattern(20'000, 1);
    writeBytes(small / "report.bin", old);
    RawClient client(core->port());

    // The first name would replace a file, the second would create one. Both must end with the
    // same folder: the old content whole, and no other entry, neither "new.bin" nor a temporary
    // file.
    for (const std::string name : { "report.bin", "new.bin" }) {
        SCOPED_TRACE(name);
        auto reply = client.call(3, sendFileRequest("Data/small/" + name, pattern(200'000, 2)));
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->status, 2);
        EXPECT_EQ(readBytes(small / "report.bin"), old);
        EXPECT_EQ(entryNames(small), std::vector<std::string> { "report.bin" });
    }
    EXPECT_TRUE(hasLine(folder.logText(), "C0001: !! Cannot write file !!"));

    // The failed attempts took no room: what fits replaces the file.
    const Bytes fits = pattern(60'000, 3);
    auto reply = client.call(3, sendFileRequest("Data/small/report.bin", fits));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 0);
    EXPECT_EQ(readBytes(small / "report.bin"), fits);
    EXPECT_EQ(entryNames(small), std::vector<std::string> { "report.bin" });
}

TEST_F(WriteFailures, AnEmptyFileSentLeavesTheFileItWouldReplace)
{
    startServing();
    RawClient client(core->port());
    // A plain file and a script name take the same check, so neither may be replaced by nothing.
    // The script's content need not be readable here, as only its bytes are compared.
    for (const std::string name : { "Data/keep.bin", "Data/script.r26" }) {
        SCOPED_TRACE(name);
        const Bytes old = pattern(20'000, 4);
        writeBytes(folder / name, old);
        auto reply = client.call(3, sendFileRequest(name, {}));
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->status, 2);
        EXPECT_EQ(readBytes(folder / name), old);
    }
    EXPECT_EQ(entryNames(folder / "Data"), (std::vector<std::string> { "keep.bin", "script.r26" }));
    EXPECT_TRUE(hasLine(folder.logText(), "C0001: !! Cannot write file !!"));
}

TEST_F(WriteFailures, ARegulatorResetThatLeavesTheHistoryAnswersTheFailure)
{
    const auto history = folder / "Regulator" / "sub";
    {
        // The connection's thread comes after this and writes as the folder allows.
        testing_support::ReadOnlyFolder readOnly(history);
        startServing();
        RawClient client(core->port());
        auto reply = client.call(24);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->status, 2);
        EXPECT_TRUE(std::filesystem::exists(history / "history.txt"));
    }
    EXPECT_TRUE(hasLine(folder.logText(),
        "C0001: CMD Reset regulator failed - " + (folder / "Regulator").string() + ": Permission denied"));
    // The failed reset must not end the work that follows it: the thread's start is expected in
    // the log after the command's line.
    EXPECT_TRUE(hasInOrder(folder.logText(), { "C0001: CMD Reset regulator", "WD : Thread start" }));

    // A second connection, opened after the read-only scope has ended. The same command now
    // succeeds and empties the folder, so the earlier failure left nothing that blocks a retry.
    RawClient client(core->port());
    auto reply = client.call(24);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "Regulator"));
}

// The files of an upload as a stop between two of its steps leaves them: each state is met at the
// start, which completes an upload that reads whole and drops one that does not.
TEST_F(WriteFailures, AnUploadCutShortIsFinishedAtTheStart)
{
    const auto measured = measurementNode(5, k6200::DataTypeWideband, 50);
    const auto other = measurementNode(3, k6200::DataTypeWideband, 30);
    folder.rememberCell(cellName(measured));
    folder.rememberCell(cellName(other));
    // The three scripts can be told apart by their bytes and, for old and next, by their
    // measurements as well: old holds two and next holds one, which is what the count at the end
    // of each case relies on.
    const Bytes older = testing_support::onlineScriptBytes(scriptOf(L"Plant", { other }));
    const Bytes old = testing_support::onlineScriptBytes(scriptOf(L"Plant", { measured, other }));
    const Bytes next = testing_support::onlineScriptBytes(scriptOf(L"Other plant", { measured }));
    const Bytes unreadable { 1, 0, 0, 0, 9 };
    // Empty bytes stand for a file that is absent, both in the state set up and in the state
    // expected.
    const Bytes none;
    struct Case {
        const char* stop;
        Bytes script, previous, upload;
        bool regulatorsCleared;
        // After the start:
        Bytes expectedScript, expectedPrevious;
        size_t measurements;
    };
    // Wherever the upload reads whole, it becomes the script and the last script in use becomes
    // the previous one, whichever of the two names it was found under. With an unreadable upload
    // the old script stays, or returns from the previous name when the script file is missing,
    // which then leaves no previous script. A first upload has nothing to keep as previous.
    const Case cases[] = {
        { "after the upload was written", old, older, next, false, next, old, 1 },
        { "after the regulators were cleared", old, older, next, true, next, old, 1 },
        { "after the previous script was removed", old, none, next, true, next, old, 1 },
        { "after the previous script was linked", old, old, next, true, next, old, 1 },
        { "between two renames of an older server", none, old, next, false, next, old, 1 },
        { "before the upload was checked", old, older, unreadable, false, old, older, 2 },
        { "of an older server, upload unreadable", none, old, unreadable, false, old, none, 2 },
        { "of the first upload", none, none, next, false, next, none, 1 },
    };
    const r2616::ServerPaths paths(folder.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stop);
        const std::pair<std::filesystem::path, Bytes> files[]
            = { { paths.scriptFile, c.script }, { paths.previousScriptFile, c.previous }, { paths.uploadFile, c.upload } };
        for (const auto& [file, bytes] : files) {
            // The cases share one folder, so each file is removed first. Otherwise a case without
            // a previous script would still see the one from the case before.
            std::filesystem::remove(file);
            if (!bytes.empty()) {
                writeBytes(file, bytes);
            }
        }
        // The "sub" folder is made in every case, even where the history counts as cleared. The
        // check for an empty regulator folder therefore holds only when finishUpload removes the
        // folder as well as the file.
        std::filesystem::create_directories(paths.regulatorFolder / "sub");
        if (!c.regulatorsCleared) {
            writeBytes(paths.regulatorFolder / "sub" / "history.txt", { 'o', 'l', 'd' });
        }

        r2616::finishUpload(paths);

        EXPECT_EQ(readBytes(paths.scriptFile), c.expectedScript);
        EXPECT_EQ(readBytes(paths.previousScriptFile), c.expectedPrevious);
        EXPECT_FALSE(std::filesystem::exists(paths.uploadFile));
        // The new project's name differs: where it was taken and an old script was there, the
        // regulators' history is gone; a dropped upload leaves it.
        const bool comparedWithOld = c.expectedScript == next && !c.expectedPrevious.empty();
        EXPECT_EQ(std::filesystem::is_empty(paths.regulatorFolder), comparedWithOld || c.regulatorsCleared);
        // Opening the result as a project shows that the script can be used, beyond having the
        // right bytes: one measurement for next, two for old.
        r2616::CR26DataServer data(paths.scriptFile);
        r2616::CR26DataServer::MeasMap list;
        data.getMeasList(list);
        EXPECT_EQ(list.size(), c.measurements);
        std::filesystem::remove_all(paths.regulatorFolder);
    }
    EXPECT_TRUE(hasLine(folder.logText(), "CFG: unfinished upload completed"));
    EXPECT_TRUE(hasLine(folder.logText(), "CFG: unfinished upload dropped, not a readable script"));
}

} // namespace
