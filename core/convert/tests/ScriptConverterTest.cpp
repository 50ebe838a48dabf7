/*
 * Writes a small version 4 project into a temporary folder and checks what ScriptConverter turns
 * it into. OldProject lays down the script, the results and the side files, the converter runs on
 * the project's name, and the folder is then inspected directly and through ProjectAnalyser and
 * DataBuffer. The numbers written in OldProject's constructor are the ones the first test expects
 * back, so the two have to be changed together. The other tests cover cancel, a failed rename, a
 * failed write, refused names and the order of disc calls.
 */
#include "core/convert/ScriptConverter.h"

#include <gtest/gtest.h>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/convert/tests/OldBytesBuilder.h"
#include "core/project/ProjectAnalyser.h"
#include "core/stream/InterfaceError.h"
#include "core/thread/ILongProcessListener.h"
#include "platform/FsPath.h"
#include "testing/FileSizeLimit.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"

using namespace k6200;
using namespace convert_testing;
using testing_support::entryNames;
using testing_support::readBytes;
using testing_support::TempDir;

namespace {

// The parent is created first because the project's folders do not exist until a file is written
// into them.
void writeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    testing_support::writeBytes(file, { bytes.begin(), bytes.end() });
}

std::vector<uint8_t> textBytes(const std::string& text)
{
    return { text.begin(), text.end() };
}

// Counts the progress and presses Esc at the given report.
class Listener : public ILongProcessListener {
public:
    explicit Listener(int cancelAt = -1)
        : cancelAt_(cancelAt)
    {
    }
    void onProgress() override
    {
        // The counter is compared before it rises: 0 cancels at the first report, 3 at the fourth,
        // and the default -1 never matches.
        if (reports_++ == cancelAt_) {
            cancel = true;
        }
    }

private:
    int cancelAt_;
    int reports_ = 0;
};

// A version 4 route in the module folder: root, machine, measuring place, a speed measurement
// with two results, a spectrum with two, a cross spectrum (a type that is gone), an empty slot,
// and the project's other files.
struct OldProject {
    // Must stay the first member: folder and project are initialised from it, in declaration
    // order.
    TempDir temp;
    std::wstring folder = platform::widePath(temp.path());
    std::filesystem::path project = temp / "P";

    OldProject()
    {
        std::vector<uint8_t> script;
        OldBytes<8> header;
        header.u32(0, 4).u32(4, 2).appendTo(script);
        oldNode(1, "Route", 1, 0).appendTo(script);
        // Route and Machine are written with the same third value, 1, and this one has to come out
        // as NodeMachine.
        oldNode(2, "Machine", 1, 1).appendTo(script);
        OldNode place = oldNode(3, "Place", 2, 2);
        // Comes back as the measuring place's tacho trigger threshold of 3.0.
        place.f64(kindRecord + 84, 3.0);
        place.appendTo(script);
        OldNode speed = oldMeasurement(4, 3, 6);
        // The node is in RPM while its results below are stored in hertz, so the conversion has to
        // rescale them: 25 x 60 = 1500 and 10 x 60 = 600.
        speed.u32(kindRecord + 7, UnitRpm).u32(kindRecord + 11, 4).u8(kindRecord + 35, 0);
        speed.appendTo(script);
        OldNode(oldNode(0, "", 0, 0)).appendTo(script); // an empty slot
        OldNode spectrum = oldMeasurement(5, 3, 4);
        // The 25 here goes with 26 doubles in each stored result, and the converted result must
        // report a data length of 26.
        spectrum.f32(kindRecord + 27, 0.0f).f32(kindRecord + 31, 100.0f).u32(kindRecord + 36, 25);
        spectrum.appendTo(script);
        oldMeasurement(6, 3, 5).appendTo(script);
        writeFile(project / "script", script);

        std::vector<uint8_t> speeds;
        for (const auto& [second, hertz] : { std::pair { 1u, 25.0 }, std::pair { 2u, 10.0 } }) {
            OldBytes<131> result = oldResultHeader(4, second);
            result.f64(41, hertz).u32(49, UnitHertz).u32(53, 4).u32(61, 0x40);
            result.appendTo(speeds);
        }
        writeFile(project / "data" / "Data_00004.bin", speeds);

        std::vector<uint8_t> spectra;
        for (const uint32_t second : { 1u, 2u }) {
            oldResultHeader(5, second).appendTo(spectra);
            OldBytes<26 * 8> lines;
            for (uint32_t i = 0; i < 26; ++i) {
                lines.f64(8 * i, second * 10.0 + i);
            }
            lines.appendTo(spectra);
        }
        writeFile(project / "data" / "Data_00005.bin", spectra);
        writeFile(project / "data" / "Data_00006.bin", textBytes("cross spectra"));

        writeFile(project / "info", textBytes("summary"));
        writeFile(project / "notices" / "Notices_00004.txt", textBytes("oil leak"));
        writeFile(project / "ref" / "Ref_00005.bin", textBytes("reference"));
    }
};

// GoogleTest's ASSERT macros need a function returning void, so a failed open is only noted here
// and the buffer is returned all the same; the callers stop at their check of the result count.
std::unique_ptr<DataBuffer> openResults(TreeNode& node, const std::filesystem::path& project)
{
    std::unique_ptr<DataBuffer> buffer = CreateDataBuffer(&node);
    EXPECT_TRUE(buffer->openDataFile(platform::widePath(project / "data")));
    return buffer;
}

} // namespace

TEST(ScriptConverter, ConvertsTreeResultsAndCarriesTheRest)
{
    OldProject old;
    // With P_tmp01 taken, the converter has to work under another name; this folder must still be
    // there at the end and no second temporary may remain.
    std::filesystem::create_directories(old.temp / "P_tmp01");
    const auto original = readBytes(old.project / "script");
    Listener listener;
    ScriptConverter converter(old.folder, L"P", &listener);
    ASSERT_EQ(converter.run(), InterfaceError::NoError);

    EXPECT_EQ(entryNames(old.temp.path()), (std::vector<std::string> { "P", "P_back01", "P_tmp01" }));
    EXPECT_EQ(readBytes(old.temp / "P_back01" / "script"), original);
    EXPECT_EQ(entryNames(old.project), (std::vector<std::string> { "data", "info", "notices", "ref", "script" }));
    EXPECT_EQ(readBytes(old.project / "notices" / "Notices_00004.txt"), textBytes("oil leak"));
    EXPECT_EQ(readBytes(old.project / "ref" / "Ref_00005.bin"), textBytes("reference"));
    EXPECT_EQ(readBytes(old.project / "info"), textBytes("summary"));
    // Results of the type that is gone are not carried as if they were current ones.
    EXPECT_EQ(entryNames(old.project / "data"), (std::vector<std::string> { "Data_00004.bin", "Data_00005.bin" }));
    EXPECT_GT(listener.done, 0u);
    EXPECT_LE(listener.done, listener.total);

    ProjectAnalyser project;
    ASSERT_EQ(project.open(old.folder, L"P"), InterfaceError::NoError);
    ASSERT_EQ(project.nodes.size(), 6u); // without the empty slot
    EXPECT_EQ(project.nodes[1]->kind(), NodeMachine);
    EXPECT_EQ(project.nodes[2]->content.measurementSet()->tachoSensor.triggerThreshold, 3.0f);

    TreeNode& speed = *project.nodes[3];
    ASSERT_EQ(speed.content.measurement()->params.dataType(), DataTypeSpeed);
    std::unique_ptr<DataBuffer> speeds = openResults(speed, old.project);
    ASSERT_EQ(speeds->getResultCount(), 2u);
    ASSERT_TRUE(speeds->selectStoredResult(0));
    // The cast relies on the speed type asserted above. The reference stays bound to the buffer's
    // value, so it shows 1500 after result 0 is selected and 600 after result 1.
    auto& value = static_cast<DataBufferStatic&>(*speeds);
    EXPECT_DOUBLE_EQ(value.value, 1500.0); // 25 Hz in the node's RPM
    EXPECT_EQ(speeds->currentHeader->status, 0x40u);
    EXPECT_EQ(speeds->currentHeader->averages, 2);
    ASSERT_TRUE(speeds->selectStoredResult(1));
    EXPECT_DOUBLE_EQ(value.value, 600.0);

    TreeNode& spectrum = *project.nodes[4];
    std::unique_ptr<DataBuffer> spectra = openResults(spectrum, old.project);
    ASSERT_EQ(spectra->getResultCount(), 2u);
    ASSERT_TRUE(spectra->selectStoredResult(1));
    ASSERT_EQ(spectra->currentHeader->dataLength, 26u);
    EXPECT_EQ(spectra->getMainArray()[3], 23.0);

    // The measurement of a type that is gone keeps its place in the tree.
    EXPECT_EQ(project.nodes[5]->id, 6u);
}

TEST(ScriptConverter, CancelLeavesTheProjectAsItWas)
{
    // Cancels at the first report and at the fourth. The job returns NoError both times, so only
    // the folder shows that nothing was converted.
    for (const int cancelAt : { 0, 3 }) {
        OldProject old;
        const auto original = readBytes(old.project / "script");
        Listener listener(cancelAt);
        ScriptConverter converter(old.folder, L"P", &listener);
        EXPECT_EQ(converter.run(), InterfaceError::NoError);
        EXPECT_EQ(entryNames(old.temp.path()), std::vector<std::string> { "P" }) << cancelAt;
        EXPECT_EQ(readBytes(old.project / "script"), original) << cancelAt;
    }
}

TEST(ScriptConverter, FailedRenameKeepsTheProject)
{
    OldProject old;
    const auto original = readBytes(old.project / "script");
    // The first backup name looks free but a dangling link holds it, so the project cannot move there.
    std::filesystem::create_symlink(old.temp / "gone", old.temp / "P_back01");
    ScriptConverter converter(old.folder, L"P", nullptr);
    EXPECT_EQ(converter.run(), InterfaceError::Conversion);
    EXPECT_EQ(readBytes(old.project / "script"), original);
    EXPECT_FALSE(std::filesystem::exists(old.temp / "P_tmp01"));
    // The two entries are P and the dangling link, which is listed although exists() would follow
    // it and find nothing there.
    EXPECT_EQ(entryNames(old.temp.path()).size(), 2u);
}

TEST(ScriptConverter, WriteFailureKeepsTheProject)
{
    OldProject old;
    const auto original = readBytes(old.project / "script");
    ScriptConverter converter(old.folder, L"P", nullptr);
    {
        // The converted script does not fit.
        testing_support::FileSizeLimit full(200);
        // OldProject was written before the limit took hold, so only the converter's own output
        // can run into it.
        EXPECT_EQ(converter.run(), InterfaceError::Conversion);
    }
    EXPECT_EQ(entryNames(old.temp.path()), std::vector<std::string> { "P" });
    EXPECT_EQ(readBytes(old.project / "script"), original);
}

TEST(ScriptConverter, RefusesNamesOutsideTheFolder)
{
    TempDir temp;
    // One name climbs out of the folder, the other reaches below it; both must be refused without
    // anything being created.
    for (const std::wstring name : { L"..", L"a/b" }) {
        ScriptConverter converter(platform::widePath(temp.path()), name, nullptr);
        EXPECT_EQ(converter.run(), InterfaceError::InvalidName);
    }
    EXPECT_TRUE(entryNames(temp.path()).empty());
}

// The converted project is on the disc before it takes the project's name, and the name before
// the job says done.
TEST(ScriptConverter, TheConvertedProjectIsOnTheDiscBeforeItTakesItsName)
{
    OldProject old;
    std::vector<testing_support::DiscCall> trace;
    // The converter is built and destroyed inside the lambda, so its clean-up falls within the
    // trace too.
    const int code
        = testing_support::runNotingSyncs([&] { return ScriptConverter(old.folder, L"P", nullptr).run(); }, trace);
    EXPECT_EQ(code, InterfaceError::NoError);
    EXPECT_EQ(entryNames(old.temp.path()), (std::vector<std::string> { "P", "P_back01" }));
    EXPECT_EQ(testing_support::durabilityFault(trace, old.project), "");
}
