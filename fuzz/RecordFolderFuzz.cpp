// A record folder ("header", "tail", "data", "preview", in that order as parts of the input)
// opened for replay with its preview, then, when it holds a block, served block by block and
// decoded as the replay source does.

#include <vector>

#include "core/records/RecordFolder.h"
#include "core/records/RecordPlayer.h"
#include "device/frame/SampleStream.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

constexpr int blocksServed = 8;

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 4);
    testing_support::TempDir root;
    const auto folder = root / "rec";
    std::filesystem::create_directory(folder);
    const wchar_t* const files[] = { k6200::recordHeaderFile, k6200::recordTailFile, k6200::recordDataFile,
        k6200::recordPreviewFile };
    for (size_t i = 0; i < parts.size(); ++i) {
        testing_support::writeBytes(folder / files[i], { parts[i].begin(), parts[i].end() });
    }

    k6200::RecordPlayer player;
    if (!player.open(platform::widePath(root.path()), L"rec", true)) {
        return;
    }
    for (int32_t i = 0; i < player.streams().traceCount(); ++i) {
        double factor = 0.0;
        double offset = 0.0;
        std::wstring unit;
        player.traceScale(i, factor, offset, unit);
    }
    // The program replays only a record that holds a block, which bounds the block by the file.
    SampleStream decoder;
    if (player.getLastBlock() < 0 || !decoder.init(player.getFormat().frameFormat(), player.isHeadFirst(), true) || !player.startReading(0)) {
        return;
    }
    std::vector<uint8_t> block(player.getFormat().getBlockSize());
    for (int i = 0; i < blocksServed && player.readBlock(block.data(), static_cast<uint32_t>(block.size())); ++i) {
        const uint8_t* chunk = block.data();
        uint32_t length = static_cast<uint32_t>(block.size());
        if (decoder.assemble(chunk, length)) {
            decoder.decodeBlock();
        }
        player.advance();
    }
    player.stopReading();
}

const fuzz::Registration registration("RecordFolder", run);

} // namespace
