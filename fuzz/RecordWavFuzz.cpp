// A record folder ("header", "tail", "data") and the settings file with its "Wav Export" section,
// in that order as parts of the input: the settings are read as at start-up and the record is
// exported to WAV as the recorder's export does.

#include <string>
#include <vector>

#include "core/export/RecordConverter.h"
#include "core/records/RecordFolder.h"
#include "core/settings/Config.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 4);
    testing_support::TempDir root;
    const auto records = root / "records";
    std::filesystem::create_directories(records / "rec");
    const wchar_t* const files[] = { k6200::recordHeaderFile, k6200::recordTailFile, k6200::recordDataFile };
    for (size_t i = 0; i < std::size(files); ++i) {
        testing_support::writeBytes(records / "rec" / files[i], { parts[i].begin(), parts[i].end() });
    }
    testing_support::writeBytes(root / "Orv.cfg", { parts[3].begin(), parts[3].end() });
    Config& config = Config::instance();
    config.init(root / "Orv.cfg", root / "profiles");
    config.readWavExport();

    std::filesystem::create_directory(root / "wav");
    const std::vector<std::wstring> names { L"rec" };
    k6200::RecordConverter converter(platform::widePath(records), platform::widePath(root / "wav"), &names, nullptr);
    converter.run();
}

const fuzz::Registration registration("RecordWav", run);

} // namespace
