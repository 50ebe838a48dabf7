// Every reader of a file the program reads whole, given what stands in a file's place on a damaged
// or hostile disc: a named pipe, a link to a device without end, a folder, a file far larger than
// its format. Each refuses it at once, without waiting on the pipe or filling the memory, and says
// why in its message or in the log where it has one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/balancer/ProjectBalancer.h"
#include "core/instrument/InstrumentState.h"
#include "core/notices/NoticesFormat.h"
#include "core/paths/PathTable.h"
#include "core/paths/PictureFile.h"
#include "core/settings/GlobalSettings.h"
#include "core/notices/NoticesReader.h"
#include "core/settings/Config.h"
#include "core/settings/IniValue.h"
#include "core/skin/SkinResources.h"
#include "device/calibration/SensitivityLookup.h"
#include "device/source/ToneProgram.h"
#include "module/balancer/model/BalReport.h"
#include "module/wex/model/WexMesh.h"
#include "online/config/OnlineQueueCfg.h"
#include "platform/FsPath.h"
#include "platform/Profile.h"
#include "platform/WideText.h"
#include "signal/filter/CoefficientFile.h"
#include "testing/GuiTestSupport.h"
#include "testing/LogCapture.h"
#include "testing/PipeWait.h"
#include "testing/TempDir.h"
#include "text/lang/LanguageFile.h"
#include "text/lang/Localization.h"
#include "text/lang/TextSet.h"
#include "ui/model/BmpFile.h"
#include "ui/pictures/EmfImage.h"
#include "ui/pictures/Picture.h"

namespace fs = std::filesystem;

namespace {

enum class Stand { Pipe, Device, Folder, Oversized };

const char* nameOf(Stand stand)
{
    switch (stand) {
    case Stand::Pipe:
        return "named pipe";
    case Stand::Device:
        return "link to /dev/zero";
    case Stand::Folder:
        return "folder";
    case Stand::Oversized:
        return "oversized file";
    }
    return "";
}

// What a reader made of the file: nothing when it took it as a file of its format, else its
// message (empty for a reader that has none).
using Outcome = std::optional<std::string>;

struct Reader {
    const char* name;
    const char* fileName;
    size_t bound;
    // A file of the format, which the reader takes.
    std::string valid;
    std::function<Outcome(const fs::path& file)> read;
    // The reader says why it refused a file, in its message or in the log.
    bool says = true;
};

// The log's last line that starts so, up to its end; none when the log has no such line.
Outcome loggedLine(const testing_support::LogCapture& log, const std::string& start)
{
    const std::string text = log.text();
    const size_t line = text.rfind(start);
    if (line == std::string::npos) {
        return std::nullopt;
    }
    return text.substr(line, text.find('\n', line) - line);
}

// A picture of the skin: nothing when it loads, else the log's line about it.
Outcome pictureOutcome(const testing_support::LogCapture& log, k6200::PictureFile::Kind kind, const fs::path& file)
{
    Picture picture;
    if (picture.load({ kind, platform::widePath(file) })) {
        return std::nullopt;
    }
    return loggedLine(log, "Error loading picture " + file.string() + ": ").value_or("");
}

// Puts what the case stands for in the place of the file; an oversized file is the valid one
// with room after it, without taking the room on the disc.
void standIn(const fs::path& file, Stand stand, const Reader& reader)
{
    switch (stand) {
    case Stand::Pipe:
        testing_support::makePipeInPlaceOf(file);
        break;
    case Stand::Device:
        fs::create_symlink("/dev/zero", file);
        break;
    case Stand::Folder:
        fs::create_directory(file);
        break;
    case Stand::Oversized:
        std::ofstream(file, std::ios::binary) << reader.valid;
        fs::resize_file(file, reader.bound + 1);
        break;
    }
}

std::string reasonOf(Stand stand, size_t bound)
{
    switch (stand) {
    case Stand::Pipe:
    case Stand::Device:
        return "not a regular file";
    case Stand::Folder:
        return "a folder, not a file";
    case Stand::Oversized:
        return "larger than " + std::to_string(bound) + " bytes";
    }
    return {};
}

std::string bitmapBytes()
{
    BmpPixels pixels;
    pixels.width = 1;
    pixels.height = 1;
    pixels.bgr = { 0, 0, 0 };
    const std::vector<uint8_t> bytes = encodeBmp(pixels);
    return { bytes.begin(), bytes.end() };
}

std::vector<Reader> readers(const testing_support::LogCapture& log)
{
    return {
        { "profile", "skin.cfg", platform::maxProfileBytes, "[Skin]\r\nname=blue\r\n",
            [](const fs::path& file) -> Outcome {
                if (platform::readProfileString(file, L"Skin", L"name", L"none") != L"none"
                    || platform::writeProfileString(file, L"Skin", L"name", L"red")) {
                    return std::nullopt;
                }
                return "";
            },
            false },
        // The profiles that are only read: a refused one keeps the defaults, with a line in the log.
        { "skin", "skin.cfg", platform::maxProfileBytes, "[MAIN SCREEN]\r\ncolor=1\r\n",
            [&log](const fs::path& file) -> Outcome {
                k6200::SkinResources skin;
                skin.load(platform::widePath(file.parent_path()), L"");
                return loggedLine(log, "skin file " + file.string() + " not read: ");
            } },
        { "online configuration", "online.cfg", platform::maxProfileBytes, "[Queue]\r\nuse=1\r\n",
            [&log](const fs::path& file) -> Outcome {
                k6200::OnlineQueueCfg config;
                config.load(file);
                return loggedLine(log, "online configuration " + file.string() + " not read: ");
            } },
        // The settings file at the start: neither read nor written over, with a line in the log.
        { "settings", "Orv.cfg", platform::maxProfileBytes, "[PROFILE]\r\nname=mine\r\n",
            [&log](const fs::path& file) -> Outcome {
                Config& config = Config::instance();
                config.init(file, file.parent_path() / "profiles");
                config.save();
                const bool used = !config.mainFile().empty();
                config.init({}, {});
                if (used) {
                    return std::nullopt;
                }
                const std::string text = log.text();
                const size_t line = text.rfind("settings file ");
                return line == std::string::npos ? "" : text.substr(line);
            } },
        { "language file", "eng.txt", LanguageFile::MaxFileBytes, std::string("\xFF\xFE[\0L\0]\0", 8),
            [&log](const fs::path& file) -> Outcome {
                if (Localization::instance().read(file, *TextSet::draftFromCurrent())) {
                    return std::nullopt;
                }
                const std::string text = log.text();
                const size_t line = text.rfind("language file ");
                return line == std::string::npos ? "" : text.substr(line);
            } },
        { "coefficient file", "LP.txt", CoefficientFile::maxFileBytes,
            "100\n1 0 0 1 0 0\n1 0 0 1 0 0\n1 0 0 1 0 0\n1 0 0 1 0 0\n1 0 0 1 0 0\n0\n1\n1\n",
            [](const fs::path& file) -> Outcome {
                if (CoefficientFile::lookup(file, 100.0f, true) || CoefficientFile::isSound(file)) {
                    return std::nullopt;
                }
                return "";
            },
            false },
        { "demo tone", "demo.txt", ToneProgram::maxFileBytes, "1000 50 1\n",
            [](const fs::path& file) -> Outcome {
                ToneProgram program;
                std::string error;
                if (program.parse(file, 65536.0, error)) {
                    return std::nullopt;
                }
                return error;
            } },
        { "sensitivities", "sens.txt", SensitivityLookup::maxFileBytes, "100;1;10;\n",
            [](const fs::path& file) -> Outcome {
                CalibProcedureConfig::Sensor sensor;
                sensor.file = platform::widePath(file);
                const SensitivityLookup lookup(sensor, L"mV", 100.0, 1.0);
                if (lookup.errorText.empty()) {
                    return std::nullopt;
                }
                return platform::toUtf8(lookup.errorText);
            } },
        { "report template", "bal1_templ.rtf", k6200::BalReport::maxTemplateBytes, "{\\rtf1 report}",
            [](const fs::path& file) -> Outcome {
                k6200::ProjectBalancer project;
                project.name = L"job";
                const fs::path folder = file.parent_path();
                if (k6200::BalReport(project).write(platform::widePath(folder), { platform::widePath(folder) })
                    || fs::exists(folder / "job.rtf")) {
                    return std::nullopt;
                }
                return "";
            },
            false },
        { "deflection-shape mesh", "mesh.json", maxMeshFileBytes,
            R"({"vertices":[{"id":"A","x":0,"y":0,"z":0}]})",
            [](const fs::path& file) -> Outcome {
                WexMesh mesh;
                readMeshFile(mesh, platform::widePath(file));
                if (!mesh.vertices.empty()) {
                    return std::nullopt;
                }
                return "";
            },
            false },
        { "notices", "notices.txt", noticesFormat::maxFileBytes, R"({"notes":[]})",
            [](const fs::path& file) -> Outcome {
                NoticeList list;
                NoticesReader reader;
                if (reader.read(platform::widePath(file), list)) {
                    return std::nullopt;
                }
                return reader.errorText();
            } },
        { "bitmap", "picture.bmp", 256u << 20, bitmapBytes(),
            [&log](const fs::path& file) { return pictureOutcome(log, k6200::PictureFile::Bitmap, file); } },
        { "drawing", "orv.svg", maxPictureFileBytes,
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)",
            [&log](const fs::path& file) { return pictureOutcome(log, k6200::PictureFile::Metafile, file); } },
    };
}

} // namespace

TEST(BoundedReaders, RefuseAPipeADeviceAFolderAndAnOversizedFileAtOnceAndSayWhy)
{
    testing_support::LogCapture log;
    for (const Reader& reader : readers(log)) {
        {
            SCOPED_TRACE(std::string(reader.name) + ", a valid file");
            testing_support::TempDir dir;
            std::ofstream(dir / reader.fileName, std::ios::binary) << reader.valid;
            EXPECT_FALSE(reader.read(dir / reader.fileName).has_value()) << "the fixture's file is valid";
        }
        for (Stand stand : { Stand::Pipe, Stand::Device, Stand::Folder, Stand::Oversized }) {
            SCOPED_TRACE(std::string(reader.name) + ", " + nameOf(stand));
            testing_support::TempDir dir;
            const fs::path file = dir / reader.fileName;
            standIn(file, stand, reader);
            Outcome outcome;
            const bool ended = testing_support::endsWithoutWaitingOnPipes([&] { outcome = reader.read(file); }, { file });
            ASSERT_TRUE(ended);
            ASSERT_TRUE(outcome.has_value()) << "taken as a file of the format";
            if (reader.says) {
                EXPECT_NE(outcome->find(reasonOf(stand, reader.bound)), std::string::npos) << "why: " << *outcome;
            }
            if (stand == Stand::Oversized) {
                EXPECT_EQ(fs::file_size(file), reader.bound + 1) << "written over";
            }
        }
    }
}

// The start with such a thing in the place of the language file, of the window's icon or of the
// demo tone the settings name: the window comes, in English, without its icon or on the measuring
// hardware, and the log says why for the language file and the demo tone.
TEST(BoundedReaders, TheWindowStartsWithAnyOfThemAsItsLanguageFileIconOrDemoTone)
{
    const Reader language { "language file", "eng.txt", LanguageFile::MaxFileBytes, std::string("\xFF\xFE", 2), {} };
    const Reader icon { "icon", "orv.svg", maxPictureFileBytes, "<svg", {} };
    const Reader demo { "demo file", "Tone.txt", ToneProgram::maxFileBytes, "1000 50 1\n", {} };
    for (const Reader* file : { &language, &icon, &demo }) {
        for (Stand stand : { Stand::Pipe, Stand::Device, Stand::Folder, Stand::Oversized }) {
            SCOPED_TRACE(std::string(file->name) + ", " + nameOf(stand));
            testing_support::LogCapture log;
            fs::path path;
            std::optional<testing_support::PipeWatchdog> watchdog;
            guitest::MainWindowFixture fixture(800, 600, [&](GlobalSettings& settings) {
                const k6200::PathTable& paths = k6200::PathTable::current();
                const std::wstring& folder = file == &language ? paths.languageFolder
                    : file == &icon                            ? paths.programPictureFolder
                                                               : paths.demoFolderPath();
                path = platform::fsPath(folder) / file->fileName;
                fs::create_directories(path.parent_path());
                fs::remove(path);
                standIn(path, stand, *file);
                watchdog.emplace(std::vector<fs::path> { path });
                if (file == &demo) {
                    settings.demoFile = L"Tone.txt";
                    writeIniString(L"globals", L"demo file", settings.demoFile, Config::instance().currentFile());
                }
            });
            EXPECT_FALSE(watchdog->fired());
            EXPECT_TRUE(fixture.window().isVisible());
            if (file == &icon) {
                EXPECT_TRUE(fixture.window().windowIcon().isNull());
            } else {
                EXPECT_TRUE(log.contains(
                    std::string(file->name) + " " + path.string() + " not read: " + reasonOf(stand, file->bound)))
                    << log.text();
            }
            if (file == &demo) {
                EXPECT_EQ(k6200::InstrumentState::instance().firstUnitKind(), k6200::UnitKindHardware);
                GlobalSettings::live().demoFile.clear();
                writeIniString(L"globals", L"demo file", L"", Config::instance().currentFile());
            }
        }
    }
}
