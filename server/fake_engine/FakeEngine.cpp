// The tests' stand-in for the measuring engine program: publishes the heartbeat, the global block,
// the card blocks, the multiplexer, the online board and one online cell, and ends when asked
// through the stop request.

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/cell/OnlineCell.h"
#include "platform/NamedMutex.h"
#include "platform/SharedMemoryBlock.h"
#include "server/core/ServerPaths.h"
#include "server/engine/EngineStatus.h"
#include "server/fake_engine/FakeEngineBlocks.h"

namespace {

// Splits at the first equals sign, so "cell=a=b" gives "a=b" for cell. Lines without one are
// skipped, a repeated key keeps its last value, and a missing file gives an empty map. Spaces are
// not trimmed.
std::map<std::string, std::string> readSettings(const std::filesystem::path& file)
{
    std::map<std::string, std::string> settings;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            settings[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return settings;
}

// The caller keeps the returned block for as long as it is to stay published; main collects them
// in blocks until the end.
std::unique_ptr<platform::SharedMemoryBlock> publish(const std::string& id, const void* bytes, int32_t length)
{
    auto block = std::make_unique<platform::SharedMemoryBlock>(id);
    block->create(length);
    block->write(bytes, length);
    return block;
}

// The signal handler does nothing but set this flag, a type that may be written there; the main
// loop tests it once per step.
volatile std::sig_atomic_t ended = 0;

} // namespace

int main()
{
    std::signal(SIGTERM, [](int) { ended = 1; });
    const auto settingsFile = r2616::ServerPaths::runningProgramFolder() / "fake_engine.ini";
    auto settings = readSettings(settingsFile);
    // Two cards unless set otherwise. Text that is not a number makes std::stoi throw, which ends
    // the program.
    const int cards = settings.count("cards") != 0 ? std::stoi(settings["cards"]) : 2;

    std::vector<std::unique_ptr<platform::SharedMemoryBlock>> blocks;
    // EngineStatus takes the card count from the second word and passes the first on in its reply.
    const int32_t global[2] = { 8, cards };
    blocks.push_back(publish(r2616::globalBlockId, global, 8));
    for (int card = 0; card < cards; ++card) {
        const auto record = fake_engine::cardRecord(card);
        blocks.push_back(publish(r2616::cardBlockId(card), record.data(), 33));
    }
    const auto multiplexer = fake_engine::multiplexerRecord();
    blocks.push_back(publish(r2616::multiplexerBlockId, multiplexer.data(), 16));
    const auto board = fake_engine::onlineBoardRecord();
    blocks.push_back(publish(r2616::onlineBoardBlockId, board.data(), static_cast<int32_t>(board.size())));

    std::unique_ptr<platform::NamedMutex> group;
    if (settings.count("cell") != 0) {
        const std::string name = settings["cell"];
        group = std::make_unique<platform::NamedMutex>(k6200::OnlineCell::groupMutexName(name));
        // Both blocks appear under the mutex, so a refresh that holds it does not find HEAD
        // without DATA.
        group->lock();
        const auto header = fake_engine::cellHeader();
        const auto data = fake_engine::cellData();
        blocks.push_back(publish(k6200::OnlineCell::blockId(name, "HEAD"), header.data(), 131));
        blocks.push_back(publish(k6200::OnlineCell::blockId(name, "DATA"), data.data(), static_cast<int32_t>(data.size())));
        group->unlock();
    }

    platform::SharedMemoryBlock heartbeat(r2616::watchdogBlockId);
    heartbeat.create(8);
    uint8_t beat[8] = {};
    platform::SharedMemoryBlock stopRequest(r2616::stopRequestBlockId);
    while (ended == 0) {
        // Read again on each step so a test can switch silent and stubborn while the program runs.
        // The values of cards and cell were used before the loop, and changing them now has no
        // effect. A missing key reads as an empty string and so counts as off.
        settings = readSettings(settingsFile);
        if (settings["silent"] != "1") {
            // Wraps from 255 to 0, which the watchdog still sees as a change.
            ++beat[0];
            heartbeat.write(beat, 8);
        }
        int32_t stop = 0;
        // Without a readable request block the loop goes on. A stubborn engine ignores the
        // request, but SIGTERM still ends it.
        if (stopRequest.readFixed(&stop, 4) && stop == 1 && settings["stubborn"] != "1") {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    heartbeat.reset();
    for (auto& block : blocks) {
        block->reset();
    }
    return 0;
}
