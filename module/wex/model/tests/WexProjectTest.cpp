/*
 * Stores results in a project on disc, opens it again and checks what comes back. A project folder
 * holds the settings in "wex", the tree with the definition and measured directions in "script",
 * and the results under "data". Storing first checks that a result fits the definition and the
 * sensors, then syncs the data, and only then renames the new tree into place. The last tests
 * kill, fail or trace that sequence, as its order is what keeps a project able to open after an
 * interruption.
 */
#include "module/wex/model/WexProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <set>
#include <sys/syscall.h>

#include "core/project/MeasurementSet.h"
#include "core/project/NodeContent.h"
#include "core/stream/InterfaceError.h"
#include "core/stream/StreamFile.h"
#include "module/wex/model/Record.h"
#include "module/wex/model/WexException.h"
#include "platform/FsPath.h"
#include "testing/FailAtCall.h"
#include "testing/KillAtFileChange.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Turns the outcome of an action into a number that can be compared: the code of a wex::Exception,
// or 0 if nothing was thrown. Other exceptions pass through and fail the test.
int32_t thrownCode(const std::function<void()>& action)
{
    try {
        action();
    } catch (const wex::Exception& e) {
        return e.code();
    }
    return 0;
}

// The paths synced in the trace before the first rename to target.
std::set<fs::path> syncedBeforeRenameTo(const std::vector<testing_support::DiscCall>& trace, const fs::path& target)
{
    using testing_support::DiscCall;
    std::set<fs::path> synced;
    for (const DiscCall& call : trace) {
        if (call.kind == DiscCall::Kind::Rename && call.to == target) {
            return synced;
        }
        if (call.kind == DiscCall::Kind::Sync) {
            synced.insert(call.path);
        }
    }
    // Without the rename there is no "before", so the missing rename is itself a failure and not
    // just an empty set.
    ADD_FAILURE() << "nothing renamed to " << target;
    return {};
}

class WexProjectTest : public ::testing::Test {
protected:
    std::wstring folder(const char* name) const { return platform::widePath(dir / name); }

    // A project of 1x amplitude and phase.
    void createAps(wex::Project& project, const char* name)
    {
        // A new project has the frequency response type, so the type is changed on a copy of the
        // definition and handed back through setDefinition.
        project.create(folder(name));
        k6200::MeasurementRecord definition = project.definition();
        definition.params = k6200::MeasParams(k6200::DataTypeAps);
        project.setDefinition(definition);
    }
    // Builds a result that the project accepts: its parameters, node 2, matching length and one
    // sensor. Array 0 holds the amplitude and array 1 the phase in degrees. The tests for refused
    // results start from this and spoil one thing at a time.
    wex::RecordOrda aps(const wex::Project& project, double amplitude, double phaseDegrees, double speed = 25.0)
    {
        const k6200::MeasParams& params = project.definition().params;
        wex::RecordOrda result(params.getDataLength());
        result.params() = params;
        result.header().nodeId = 2;
        result.header().dataLength = static_cast<uint32_t>(params.getDataLength());
        result.header().speed = speed;
        result.sensor(0).sensitivity = 100.0f;
        result.array(0)[0] = amplitude;
        result.array(1)[0] = phaseDegrees;
        return result;
    }

    testing_support::TempDir dir;
    k6200::MeasurementSet place;
};

} // namespace

TEST_F(WexProjectTest, AnEmptyFolderOpensWithTheDefaults)
{
    fs::create_directories(dir / "empty");
    wex::Project project;
    project.open(folder("empty"));
    EXPECT_EQ(project.viewSettings().referenceDirection, 1);
    EXPECT_EQ(project.definition().params.dataType(), k6200::DataTypeFresp);
    EXPECT_EQ(project.measurementNode().id, 2u);
    EXPECT_FALSE(project.hasResult(1));
    EXPECT_TRUE(project.measuredDirections().empty());
    EXPECT_FALSE(project.changed());
    // A new project measures a frequency response, whose reference is direction 1. For amplitude
    // and phase there is no reference, and the same call gives -1.
    EXPECT_EQ(project.referenceDirection(), 1);
}

TEST_F(WexProjectTest, StoredResultsComeBackWithTheirDeflection)
{
    {
        wex::Project project;
        createAps(project, "pump");
        project.storeResult(1, aps(project, 0.004, 90.0), nullptr, place);
        project.storeResult(2, aps(project, 0.002, 0.0), nullptr, place);
        EXPECT_TRUE(project.dataChanged());
        // Stored again: rewritten in place.
        project.storeResult(1, aps(project, 0.005, 180.0), nullptr, place);
        EXPECT_EQ(project.definition().measuredState, 1);
    }
    // The first project is gone by now, so everything checked from here on has come from the
    // files.
    wex::Project project;
    project.open(folder("pump"));
    EXPECT_EQ(project.definition().params.dataType(), k6200::DataTypeAps);
    EXPECT_EQ(project.referenceDirection(), -1);
    EXPECT_EQ(project.measuredDirections(), (std::set<int> { 1, 2 }));
    const WexDeflection& deflection = project.deflectionCache();
    ASSERT_EQ(deflection.at(1).size(), 1u);
    EXPECT_EQ(deflection.at(1)[0].amplitude, 0.005);
    // Stored in degrees, given out in radians: 180 degrees are pi. The frequency comes from the
    // speed in the header.
    EXPECT_NEAR(deflection.at(1)[0].phase, std::numbers::pi, 1e-12);
    EXPECT_EQ(deflection.at(1)[0].frequency, 25.0);
    // Only the shape and parameters matter here; the zeros are there to be overwritten by the
    // read.
    wex::RecordOrda read = aps(project, 0, 0);
    project.readResult(2, read);
    EXPECT_EQ(read.array(0)[0], 0.002);
    // Direction 3 was never stored, which is reported as NoData instead of leaving the old values
    // in the record.
    EXPECT_EQ(thrownCode([&] { project.readResult(3, read); }), InterfaceError::NoData);

    project.clearData();
    EXPECT_FALSE(project.dataFolderExists());
    EXPECT_TRUE(project.measuredDirections().empty());
    EXPECT_EQ(project.definition().measuredState, 0);
}

TEST_F(WexProjectTest, StoresThatDoNotFitAreRefusedBeforeTheyChangeAnything)
{
    wex::Project project;
    createAps(project, "pump");
    project.storeResult(1, aps(project, 0.004, 90.0), nullptr, place);
    // The sizes of both files are taken after one good store, as a refused one must neither append
    // a result nor rewrite the settings with more or less in them.
    const auto settingsBefore = fs::file_size(dir / "pump" / "wex");
    const auto dataBefore = fs::file_size(dir / "pump" / "data" / "Data_00002.bin");

    wex::RecordOrda otherNode = aps(project, 0.004, 90.0);
    // The changed sensitivity goes along with the wrong node: should the settings be saved before
    // the result is checked, 7 would show up after opening the project again.
    otherNode.header().nodeId = 5;
    otherNode.sensor(0).sensitivity = 7.0f;
    EXPECT_EQ(thrownCode([&] { project.storeResult(2, otherNode, nullptr, place); }), InterfaceError::CompatibilityError);
    wex::RecordOrda faulty = aps(project, 0.004, 90.0);
    faulty.header().status = 1u << 1;
    EXPECT_EQ(thrownCode([&] { project.storeResult(2, faulty, nullptr, place); }), InterfaceError::CorruptedData);
    wex::RecordOrda otherUnit = aps(project, 0.004, 90.0);
    // Metres instead of the stored result's unit. A different unit is refused, since results of
    // one project have to share it.
    otherUnit.sensor(0).unit = k6200::Unit(k6200::UnitMetre, k6200::PrefixMilli);
    EXPECT_EQ(thrownCode([&] { project.storeResult(2, otherUnit, nullptr, place); }), InterfaceError::CompatibilityError);

    EXPECT_EQ(fs::file_size(dir / "pump" / "wex"), settingsBefore);
    EXPECT_EQ(fs::file_size(dir / "pump" / "data" / "Data_00002.bin"), dataBefore);
    wex::Project reopened;
    reopened.open(folder("pump"));
    // The file size would not change if one sensitivity replaced another, so the value itself is
    // checked as well.
    EXPECT_EQ(reopened.sensors().at(0).sensitivity, 100.0f) << "the settings keep the stored result's sensor";
}

TEST_F(WexProjectTest, AProjectOfAnotherTypeIsRefusedOnOpen)
{
    wex::Project project;
    project.create(folder("odd"));
    k6200::MeasurementRecord definition = project.definition();
    definition.params = k6200::MeasParams(k6200::DataTypeWideband);
    // setDefinition refuses the type already, so the tree with this type has to be written by hand
    // below to reach the check in open.
    EXPECT_EQ(thrownCode([&] { project.setDefinition(definition); }), InterfaceError::CompatibilityError);

    // A tree written by something else.
    wex::Project other;
    other.create(folder("odd"));
    {
        // The ids and kinds are those of a proper tree, a place with id 1 and a measurement with
        // id 2, which leaves the data type as the reason for the refusal.
        k6200::TreeNode place;
        place.id = 1;
        place.content.setKind(k6200::NodeMeasPlace);
        k6200::TreeNode measurement;
        measurement.id = 2;
        measurement.content.setKind(k6200::NodeMeasurement);
        measurement.content.measurement()->params = k6200::MeasParams(k6200::DataTypeWideband);
        // The stream's scope ends before the project is opened, so the tree file is closed by
        // then.
        k6200::StreamFile stream;
        ASSERT_TRUE(stream.openCreate(dir / "odd" / "script"));
        wex::writeTreeFile(stream, place, measurement);
    }
    wex::Project opened;
    EXPECT_EQ(thrownCode([&] { opened.open(folder("odd")); }), InterfaceError::CompatibilityError);
}

TEST_F(WexProjectTest, SettingsWithoutSensorsTakeThoseOfTheStoredResults)
{
    {
        wex::Project project;
        createAps(project, "pump");
        project.storeResult(1, aps(project, 0.004, 90.0), nullptr, place);
    }
    {
        k6200::StreamFile stream;
        ASSERT_TRUE(stream.openCreate(dir / "pump" / "wex"));
        // Replaces the settings by ones with an empty sensor list, while the tree and the stored
        // result stay as they were.
        wex::writeSettingsFile(stream, WexViewSettings {}, {});
    }
    wex::Project project;
    project.open(folder("pump"));
    // With no sensors in the settings, open takes them from the stored result.
    ASSERT_EQ(project.sensors().size(), 1u);
    EXPECT_EQ(project.sensors()[0].sensitivity, 100.0f);
    // A result of another unit would leave the project with results that no longer open together.
    wex::RecordOrda otherUnit = aps(project, 0.004, 90.0);
    otherUnit.sensor(0).unit = k6200::Unit(k6200::UnitMetre, k6200::PrefixMilli);
    // The sensors recovered from the results count for the check in the same way as stored ones.
    EXPECT_EQ(thrownCode([&] { project.storeResult(2, otherUnit, nullptr, place); }), InterfaceError::CompatibilityError);
    wex::Project reopened;
    // Opening again must still work, which shows that the refused result has not reached the
    // files.
    EXPECT_EQ(thrownCode([&] { reopened.open(folder("pump")); }), 0);
}

TEST_F(WexProjectTest, ATreeAskingForLinesTheInstrumentDoesNotMeasureIsRefused)
{
    // 400 lines are accepted and show that the rewritten tree is otherwise in order; the two huge
    // counts must be refused on open, before a length is worked out from them for any record.
    for (const uint32_t lines : { 400u, 67'108'863u, 0xFFFF'FFFFu }) {
        wex::Project project;
        project.create(folder("damaged"));
        {
            k6200::TreeNode measurement = project.measurementNode();
            measurement.content.measurement()->params.setLineCount(&lines);
            k6200::StreamFile stream;
            ASSERT_TRUE(stream.openCreate(dir / "damaged" / "script"));
            wex::writeTreeFile(stream, project.placeNode(), measurement);
        }
        wex::Project opened;
        EXPECT_EQ(thrownCode([&] { opened.open(folder("damaged")); }), lines == 400u ? 0 : InterfaceError::CorruptedData)
            << lines;
    }
}

TEST_F(WexProjectTest, TheFrequencyResponseAveragesItsReferenceFirstInTheFile)
{
    // A frequency response is stored for a direction together with a spectrum for the reference,
    // direction 1. The project averages these spectra itself and keeps the average as the
    // reference's own result.
    wex::Project project;
    project.create(folder("fresp"));
    const k6200::MeasParams& params = project.definition().params;
    const int values = params.getDataLength();
    wex::RecordFresp result(values);
    result.params() = params;
    result.header().nodeId = 2;
    result.header().dataLength = static_cast<uint32_t>(values);
    // The spectrum is negative on purpose: an RMS average gives 2, whereas a linear one would give
    // -2.
    std::vector<double> spectrum(static_cast<size_t>(values), -2.0);
    for (int i = 0; i < values; ++i) {
        result.array(0)[i] = 1.0;
        result.array(1)[i] = 1.0;
        result.array(2)[i] = 0.5;
    }
    // Both misuses are refused: a response without the reference's spectrum, and a result stored
    // directly at direction 1, which belongs to the average.
    EXPECT_EQ(thrownCode([&] { project.storeResult(2, result, nullptr, place); }), InterfaceError::InvalidArgument);
    EXPECT_EQ(thrownCode([&] { project.storeResult(1, result, spectrum.data(), place); }), InterfaceError::InvalidArgument);
    project.storeResult(2, result, spectrum.data(), place);

    wex::Project reopened;
    reopened.open(folder("fresp"));
    // One store has produced two measured directions, the reference and direction 2.
    EXPECT_EQ(reopened.measuredDirections(), (std::set<int> { 1, 2 }));
    wex::RecordFresp reference(values);
    reference.params() = params;
    reopened.readResult(1, reference);
    EXPECT_EQ(reference.header().averages, 1);
    EXPECT_EQ(reference.array(0)[0], 2.0) << "the RMS average of one spectrum is its size";
    const WexDeflection& deflection = reopened.deflectionCache();
    ASSERT_EQ(deflection.at(1).size(), 1u);
    // The reference counts as the unit of the deflection, so its amplitude is 1 and not the 2 of
    // its spectrum.
    EXPECT_EQ(deflection.at(1)[0].amplitude, 1.0);
    ASSERT_EQ(deflection.at(2).size(), 1u);
    // Arrays 0 and 1 are the real and imaginary part: 1 and 1 give the amplitude sqrt(2) and the
    // phase pi / 4.
    EXPECT_NEAR(deflection.at(2)[0].amplitude, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(deflection.at(2)[0].phase, std::numbers::pi / 4, 1e-12);
}

TEST_F(WexProjectTest, AKillDuringAStoreLeavesTheOldOrTheNewResult)
{
    {
        wex::Project project;
        createAps(project, "pump");
        project.storeResult(1, aps(project, 0.004, 90.0), nullptr, place);
    }
    const fs::path saved = dir / "saved";
    // A copy of the project with one result is set aside, so that each round can start from the
    // same files whatever the killed store before it left.
    fs::copy(dir / "pump", saved, fs::copy_options::recursive);
    // Kill the store of a new result at direction 2 and the rewrite of direction 1 at every file
    // change in turn; afterwards the project opens with each direction old or new.
    for (const int direction : { 2, 1 }) {
        bool killed = true;
        // The rounds go on until a store ends before its n-th change and so is not killed. The
        // limit of 60 keeps the loop from running on; reaching it fails the check after the loop.
        for (int n = 1; killed && n < 60; ++n) {
            fs::remove_all(dir / "pump");
            fs::copy(saved, dir / "pump", fs::copy_options::recursive);
            killed = testing_support::runKilledAtFileChange(n, [&] {
                wex::Project project;
                project.open(folder("pump"));
                project.storeResult(direction, aps(project, 0.008, 45.0), nullptr, place);
            });
            SCOPED_TRACE(testing::Message() << "direction " << direction << ", killed at change " << n);
            wex::Project project;
            // Asserted, because the checks that follow make no sense on a project that did not
            // open.
            ASSERT_EQ(thrownCode([&] { project.open(folder("pump")); }), 0);
            const WexDeflection& deflection = project.deflectionCache();
            ASSERT_EQ(deflection.at(1).size(), 1u);
            const double one = deflection.at(1)[0].amplitude;
            // Direction 1 may have the new amplitude only when it is the one being rewritten. A
            // killed store of direction 2 must leave it at 0.004.
            EXPECT_TRUE(one == 0.004 || (direction == 1 && one == 0.008)) << one;
            // Direction 2 may be missing after a kill, but if the project names it measured, its
            // value has to be the complete new one.
            if (project.hasResult(2)) {
                EXPECT_EQ(deflection.at(2)[0].amplitude, 0.008);
            }
        }
        EXPECT_FALSE(killed) << "the store ended within the changes counted";
    }
}

// A new direction's result is on the disc before the tree that names the direction measured takes
// its place: the data file, and with the first result the folders that got its name.
TEST_F(WexProjectTest, ANewDirectionIsOnTheDiscBeforeTheTreeNamesItMeasured)
{
    {
        wex::Project project;
        createAps(project, "pump");
    }
    // Paths of the trace are compared as they stand, so the expected ones are resolved first, free
    // of symbolic links.
    const fs::path pump = fs::canonical(dir / "pump");
    const fs::path data = pump / "data";
    // The stores build on each other. The first creates the data folder and file, so their names
    // need syncing in the folders above them; the second adds to a file that has its name already,
    // and syncing the file is enough.
    const struct {
        int direction;
        std::set<fs::path> synced;
    } stores[] = {
        { 1, { data / "Data_00002.bin", data, pump } },
        { 2, { data / "Data_00002.bin" } },
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(testing::Message() << "direction " << store.direction);
        std::vector<testing_support::DiscCall> trace;
        ASSERT_EQ(testing_support::runNotingSyncs(
                      [&] {
                          wex::Project project;
                          // The project is opened inside the traced action, so the trace covers
                          // the whole path from opening to the new tree.
                          project.open(folder("pump"));
                          project.storeResult(store.direction, aps(project, 0.004, 90.0), nullptr, place);
                          return 0;
                      },
                      trace),
            0);
        // The rename to "script" is the moment the direction becomes measured, so syncs that come
        // after it do not count.
        const std::set<fs::path> synced = syncedBeforeRenameTo(trace, pump / "script");
        for (const fs::path& path : store.synced) {
            EXPECT_EQ(synced.count(path), 1u) << path << " not synced before the tree";
        }
        if (store.direction == 1) {
            using testing_support::DiscCall;
            const auto tree = std::find_if(trace.begin(), trace.end(), [&](const DiscCall& call) {
                return call.kind == DiscCall::Kind::Rename && call.to == pump / "script";
            });
            // Hands over just the part of the trace ahead of the tree's rename, so a folder synced
            // too late is reported as not synced.
            EXPECT_EQ(testing_support::madeFolderFault({ trace.begin(), tree }, data), "") << "before the tree";
        }
    }
}

// A result that could not be put on the disc is not stored: the store fails with the write error,
// the tree does not name the direction, and the file keeps only the results before it.
TEST_F(WexProjectTest, AResultThatCannotBeSyncedIsNotStored)
{
    {
        wex::Project project;
        createAps(project, "pump");
        project.storeResult(1, aps(project, 0.004, 90.0), nullptr, place);
    }
    // Direction 1 is already stored, so this is the size the file has to return to.
    const auto fileBefore = fs::file_size(dir / "pump" / "data" / "Data_00002.bin");
    bool failed = false;
    // The first sync of the data file is made to fail, whichever of the two sync calls is used.
    // Syncs of other files go through, so the error can only come from the result's own data.
    const int code = testing_support::runFailingAt(
        1,
        [](const testing_support::TracedCall& call) {
            return (call.number == SYS_fsync || call.number == SYS_fdatasync)
                && call.descriptorPath(0).find("Data_00002.bin") != std::string::npos;
        },
        [&] {
            wex::Project project;
            project.open(folder("pump"));
            return thrownCode([&] { project.storeResult(2, aps(project, 0.002, 0.0), nullptr, place); });
        },
        failed);
    // Confirms that a sync was there to fail; without one the checks below would say nothing about
    // this case.
    ASSERT_TRUE(failed);
    EXPECT_EQ(code, InterfaceError::Write);
    // The second result was written before its sync failed, so an equal size means that it was
    // taken off the file again.
    EXPECT_EQ(fs::file_size(dir / "pump" / "data" / "Data_00002.bin"), fileBefore);
    wex::Project project;
    project.open(folder("pump"));
    // Direction 2 is absent from the tree, and the earlier result still opens.
    EXPECT_EQ(project.measuredDirections(), (std::set<int> { 1 }));
}
