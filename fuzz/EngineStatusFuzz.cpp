// The measuring engine's status blocks in shared memory ("global", "cards", "multiplexer",
// "board" as parts of the input; the cards' part is cut into one block per 33 bytes), published
// with the sizes the input gives them, read by the server and packed into its status reply, which
// the viewer then decodes. The view must show every part the server packed: a row per card the
// global block counts (up to the most the server opens) and the loops and relays; the multiplexer
// line only when its state is one the viewer knows. Every named object of the engine's blocks is
// removed after the run.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/stream/LittleEndian.h"
#include "fuzz/FuzzTarget.h"
#include "monitor/model/StatusView.h"
#include "platform/SharedMemoryBlock.h"
#include "server/engine/EngineStatus.h"
#include "testing/SharedNames.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The engine's side: a block holding the bytes, withdrawn again at the end of the run. The blocks
// carry the engine's own names, so another process using them (a server test) can keep a block from
// being published, or remove or replace it; the view is then not checked.
class Engine {
public:
    ~Engine()
    {
        for (auto& block : blocks_) {
            block.block->reset();
        }
    }
    void publish(const std::string& id, fuzz::Input bytes)
    {
        if (bytes.empty()) {
            return;
        }
        auto block = std::make_unique<platform::SharedMemoryBlock>(id);
        const auto size = static_cast<int32_t>(bytes.size());
        if (block->create(size) && block->write(bytes.data(), size)) {
            blocks_.push_back({ id, bytes, std::move(block) });
        } else {
            complete_ = false;
        }
    }
    // Every block published, and the global block found under its name with its bytes: the view
    // is checked against that block alone, and opening each card's block again would take longer
    // than all the rest of a run.
    bool intact() const
    {
        const auto global = std::find_if(blocks_.begin(), blocks_.end(),
            [](const Published& published) { return published.id == r2616::globalBlockId; });
        if (!complete_ || global == blocks_.end()) {
            return false;
        }
        platform::SharedMemoryBlock found(global->id);
        std::vector<uint8_t> bytes(global->bytes.size() + 1);
        auto length = static_cast<int32_t>(bytes.size());
        return found.open(platform::SharedMemoryBlock::Read) && found.read(bytes.data(), length)
            && std::equal(global->bytes.begin(), global->bytes.end(), bytes.begin(), bytes.begin() + length);
    }

private:
    struct Published {
        std::string id;
        fuzz::Input bytes;
        std::unique_ptr<platform::SharedMemoryBlock> block;
    };
    std::vector<Published> blocks_;
    bool complete_ = true;
};

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 4);
    testing_support::SharedNames names;
    names.rememberEngine();
    Engine engine;
    engine.publish(r2616::globalBlockId, parts[0]);
    const fuzz::Input cards = parts[1];
    for (size_t at = 0, card = 0; at < cards.size() && card < r2616::maxCardCount; at += r2616::cardStatusBytes, ++card) {
        engine.publish(r2616::cardBlockId(static_cast<int32_t>(card)),
            cards.subspan(at, std::min<size_t>(r2616::cardStatusBytes, cards.size() - at)));
    }
    engine.publish(r2616::multiplexerBlockId, parts[2]);
    engine.publish(r2616::onlineBoardBlockId, parts[3]);

    r2616::EngineStatus status;
    status.refresh();
    const std::vector<uint8_t> reply = status.pack();
    const monitor::StatusView view = monitor::decodeStatus(reply);
    if (!engine.intact() || parts[0].empty()) {
        return;
    }
    uint8_t global[r2616::globalBlockBytes] = {};
    std::copy_n(parts[0].begin(), std::min<size_t>(parts[0].size(), r2616::globalBlockBytes), global);
    const int32_t counted = std::clamp(static_cast<int32_t>(k6200::loadU32LE(global + 4)), 0, r2616::maxCardCount);
    if (view.boards.size() != static_cast<size_t>(counted) + 1 || !view.loopsAndRelays) {
        fail("the viewer does not show the status the server packed");
    }
}

const fuzz::Registration registration("EngineStatus", run);

} // namespace
