// What the program takes from the data disc and the data folder when it starts, one file a part of
// the input: the online script "script.r26" (made into a ready-made project), a balancing
// template, a colour file, a bearing table, a bearing database and a skin picture.

#include <filesystem>
#include <memory>

#include "app/model/StartupDiscWork.h"
#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "core/thread/LongProcess.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"
#include "ui/model/DataDiscAccess.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/UserPrompts.h"

namespace fs = std::filesystem;

namespace {

// Answers every question with Yes and runs long work at once.
class YesPrompts : public UserPrompts {
public:
    uint32_t ask(std::wstring_view, uint32_t answers, std::wstring_view) override
    {
        return (answers & answer::Yes) != 0 ? answer::Yes : answer::Ok;
    }
    void tell(std::wstring_view, std::wstring_view) override { }
    std::unique_ptr<Busy> busy(std::wstring_view) override { return std::make_unique<Busy>(); }
    int runLongProcess(std::wstring_view, k6200::LongProcess& process) override { return process.run(); }
};

const char* const discFiles[] = { "bal1_templ.rtf", "blue.col", "BearTable.csv", "bdx01.orv", "SKIN_fuzz/key.svg" };

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 1 + std::size(discFiles));
    testing_support::TempDir root;
    const fs::path data = root / "data";
    const fs::path disc = root / "disc";
    fs::create_directories(data);
    k6200::PathTable::build(platform::widePath(data), platform::widePath(root / "Bin/Orv"));
    GlobalSettings::live() = GlobalSettings::factory();
    testing_support::writeBytes(data / "script.r26", { parts[0].begin(), parts[0].end() });
    for (size_t i = 0; i < std::size(discFiles); ++i) {
        fs::create_directories((disc / discFiles[i]).parent_path());
        testing_support::writeBytes(disc / discFiles[i], { parts[i + 1].begin(), parts[i + 1].end() });
    }

    YesPrompts prompts;
    DataDiscAccess access(prompts, [&disc] { return platform::widePath(disc); }, std::chrono::milliseconds(0));
    StartupDiscWork work(prompts, access, [](const fs::path&) { return 80; });
    work.importSkin();
    work.run(platform::widePath(disc));
    const k6200::PathTable& paths = k6200::PathTable::current();
    fs::create_directories(platform::fsPath(paths.analyserFolder));
    work.createOnlineProject(paths.analyserFolder, L"Orvanalyser", true);
}

const fuzz::Registration registration("StartupDisc", run);

} // namespace
