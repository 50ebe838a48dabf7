/*
 * Runs the jobs that copy measuring sets between folders, write places of a structured project as
 * single sets and export one measurement's result, then checks what lies on disk. A test builds
 * its folders in a temporary directory, hands sources and target to setJob, attaches the scripted
 * replies and only then starts the job. Once the job has stopped, the questions it raised, its
 * percent and the target folder are compared with what is expected. The last test calls
 * writeSetProject directly, with no job around it.
 */
#include "module/analyser/model/AnalyzerCopier.h"
#include "module/analyser/model/SetCopier.h"
#include "module/common/model/AnalyzerBufExporter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/buffer/DataBuffer.h"
#include "core/project/tests/ProjectTrees.h"
#include "core/thread/QuestionButtons.h"
#include "module/analyser/model/tests/AnalyserFixture.h"
#include "testing/JobAnswers.h"
#include "testing/LongPath.h"
#include "testing/WaitUntil.h"

using namespace k6200;
using namespace k6200::project_test;
using testing_support::JobAnswers;
namespace buttons = questionButtons;
namespace fs = std::filesystem;

namespace {

// Attach the JobAnswers before calling this, since the job may ask as soon as it runs. The ASSERT
// leaves only this helper: after a timeout the test is marked failed, but the caller still goes on
// to its own checks.
void runToEnd(Processor& job)
{
    job.start();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !job.isRunning(); }));
}

// A module folder "from" with single sets and one structured project, and an empty "to".
struct Modules {
    // Must stay the first member: from and to are initialised from it, and members are initialised
    // in the order of their declaration.
    ModuleFolder temp;
    std::wstring from = platform::widePath(temp / "from");
    std::wstring to = platform::widePath(temp / "to");

    Modules()
    {
        fs::create_directories(temp / "to");
        writeSet(from, L"Fan", "Fan bearing", 2);
        writeSet(from, L"Pump", "Pump bearing", 1);
        ProjectAnalyser plant;
        buildPlant(plant.nodes);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(plant.create(from, L"Plant"), 0);
    }

    // Static, so that a test can also put a set into the target or into another folder. The place
    // gets id 0 and the measurements count from 1: with 2 the set holds the place, M1 and M2, with
    // 0 the place alone.
    static void writeSet(const std::wstring& root, const std::wstring& name, std::string place, int measurements)
    {
        fs::create_directories(platform::fsPath(root));
        ProjectAnalyser set;
        set.nodes.push_back(makeNode(0, 0, NodeMeasPlace, place));
        for (int m = 1; m <= measurements; ++m) {
            set.nodes.push_back(makeMeasurement(static_cast<uint32_t>(m), 0, "M" + std::to_string(m), 1));
        }
        ASSERT_EQ(set.create(root, name), 0);
        // A stored result, which the copies must not carry.
        fs::create_directories(platform::fsPath(set.getDataFolder()));
        testing_support::writeBytes(platform::fsPath(set.getDataFolder()) / "Data_00001.bin", { 1, 2, 3 });
    }

    // Reads a set back from the target folder, the place's name first. A failed open is recorded
    // without stopping, as a function that returns a value cannot use ASSERT.
    std::vector<std::string> placeAndMeasurements(const std::wstring& name) const
    {
        ProjectAnalyser project;
        EXPECT_EQ(project.open(to, name), 0);
        return namesOf(project.nodes);
    }
};

} // namespace

// Plant stands between the two single sets, so finding Pump in the target proves that Skip passes
// over one project and the run goes on. The skipped project still counts towards the 100 percent.
TEST(AnalyzerCopier, CopiesSetsWithoutResultsAndRefusesStructuredProjects)
{
    Modules modules;
    const std::vector<std::wstring> names { L"Fan", L"Plant", L"Pump" };
    AnalyzerCopier copier;
    copier.setJob(&names, &modules.from, &modules.to);
    JobAnswers answers(copier, { { buttons::Skip, {} } });
    runToEnd(copier);

    ASSERT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(answers.questions[0].text, L"Cannot export Plant\nProject is structured");
    EXPECT_EQ(answers.questions[0].buttons, buttons::Cancel | buttons::Skip);
    EXPECT_EQ(copier.percent(), 100);
    EXPECT_EQ(modules.placeAndMeasurements(L"Fan"), (std::vector<std::string> { "Fan bearing", "M1", "M2" }));
    EXPECT_EQ(modules.placeAndMeasurements(L"Pump"), (std::vector<std::string> { "Pump bearing", "M1" }));
    EXPECT_FALSE(fs::exists(modules.temp / "to/Plant"));
    EXPECT_TRUE(fs::exists(modules.temp / "to/Fan/script"));
    EXPECT_TRUE(fs::exists(modules.temp / "to/Fan/info"));
    EXPECT_FALSE(fs::exists(modules.temp / "to/Fan/data/Data_00001.bin"));
    EXPECT_TRUE(fs::exists(modules.temp / "from/Fan/data/Data_00001.bin")) << "the source keeps its results";
}

// The set already in the target has the place "Old fan" and no measurements, while the source has
// "Fan bearing", M1 and M2. The names read back therefore tell which of the two survived each
// answer.
TEST(AnalyzerCopier, AnswersToAnExistingTarget)
{
    struct Case {
        const char* what;
        // Used up in order, one for each question. A rename that cannot be accepted makes the
        // copier ask again, so those cases need a second answer to end the run.
        std::deque<JobAnswers::Answer> answers;
        std::vector<std::string> fanInTarget;
        bool renamedWritten;
        // A skipped set counts as done and gives 100; Cancel stops before the only set is counted
        // and leaves 0.
        int percent;
    };
    const std::vector<std::string> oldFan { "Old fan" };
    const std::vector<std::string> newFan { "Fan bearing", "M1", "M2" };
    const std::vector<Case> cases {
        { "skip", { { buttons::Skip, {} } }, oldFan, false, 100 },
        { "rewrite", { { buttons::Rewrite, {} } }, newFan, false, 100 },
        { "rename", { { buttons::Rename, L"Fan 2" } }, oldFan, true, 100 },
        { "rename to a taken name, then skip", { { buttons::Rename, L"Fan" }, { buttons::Skip, {} } }, oldFan, false,
            100 },
        { "rename to a path", { { buttons::Rename, L"../Fan 2" }, { buttons::Skip, {} } }, oldFan, false, 100 },
        { "cancel", { { buttons::Cancel, {} } }, oldFan, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so no set written by an earlier answer can count as an
        // existing target.
        Modules modules;
        Modules::writeSet(modules.to, L"Fan", "Old fan", 0);
        const std::vector<std::wstring> names { L"Fan" };
        AnalyzerCopier copier;
        copier.setJob(&names, &modules.from, &modules.to);
        JobAnswers answers(copier, c.answers);
        runToEnd(copier);

        ASSERT_FALSE(answers.questions.empty());
        EXPECT_EQ(answers.questions[0].text, L"Fan exists");
        EXPECT_EQ(answers.questions[0].buttons, buttons::Cancel | buttons::Skip | buttons::Rewrite | buttons::Rename);
        EXPECT_EQ(modules.placeAndMeasurements(L"Fan"), c.fanInTarget);
        EXPECT_EQ(fs::exists(modules.temp / "to/Fan 2"), c.renamedWritten);
        if (c.renamedWritten) {
            EXPECT_EQ(modules.placeAndMeasurements(L"Fan 2"), newFan);
        }
        // Seen from "to", the name "../Fan 2" would land here, beside the target folder.
        EXPECT_FALSE(fs::exists(modules.temp / "Fan 2")) << "nothing outside the target folder";
        // The working folders next to the set must be gone after every answer, Cancel included.
        EXPECT_FALSE(fs::exists(modules.temp / "to/Fan.tmp"));
        EXPECT_FALSE(fs::exists(modules.temp / "to/Fan.bck"));
        EXPECT_EQ(copier.percent(), c.percent);
    }
}

TEST(AnalyzerCopier, AMissingProjectAsksAndEmptyListsEndAtZero)
{
    Modules modules;
    const std::vector<std::wstring> names { L"Gone", L"Pump" };
    AnalyzerCopier copier;
    copier.setJob(&names, &modules.from, &modules.to);
    JobAnswers answers(copier, { { buttons::Cancel, {} } });
    runToEnd(copier);
    ASSERT_EQ(answers.questions.size(), 1u);
    // rfind with position 0 tests only the beginning of the text; the reason after the line break
    // is left open.
    EXPECT_EQ(answers.questions[0].text.rfind(L"Cannot open Gone\n", 0), 0u);
    EXPECT_FALSE(fs::exists(modules.temp / "to/Pump")) << "cancel ends the run";

    const std::vector<std::wstring> none;
    AnalyzerCopier empty;
    // No answers are attached, as a run over no names has nothing to ask, and its percent stays at
    // 0.
    empty.setJob(&none, &modules.from, &modules.to);
    runToEnd(empty);
    EXPECT_EQ(empty.percent(), 0);
    EXPECT_FALSE(empty.isTargetFree(L"..")) << "a name leading out of the folder is never free";
    EXPECT_FALSE(empty.isTargetFree(L"a/b"));
    EXPECT_FALSE(empty.isTargetFree(L""));
    EXPECT_TRUE(empty.isTargetFree(L"New set"));
}

TEST(SetCopier, WritesChosenPlacesOfATreeAsSingleSets)
{
    Modules modules;
    ProjectAnalyser plant;
    ASSERT_EQ(plant.open(modules.from, L"Plant"), 0);
    Modules::writeSet(modules.to, L"P3", "Old", 0);
    const std::vector<uint32_t> ids { 2, 42, 8 };
    SetCopier copier;
    // The job gets addresses, so the ids, the open plant and the target path must live until it
    // has ended. Being declared before the copier, they are also destroyed after it.
    copier.setJob(&ids, &plant, &modules.to);
    JobAnswers answers(copier, { { buttons::Rewrite, {} } });
    runToEnd(copier);

    ASSERT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(answers.questions[0].text, L"P3 exists");
    EXPECT_EQ(modules.placeAndMeasurements(L"P1"), (std::vector<std::string> { "P1", "A", "B" }));
    EXPECT_EQ(modules.placeAndMeasurements(L"P3"), (std::vector<std::string> { "P3", "D" }));
    ProjectAnalyser p1;
    ASSERT_EQ(p1.open(modules.to, L"P1"), 0);
    // None of the chosen ids is 0, yet the written set starts at 0: nodes are renumbered, the
    // place first, and the measurements' parent follows.
    EXPECT_EQ(idsOf(p1.nodes), (std::vector<uint32_t> { 0, 1, 2 }));
    EXPECT_EQ(p1.nodes[1]->parentId, 0u);
    EXPECT_EQ(copier.percent(), 100);
}

TEST(AnalyzerBufExporter, WritesTheCurrentResultOrSaysWhyNot)
{
    ModuleFolder folder;
    auto node = makeMeasurement(12, 3, "Velocity", 0);
    auto buffer = CreateDataBuffer(node.get());
    ASSERT_NE(buffer, nullptr);
    analyser_test::giveResult(*buffer, 0);
    AnalyzerBufExporter exporter;
    exporter.setJob(folder.root, L"Export", buffer.get());
    JobAnswers noQuestions(exporter, {});
    runToEnd(exporter);
    EXPECT_TRUE(noQuestions.questions.empty());
    EXPECT_EQ(exporter.percent(), 100);
    // The file name carries the node's id, 12, padded to five digits.
    EXPECT_GT(fs::file_size(folder / "Export/data/Data_00012.bin"), 0u);

    // The first export has left the set "Export" in the folder, so the second cannot finish
    // without a question.
    AnalyzerBufExporter again;
    again.setJob(folder.root, L"Export", buffer.get());
    JobAnswers exists(again, {});
    runToEnd(again);
    ASSERT_EQ(exists.questions.size(), 1u);
    EXPECT_EQ(exists.questions[0].text, L"Writting error");
    EXPECT_EQ(exists.questions[0].buttons, buttons::Ok | buttons::Cancel);

    AnalyzerBufExporter none;
    // A null buffer is accepted here and reported only when the job runs.
    none.setJob(folder.root, L"None", nullptr);
    JobAnswers pointer(none, {});
    runToEnd(none);
    ASSERT_EQ(pointer.questions.size(), 1u);
    EXPECT_EQ(pointer.questions[0].text, L"Error pointer");
    EXPECT_EQ(none.percent(), 0);
}

TEST(SetCopyJob, ARewriteThatCannotBeWrittenKeepsTheOldSet)
{
    // Paths at the limit: the old set could still be deleted, but the new one, written under a
    // temporary name four characters longer, cannot get its script.
    ModuleFolder temp;
    // "/Fan/error.orv" has 14 characters, so the folder's path gets 4081 and the old script's path
    // exactly 4095, the longest that Linux takes. Under a name four characters longer the same
    // script would need 4099.
    const fs::path folder
        = testing_support::folderOfPathLength(temp.dir.path(), 4095 - std::string("/Fan/error.orv").size());
    // Built under a short path and moved in as a whole, so that creating the old set does not
    // itself meet the limit.
    Modules::writeSet(platform::widePath(temp / "short"), L"Fan", "Old fan", 0);
    // The stored result would lie at 4081 + 24 = 4105 characters after the move, out of reach for
    // any call using its full path.
    fs::remove_all(temp / "short/Fan/data");
    fs::rename(temp / "short/Fan", folder / "Fan");

    ProjectAnalyser fresh;
    fresh.nodes.push_back(makeNode(0, 0, NodeMeasPlace, "New fan"));
    EXPECT_NE(writeSetProject(fresh, platform::widePath(folder), L"Fan"), 0);
    ProjectAnalyser kept;
    ASSERT_EQ(kept.open(platform::widePath(folder), L"Fan"), 0);
    EXPECT_EQ(namesOf(kept.nodes), (std::vector<std::string> { "Old fan" }));
    // Only the old set may remain; a leftover temporary folder would show up here.
    EXPECT_EQ(testing_support::entryNames(folder), (std::vector<std::string> { "Fan" }));
}
