/*
 * Tests the balancing report from single placeholders up to a complete file. Small templates
 * written to a temporary folder show what is replaced and what is copied, and others show how the
 * template is found and how a failed write ends. balanceTwoPlanes() feeds a project with computed
 * vibrations, so that the placeholders of a finished job have values. The last test compares a
 * whole report with a stored sample and, where LibreOffice is installed, converts it to PDF.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <complex>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>

#include "core/balancer/ProjectBalancer.h"
#include "core/util/FileTime.h"
#include "module/balancer/model/BalReport.h"
#include "module/balancer/model/RtfText.h"
#include "platform/FsPath.h"
#include "testing/FileSizeLimit.h"
#include "testing/SourceDir.h"
#include "testing/TempDir.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"

using namespace k6200;
namespace fs = std::filesystem;

namespace {

using Complex = std::complex<double>;

constexpr double reportRpm = 3000.0;

Complex polar(double amplitude, double degrees)
{
    return std::polar(amplitude, degrees * std::numbers::pi / 180.0);
}

std::string readText(const fs::path& file)
{
    // Binary mode keeps "\r\n" and bytes above 127 as they are in the file. A file that cannot be
    // opened reads as empty text, so a missing report shows up as a failed comparison.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeText(const fs::path& file, const std::string& text)
{
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // caller goes on.
    std::ofstream(file, std::ios::binary) << text;
}

// Appends a PNG chunk: length, type, data and checksum, with numbers highest byte first. The
// length counts the data only, while the checksum covers type and data, which is why start is
// taken after the length is written.
void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data)
{
    const auto big = [&png](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<uint8_t>(value >> shift));
        }
    };
    big(static_cast<uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    big(static_cast<uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// A PNG of one RGB pixel.
std::vector<uint8_t> onePixelPng(uint8_t red, uint8_t green, uint8_t blue)
{
    std::vector<uint8_t> png { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    appendChunk(png, "IHDR", { 0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0 });
    // A PNG row begins with its filter type, here 0 for unfiltered, before the pixel's three
    // colour bytes.
    const uint8_t row[] = { 0, red, green, blue };
    // The buffer gets the largest size the packed row can need. compress() then stores the real
    // size in the same variable, and the vector is cut to it so that no unused bytes enter the
    // chunk.
    uLongf packedSize = compressBound(sizeof row);
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, row, sizeof row);
    packed.resize(packedSize);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> planePicture(uint32_t plane)
{
    // Each plane has its own colour, so a picture placed for the wrong plane changes the report's
    // bytes.
    return plane == 0 ? onePixelPng(200, 0, 0) : onePixelPng(0, 0, 200);
}

// A two-plane job through its trial runs, a correction run and one trim run, with rotor data for
// the balancing quality. Both planes see both trial masses (effects per kg, mm/s).
void balanceTwoPlanes(ProjectBalancer& project)
{
    BalancerSettings settings;
    settings.rotorArrangement = InsideRotorTwoPlanes;
    settings.rotorMass = 120.0;
    settings.correctionRadius = 150.0;
    settings.qualityGrade = 6.3;
    project.setSettings(settings);
    ASSERT_TRUE(project.addRun());
    // a[t][j] is the effect that a mass in plane t has on the reading of plane j, and v[j] is the
    // reading of plane j before any mass is fitted.
    const Complex a[2][2] = { { polar(1000.0, 0.0), polar(200.0, 90.0) }, { polar(300.0, -90.0), polar(800.0, 10.0) } };
    const Complex v[2] = { polar(12.0, 40.0), polar(7.5, 210.0) };
    const double trial[2] = { 0.020, 0.010 };
    const auto measure = [&project](int32_t k, uint32_t plane, Complex value) {
        ASSERT_TRUE(project.storeMeasurement(
            k, plane, fileTimeNow(), 0, std::abs(value), std::arg(value) * 180.0 / std::numbers::pi, reportRpm));
    };
    for (uint32_t j = 0; j < 2; ++j) {
        measure(0, j, v[j]);
    }
    for (uint32_t t = 0; t < 2; ++t) {
        // The masses are in kilograms here, to match the effects, and go to the project in grams:
        // 0.020 becomes 20.
        project.setTrialMass(t, trial[t] * 1000.0);
        for (uint32_t j = 0; j < 2; ++j) {
            // The reading with a trial mass is the first reading plus mass times effect. In run 1,
            // plane 0 gains 0.020 x 1000, which is 20 mm/s at 0 degrees, on top of 12 mm/s at 40
            // degrees.
            measure(static_cast<int32_t>(t) + 1, j, v[j] + trial[t] * a[t][j]);
        }
    }
    for (uint32_t j = 0; j < 2; ++j) {
        // The correction leaves 15 percent of the first vibration at the same phase, so plane 0
        // falls from 12 to 1.8 mm/s.
        measure(3, j, v[j] * 0.15);
    }
    for (uint32_t j = 0; j < 2; ++j) {
        // The trim run leaves 4 percent, turned by 25 degrees: plane 0 ends at 0.48 mm/s and 65
        // degrees.
        measure(4, j, v[j] * polar(0.04, 25.0));
    }
    // A failed ASSERT in the lambda leaves only the lambda. This check stops the function as well
    // if the runs did not all arrive.
    ASSERT_EQ(project.lastCompleteRun(), 4);
}

// A report of a one-plane project without runs from a given one-plane template.
std::string reportOf(const std::string& templateText)
{
    testing_support::TempDir dir;
    writeText(dir / "bal1_templ.rtf", templateText);
    ProjectBalancer project;
    project.name = L"job";
    const BalReport report(project);
    // One folder serves as target and as template folder, as the two file names differ. EXPECT is
    // used because ASSERT cannot return from a function with a result.
    EXPECT_TRUE(report.write(dir.path().wstring(), { dir.path().wstring() }));
    return readText(dir / "job.rtf");
}

// Braces that are not escaped open and close in pairs, never closing more than were opened.
bool bracesBalance(const std::string& rtf)
{
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        // The byte after a backslash is skipped, so "\{" and "\}" do not count, nor does the
        // second half of "\\".
        if (rtf[i] == '\\') {
            ++i;
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}' && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

} // namespace

TEST(BalReport, TemplateBytesOutsidePlaceholdersAreCopiedUnchanged)
{
    const std::string overlong = "$&" + std::string(300, 'x') + "&&";
    struct Case {
        std::string templateText;
        std::string report;
    };
    // A known name with its numbers is replaced, and an unknown name vanishes. A known name
    // without its numbers is copied with its markers, as is a placeholder that is empty, not
    // closed or too long.
    const Case cases[] = {
        { "{\\rtf1 caf\xe9\r\nline\n}", "{\\rtf1 caf\xe9\r\nline\n}" },
        { "a$b $x$", "a$b $x$" }, // a "$" not starting a placeholder, also the last byte
        { "$$&PLANES&&.", "$" + rtfUnicodeText(L"Planes") + "." },
        { "[$&MASS&&][$&TRIM_RUN&&]", "[$&MASS&&][$&TRIM_RUN&&]" }, // numbers missing
        { "[$&NO_SUCH_NAME 1&&]", "[]" },
        { "[$&&&]", "[$&&&]" },
        { "end $&NAM", "end $&NAM" },
        { overlong, overlong },
        { "x", "x" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reportOf(c.templateText), c.report) << c.templateText;
    }
}

TEST(BalReport, CaptionIsWrittenAsEscapes)
{
    // Written out by hand so that the escapes are not judged by rtfUnicodeText() alone. Four
    // escapes take 5, 5, 6 and 5 characters, and the last 3 of the 24 begin the fifth.
    EXPECT_EQ(reportOf("$&CAPTION&&").substr(0, 24), "\\u66?\\u97?\\u108?\\u97?\\u1");
    EXPECT_EQ(reportOf("$&CAPTION&&"), rtfUnicodeText(L"Balancing Report"));
}

TEST(BalReport, PlaceholdersOfATwoPlaneJob)
{
    ProjectBalancer project;
    balanceTwoPlanes(project);
    const BalReport report(project, planePicture);
    const auto text = [&report](std::string_view placeholder) { return report.expand(placeholder).value_or("(none)"); };

    EXPECT_EQ(text("PLANES_VAL"), rtfUnicodeText(L"2"));
    EXPECT_EQ(text("PLANES"), rtfUnicodeText(L"Planes"));
    EXPECT_EQ(text("PLANE 2"), rtfUnicodeText(L"Plane 2"));
    EXPECT_EQ(text("PLANE"), "(none)");
    EXPECT_EQ(text("REMOVE_TRIAL_VAL"), rtfUnicodeText(L"yes"));
    EXPECT_EQ(text("TRIAL_MASS_VAL 1"), rtfUnicodeText(graphNumberText(10.0) + L"g"));
    EXPECT_EQ(text("TRIAL_MASS 2"), rtfUnicodeText(L"Trial mass in plane 2"));
    EXPECT_EQ(text("TRIM_RUN 1"), rtfUnicodeText(L"Trim run [1], success, bal.quality"));
    // Runs 0 to 4 were filled, so 5 is the first unused one. Its texts say so, while its mass
    // stays empty.
    EXPECT_EQ(text("RUN 5 0"), rtfUnicodeText(L"Not used"));
    EXPECT_EQ(text("EFFECT 5 1"), rtfUnicodeText(L"Not used"));
    EXPECT_EQ(text("MASS 5 0"), "");
    EXPECT_NE(text("MASS 3 1"), "");
    // DF2 takes its indices from 0 and shows them from 1, so 0 and 1 become "12". PLANE,
    // TRIAL_MASS and VECTOR take numbers from 1.
    EXPECT_EQ(text("DF2 0 1"), rtfUnicodeText(L"DF12 (measured)"));
    EXPECT_EQ(text("DF2 0"), "");
    // Numbers beyond any run or plane are no numbers; "+" and trailing text are read as before.
    EXPECT_EQ(text("DF2 2147483647 0"), "");
    EXPECT_EQ(text("DF2_VAL 2147483647 0"), "");
    EXPECT_EQ(text("DF2_VAL -2147483648 0"), "");
    EXPECT_EQ(text("PLANE 99999999999"), "(none)");
    EXPECT_EQ(text("PLANE +2"), rtfUnicodeText(L"Plane 2"));
    EXPECT_EQ(text("PLANE 2x"), rtfUnicodeText(L"Plane 2"));
    // One above ReportPlaceholder::numberLimit, so the number counts as missing and the text names
    // no plane.
    EXPECT_EQ(text("TRIAL_MASS 1000001"), rtfUnicodeText(L"Trial mass"));
    // The coefficient carries its unit, as the project keeps it.
    double amplitude = 0.0;
    double phase = 0.0;
    // The expected value is read back from the project, so this checks the report's wording and
    // units and not the calculation of the coefficient.
    ASSERT_TRUE(project.getCoefficient(0, 1, amplitude, phase));
    EXPECT_EQ(text("DF2_VAL 0 1"), rtfUnicodeText(graphNumberText(amplitude) + L" mm/s/kg, " + phaseText(phase) + L"deg"));
    EXPECT_EQ(text("BLADES"), "");

    // Placeholder 1 belongs to plane 0 of the picture function. 5760 twips are 4 inches, at 1440
    // to the inch.
    EXPECT_EQ(text("VECTOR 1"), rtfPngPicture(planePicture(0), 5760, 5760));
    EXPECT_EQ(text("VECTOR 2"), rtfPngPicture(planePicture(1), 5760, 5760));
    EXPECT_EQ(text("VECTOR 3"), "");
    EXPECT_EQ(text("VECTOR"), "");
}

TEST(BalReport, TemplateIsLookedForInEachFolderByPlaneCount)
{
    testing_support::TempDir dir;
    const fs::path data = dir / "data";
    const fs::path program = dir / "program";
    fs::create_directories(data);
    fs::create_directories(program);
    // The first folder searched holds only the two-plane template. A one-plane project has to go
    // on to the second folder, while a two-plane project must stop at the first although both have
    // its template.
    writeText(program / "bal1_templ.rtf", "one");
    writeText(program / "bal2_templ.rtf", "two");
    writeText(data / "bal2_templ.rtf", "two, data");
    const std::vector<std::wstring> folders { data.wstring(), program.wstring() };

    ProjectBalancer project;
    project.name = L"job";
    const fs::path target = dir / "reports" / "new";
    EXPECT_FALSE(BalReport(project).write(target.wstring(), folders)) << "only one missing folder level is made";
    const fs::path reports = dir / "reports";
    ASSERT_TRUE(BalReport(project).write(reports.wstring(), folders));
    EXPECT_EQ(readText(reports / "job.rtf"), "one");

    BalancerSettings settings;
    settings.rotorArrangement = TwoOutsideRotors;
    project.setSettings(settings);
    ASSERT_TRUE(BalReport(project).write(reports.wstring(), folders));
    EXPECT_EQ(readText(reports / "job.rtf"), "two, data") << "an earlier report is replaced";

    EXPECT_FALSE(BalReport(project).write(reports.wstring(), { program.wstring() + L"/none" }));
    EXPECT_FALSE(BalReport(project).write((program / "bal1_templ.rtf").wstring(), folders)) << "target is a file";
}

// A report replaces an earlier one whole or not at all: a disc that fills up midway leaves the
// earlier report as it was and no part of the new one.
TEST(BalReport, AReportThatCannotBeWrittenWholeLeavesTheEarlierOne)
{
    testing_support::TempDir dir;
    const fs::path templates = dir / "templates";
    fs::create_directories(templates);
    // Well above the size limit set below, so that writing breaks off after it has begun.
    writeText(templates / "bal1_templ.rtf", "{\\rtf1 " + std::string(5000, 'x') + " $&PLANES&&}");
    writeText(dir / "job.rtf", "earlier report");
    ProjectBalancer project;
    project.name = L"job";
    {
        // The limit ends with this block, before the second attempt that has to succeed.
        testing_support::FileSizeLimit full(1000);
        EXPECT_FALSE(BalReport(project).write(dir.path().wstring(), { templates.wstring() }));
    }
    EXPECT_EQ(readText(dir / "job.rtf"), "earlier report");
    // The two entries are the templates folder and the earlier report. A partly written file left
    // under another name would make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2) << "nothing left beside it";

    ASSERT_TRUE(BalReport(project).write(dir.path().wstring(), { templates.wstring() }));
    // The fixed part is 7 characters of opening, 5000 of filling, a space and the closing brace.
    EXPECT_EQ(fs::file_size(dir / "job.rtf"), 5009 + rtfUnicodeText(L"Planes").size());
}

// The report of a two-plane job from the delivered template, kept as a sample for review: the
// test fails when the report no longer matches it.
TEST(BalReport, TwoPlaneSampleReport)
{
    const fs::path source = testing_support::sourceDir();
    // The time zone and, further down, the project file's time are fixed, so that local times
    // cannot make the report differ from the sample.
    setenv("TZ", "UTC0", 1);
    tzset();

    testing_support::TempDir dir;
    ProjectBalancer project;
    project.root = dir.path().wstring();
    // The last character lies outside ASCII and above 32767, so it tests both the file name and
    // the negative escape.
    project.name = L"Fan-\uD32C";
    balanceTwoPlanes(project);
    ASSERT_EQ(project.save(), 0);
    // Set after save(), which writes the file and would give it the current time.
    fs::last_write_time(platform::fsPath(project.getPath()),
        fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(1773478800))); // 2026-03-14 09:00

    const BalReport report(project, planePicture);
    ASSERT_TRUE(report.write(dir.path().wstring(), { (source / "resources" / "Orvtemplate").wstring() }));
    const std::string rtf = readText(dir.path() / platform::fsPath(project.name + L".rtf"));

    EXPECT_TRUE(rtf.starts_with("{\\rtf1"));
    EXPECT_TRUE(bracesBalance(rtf));
    EXPECT_NE(rtf.find(rtfUnicodeText(project.name)), std::string::npos);
    EXPECT_NE(rtf.find("\\u-11476?"), std::string::npos) << "the name's last character, above 32767";
    EXPECT_EQ(rtf.find("$&"), std::string::npos) << "every placeholder of the template resolves";
    for (uint32_t plane = 0; plane < 2; ++plane) {
        EXPECT_NE(rtf.find(rtfPngPicture(planePicture(plane), 5760, 5760)), std::string::npos);
    }
    EXPECT_EQ(rtf, readText(source / "module/balancer/model/tests/samples/two_plane_report.rtf"));

    // Only the conversion depends on LibreOffice. The comparisons above have already been made
    // when the test is skipped.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    // The copy has a plain ASCII name because it goes into a shell command.
    const fs::path sample = dir / "sample.rtf";
    writeText(sample, rtf);
    const std::string command = "soffice --headless --convert-to pdf --outdir '" + dir.path().string() + "' '"
        + sample.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(readText(dir / "sample.pdf").starts_with("%PDF"));
}
