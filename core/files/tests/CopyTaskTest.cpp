/*
 * Runs fstask::Copy jobs on real files in a temporary folder and checks the questions they ask,
 * the files they leave and their progress. Folders makes the sources and an empty target folder,
 * Answers is given the job and the replies before the start and records each question, and
 * runToEnd starts the job and waits for it. Only then are the results checked. Two subclasses
 * override beforeCopy to bring in a failure or a cancel at a chosen pair.
 */
#include "core/files/CopyTask.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <thread>

#include "core/thread/QuestionButtons.h"
#include "platform/FsPath.h"
#include "platform/MessageTarget.h"
#include "testing/FileSizeLimit.h"
#include "testing/JobAnswers.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

using testing_support::readText;
using testing_support::TempDir;
namespace buttons = questionButtons;

namespace {

using Answers = testing_support::JobAnswers;

void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    testing_support::writeBytes(file, { text.begin(), text.end() });
}

void runToEnd(Processor& job)
{
    // A failed ASSERT leaves just the function it stands in, so after a timeout the calling test
    // still goes on to its own checks.
    job.start();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !job.isRunning(); }));
}

struct Folders {
    TempDir temp;
    std::filesystem::path from = temp / "from";
    std::filesystem::path to = temp / "to";

    Folders()
    {
        writeText(from / "a.txt", "new a");
        writeText(from / "tree" / "b.txt", "new b");
        writeText(from / "tree" / "sub" / "c.txt", "new c");
        // Left empty, so whatever a test finds here was put there by the job or by the test
        // itself.
        std::filesystem::create_directories(to);
    }
    fstask::Copy::Pair pair(const std::string& source, const std::string& target) const
    {
        return { platform::widePath(from / source), platform::widePath(to / target) };
    }
    // What the target folder holds after a job, with the old contents marked "old".
    void makeOldTargets() const
    {
        writeText(to / "a.txt", "old a");
        // The source tree has no old.txt, so its presence afterwards tells a folder left alone, or
        // merged, from one that was replaced.
        writeText(to / "tree" / "old.txt", "old");
    }
};

} // namespace

TEST(CopyTask, CopiesFilesAndFoldersWithProgress)
{
    Folders folders;
    testing_support::LogCapture log;
    fstask::Copy job(false, false, false,
        { folders.pair("a.txt", "a.txt"), folders.pair("tree", "tree"), folders.pair("missing", "missing") });
    Answers answers(job, {});
    EXPECT_TRUE(job.hasPairs());
    runToEnd(job);
    EXPECT_TRUE(answers.questions.empty());
    EXPECT_EQ(readText(folders.to / "a.txt"), "new a");
    EXPECT_EQ(readText(folders.to / "tree" / "sub" / "c.txt"), "new c");
    EXPECT_FALSE(std::filesystem::exists(folders.to / "tree" / "error.orv"));
    EXPECT_FALSE(std::filesystem::exists(folders.to / "missing"));
    EXPECT_EQ(job.percent(), 100);
    // A missing source is passed over as a copy that worked.
    const std::string text = log.text();
    const std::string missing
        = "Copy " + (folders.from / "missing").string() + " to " + (folders.to / "missing").string() + "\r\n";
    // An ASSERT, because the next search starts at this position and would mean nothing without
    // it.
    ASSERT_NE(text.find(missing), std::string::npos);
    // Searched from the line of the missing pair onwards, so that the "Copy ok" of the two earlier
    // pairs cannot satisfy the check.
    EXPECT_NE(text.find("Copy ok", text.find(missing)), std::string::npos);
    EXPECT_EQ(text.find("Copy exception"), std::string::npos);

    // This job is never started; hasPairs depends on the list it was given.
    fstask::Copy empty(false, false, false, {});
    EXPECT_FALSE(empty.hasPairs());
}

TEST(CopyTask, AnswersToAnExistingTarget)
{
    // One way of meeting existing targets: the two flags, the replies in the order they are used
    // up, and the outcome. Each row runs the same three pairs, of which "a.txt" and "tree" exist
    // and "later" does not, so the last pair shows whether the job went on.
    struct Case {
        const char* what;
        bool skipExisting;
        bool overwriteExisting;
        std::deque<Answers::Answer> answers;
        size_t questions;
        std::string a; // the target "a.txt" afterwards
        bool treeReplaced;
        bool laterPairCopied;
    };
    // Without a flag each existing target costs one question: "skip" expects two, for "a.txt" and
    // "tree", and none for "later". "cancel" expects one, as the job ends there, and the last row
    // expects the same with no reply prepared.
    const Case cases[] = {
        { "overwrite flag", false, true, {}, 0, "new a", true, true },
        { "both flags: overwrite wins", true, true, {}, 0, "new a", true, true },
        { "skip flag", true, false, {}, 0, "old a", false, true },
        { "skip", false, false, { { buttons::Skip, {} }, { buttons::Skip, {} } }, 2, "old a", false, true },
        { "rewrite", false, false, { { buttons::Rewrite, {} }, { buttons::Rewrite, {} } }, 2, "new a", true, true },
        { "cancel", false, false, { { buttons::Cancel, {} } }, 1, "old a", false, false },
        { "answer 0 stops", false, false, {}, 1, "old a", false, false },
    };
    for (const Case& c : cases) {
        // New folders for each row, since the job before may have replaced the old targets.
        Folders folders;
        folders.makeOldTargets();
        fstask::Copy job(false, c.skipExisting, c.overwriteExisting,
            { folders.pair("a.txt", "a.txt"), folders.pair("tree", "tree"), folders.pair("tree", "later") });
        Answers answers(job, c.answers);
        runToEnd(job);
        // Must stop the test on a mismatch, as the lines below index the first question.
        ASSERT_EQ(answers.questions.size(), c.questions) << c.what;
        if (c.questions > 0) {
            EXPECT_EQ(answers.questions[0].text, L"a.txt exists") << c.what;
            EXPECT_EQ(
                answers.questions[0].buttons, buttons::Skip | buttons::Rewrite | buttons::Cancel | buttons::Rename)
                << c.what;
        }
        EXPECT_EQ(readText(folders.to / "a.txt"), c.a) << c.what;
        // A replaced folder holds the source's entries only.
        EXPECT_EQ(std::filesystem::exists(folders.to / "tree" / "b.txt"), c.treeReplaced) << c.what;
        EXPECT_EQ(std::filesystem::exists(folders.to / "tree" / "old.txt"), !c.treeReplaced) << c.what;
        // Looks two levels down, so a folder made without its contents would not pass.
        EXPECT_EQ(std::filesystem::exists(folders.to / "later" / "sub" / "c.txt"), c.laterPairCopied) << c.what;
        // Nothing is left beside the targets.
        const std::vector<std::string> expected = c.laterPairCopied
            ? std::vector<std::string> { "a.txt", "later", "tree" }
            : std::vector<std::string> { "a.txt", "tree" };
        // The whole listing is compared, so a temporary left over from a replaced or skipped
        // target fails the row.
        EXPECT_EQ(testing_support::entryNames(folders.to), expected) << c.what;
    }
}

TEST(CopyTask, OtherNameForAnExistingTarget)
{
    Folders folders;
    folders.makeOldTargets();
    writeText(folders.to / "taken.txt", "taken");
    fstask::Copy job(false, false, false, { folders.pair("a.txt", "a.txt"), folders.pair("tree", "tree") });
    // A taken name is asked about again; a name leading out of the folder skips the pair.
    Answers answers(job,
        { { buttons::Rename, L"taken.txt" }, { buttons::Rename, L"free.txt" }, { buttons::Rename, L"../escape" } });
    runToEnd(job);
    // Two questions belong to the first pair, which is refused "taken.txt" and then copied to
    // "free.txt"; the third is for "tree".
    ASSERT_EQ(answers.questions.size(), 3u);
    EXPECT_EQ(answers.questions[1].text, L"taken.txt exists");
    EXPECT_EQ(readText(folders.to / "free.txt"), "new a");
    EXPECT_EQ(readText(folders.to / "taken.txt"), "taken");
    EXPECT_EQ(readText(folders.to / "a.txt"), "old a");
    // The target folder is "to" inside the temporary folder, so "../escape" would have landed
    // here.
    EXPECT_FALSE(std::filesystem::exists(folders.temp / "escape"));
    EXPECT_EQ(job.percent(), 100); // the skipped pair counts as done
}

TEST(CopyTask, FailedRewriteKeepsTheOldTarget)
{
    Folders folders;
    // 4096 bytes do not fit under the limit of 1024 set below, but the 5 bytes of "new a" do, so
    // the first pair fails and the second can still succeed.
    writeText(folders.from / "big.bin", std::string(4096, 'x'));
    writeText(folders.to / "big.bin", "old");
    fstask::Copy job(false, false, false, { folders.pair("big.bin", "big.bin"), folders.pair("a.txt", "a.txt") });
    Answers answers(job, { { buttons::Rewrite, {} }, { buttons::Skip, {} } });
    {
        // In a block of its own, so that the limit covers the run and not the checks after it.
        testing_support::FileSizeLimit full(1024);
        runToEnd(job);
    }
    // The first question is about the existing target and is answered with Rewrite; the second
    // reports that the rewrite failed.
    ASSERT_EQ(answers.questions.size(), 2u);
    // rfind with position 0 can match only at the start, so this tests the beginning of the text
    // and leaves the reason after the line break open.
    EXPECT_EQ(answers.questions[1].text.rfind(L"Cannot rewrite item (big.bin)\n", 0), 0u);
    EXPECT_EQ(answers.questions[1].buttons, buttons::Skip | buttons::Cancel);
    EXPECT_EQ(readText(folders.to / "big.bin"), "old");
    // Skip goes on with the next pair.
    EXPECT_EQ(readText(folders.to / "a.txt"), "new a");
    // Neither a partly written file nor a temporary stays beside the old one.
    EXPECT_EQ(testing_support::entryNames(folders.to), (std::vector<std::string> { "a.txt", "big.bin" }));
}

TEST(CopyTask, CopyErrorsAskToSkipOrCancel)
{
    for (const int answer : { buttons::Skip, buttons::Cancel }) {
        Folders folders;
        // The folder copied into its own sub-folder, then a target whose folder does not exist.
        const fstask::Copy::Pair intoItself { platform::widePath(folders.from),
            platform::widePath(folders.from / "tree" / "copy") };
        fstask::Copy job(false, false, false,
            { intoItself, folders.pair("a.txt", "no/such/a.txt"), folders.pair("a.txt", "a.txt") });
        // Two replies are prepared in both rounds; after Cancel the second is not used.
        Answers answers(job, { { answer, {} }, { answer, {} } });
        runToEnd(job);
        // With Skip both bad pairs ask and the third is copied. With Cancel the first question
        // ends the job, so the good pair is not reached.
        const size_t expectedQuestions = answer == buttons::Skip ? 2 : 1;
        ASSERT_EQ(answers.questions.size(), expectedQuestions);
        // The item is named after the last part of the target, "copy", not after the source
        // folder.
        EXPECT_EQ(answers.questions[0].text, L"Cannot copy item (copy)\nInvalid Path");
        EXPECT_EQ(answers.questions[0].buttons, buttons::Skip | buttons::Cancel);
        EXPECT_FALSE(std::filesystem::exists(folders.from / "tree" / "copy"));
        EXPECT_EQ(std::filesystem::exists(folders.to / "a.txt"), answer == buttons::Skip);
    }
}

namespace {

// The first pair fails with an error of no known kind.
class StrangelyFailingCopy : public fstask::Copy {
public:
    using Copy::Copy;

protected:
    void beforeCopy(const std::wstring& source, const std::wstring& target) override
    {
        // Counted before the throw, so the first pair fails and the second gets 2 and goes on to
        // the base class. The throw comes before any work of the base method.
        if (++copies_ == 1) {
            throw std::runtime_error("strange");
        }
        Copy::beforeCopy(source, target);
    }

private:
    int copies_ = 0;
};

} // namespace

TEST(CopyTask, AnUnknownFailureAsksAndGoesOnWithTheNextPairWhateverTheAnswer)
{
    for (const int answer : { buttons::Skip, buttons::Cancel }) {
        Folders folders;
        StrangelyFailingCopy job(false, false, false, { folders.pair("a.txt", "a.txt"), folders.pair("tree", "tree") });
        Answers answers(job, { { answer, {} } });
        runToEnd(job);
        // One question for two pairs: the failure is asked about once and the second pair runs
        // without trouble.
        ASSERT_EQ(answers.questions.size(), 1u);
        EXPECT_EQ(answers.questions[0].buttons, buttons::Skip | buttons::Cancel);
        EXPECT_FALSE(std::filesystem::exists(folders.to / "a.txt"));
        // Holds for Cancel too, unlike the copy errors tested above, where Cancel ends the job.
        EXPECT_EQ(readText(folders.to / "tree" / "sub" / "c.txt"), "new c");
    }
}

namespace {

// Presses Esc while the second pair is about to be copied.
class CancelledCopy : public fstask::Copy {
public:
    using Copy::Copy;
    ~CancelledCopy() override
    {
        // Called here rather than left to the base destructor, by which time canceller_ and this
        // class's beforeCopy are already gone while the job could still need them.
        shutdown();
        // The thread exists only if the second pair was reached. Destroying a std::thread that is
        // still joinable would end the program.
        if (canceller_.joinable()) {
            canceller_.join();
        }
    }

protected:
    void beforeCopy(const std::wstring& source, const std::wstring& target) override
    {
        if (++copies_ == 2) {
            // The cancel comes from another thread while the job's own is held in this method, as
            // a key press would.
            canceller_ = std::thread([this] { Processor::cancel(); });
            // Waits until the cancel shows, so the second copy begins with it already set;
            // otherwise a quick copy could finish first and the result would depend on timing.
            testing_support::waitUntil([this] { return cancelled(); });
        }
        Copy::beforeCopy(source, target);
    }

private:
    int copies_ = 0;
    std::thread canceller_;
};

} // namespace

TEST(CopyTask, CancelStopsTheCopyInWorkAndTheRest)
{
    Folders folders;
    // 3 << 20 is 3145728 bytes, far more than the other files here hold.
    writeText(folders.from / "big.bin", std::string(3 << 20, 'x'));
    CancelledCopy job(false, false, false,
        { folders.pair("a.txt", "a.txt"), folders.pair("big.bin", "big.bin"), folders.pair("tree", "tree") });
    Answers answers(job, {});
    runToEnd(job);
    EXPECT_TRUE(answers.questions.empty());
    // The pair finished before the cancel stays, the one in work leaves nothing, not even a part
    // of "big.bin", and "tree" is not begun.
    EXPECT_EQ(testing_support::entryNames(folders.to), std::vector<std::string> { "a.txt" });
}
