/*
 * Runs a whole OnlineBoard against a simulated relay board on a pseudo-terminal and checks the
 * commands that arrive there, the results stored in the buffers and the status record. The tests
 * add their buffers, call prepare(), then start the board, whose thread talks to the thread of
 * BoardPeer. Because both run beside the test, expectations on new commands wait for them, and
 * expectations that something is not sent first let some polls go by or the run end.
 */
#include "online/board/OnlineBoard.h"

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/buffer/DataBufferBinary.h"
#include "online/tests/OnlineTestBuffers.h"
#include "signal/processor/OnlineCellProvider.h"
#include "testing/LogCapture.h"
#include "testing/PtyPeer.h"
#include "testing/WaitUntil.h"

namespace {

using k6200::OnlineBoard;
using testing_support::waitUntil;

// The relay board at the far end of the serial line: it acknowledges every command, answers the
// input poll with what the test sets, and records what it received.
class BoardPeer {
public:
    BoardPeer()
        : thread_([this] { serve(); })
    {
    }
    ~BoardPeer()
    {
        // The thread uses the other members, so it has to end before they are destroyed.
        stop_ = true;
        thread_.join();
    }

    const std::string& path() const { return pty_.path(); }
    void setInputs(const std::string& answer)
    {
        std::lock_guard guard(lock_);
        inputs_ = answer;
    }
    std::vector<std::string> commands() const
    {
        // Returns a copy, so callers can go through it while the serving thread appends.
        std::lock_guard guard(lock_);
        return commands_;
    }
    size_t count(const std::string& command) const
    {
        auto all = commands();
        return static_cast<size_t>(std::count(all.begin(), all.end(), command));
    }
    bool receives(const std::string& command, size_t times = 1) const
    {
        // Satisfied by more than the wanted number too; tests that need an exact number use
        // count() afterwards.
        return waitUntil([&] { return count(command) >= times; });
    }

private:
    void serve()
    {
        std::string pending;
        while (!stop_) {
            pollfd p { pty_.device(), POLLIN, 0 };
            // The 20 ms timeout brings the loop back to stop_ when the line is silent; waiting
            // without a limit would block the join in the destructor.
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            char buffer[64];
            const ssize_t got = ::read(pty_.device(), buffer, sizeof buffer);
            if (got <= 0) {
                continue;
            }
            pending.append(buffer, static_cast<size_t>(got));
            // One read may hold several commands or part of one. From "TBI;REL" the loop takes
            // "TBI;" and leaves "REL" pending until its semicolon arrives.
            for (size_t end = pending.find(';'); end != std::string::npos; end = pending.find(';')) {
                std::string command = pending.substr(0, end + 1);
                pending.erase(0, end + 1);
                std::string answer;
                {
                    std::lock_guard guard(lock_);
                    // Recorded before the answer is written, so a command the board has seen
                    // answered is already visible to the test.
                    commands_.push_back(command);
                    answer = command == "TBI;" ? inputs_ : "ACK;";
                }
                // A failed assertion returns from serve(), which ends the peer's thread; later
                // commands then get no answer.
                ASSERT_EQ(::write(pty_.device(), answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
            }
        }
    }

    testing_support::PtyPeer pty_;
    mutable std::mutex lock_;
    std::vector<std::string> commands_;
    std::string inputs_ = "BIN:0,0;";
    std::atomic<bool> stop_ { false };
    // Declared last because members are initialised in this order: serve() starts running in the
    // constructor and needs the terminal, the lock and the stop flag ready.
    std::thread thread_;
};

// Counts the saves of the binary channels' cells.
class CountingCells : public OnlineCellProvider {
public:
    class Cell : public OnlineResultCell {
    public:
        void save() override { ++saves; }
        // Atomic because the board's thread counts up while the test reads.
        std::atomic<int> saves { 0 };
    };
    OnlineResultCell* createCell(k6200::DataBuffer*) override { return &cells_.emplace_back(); }
    std::deque<Cell>& cells() { return cells_; }

private:
    // A deque keeps its elements in place when it grows, so the pointers handed out by
    // createCell() stay valid.
    std::deque<Cell> cells_;
};

k6200::OnlineRelayConfig relay(uint32_t number, bool hold = false)
{
    k6200::OnlineRelayConfig c;
    c.settings.word1 = number;
    c.settings.flag = hold ? 1 : 0;
    c.command = "REL:" + std::to_string(number) + "=?;";
    // The state character is the one before the semicolon: "REL:3=?;" has 8 characters, so the
    // position is 6.
    c.statePosition = c.command.size() - 2;
    return c;
}

// Only the output above the high limit varies. The limits and the output below keep the defaults
// of the settings, and the expected currents in the tests depend on them.
k6200::OnlineLoopConfig loop(uint32_t index, uint32_t measurement, double above)
{
    k6200::OnlineLoopConfig c;
    c.settings.flag = 1;
    c.settings.word1 = index;
    c.settings.word2 = measurement;
    c.settings.value4 = above;
    c.format = "AO" + std::to_string(index) + "=%.2f;";
    return c;
}

// An overall value whose relay alarm is active above 5.
void armRelay(k6200::TreeNode& node, uint32_t relayNumber)
{
    node.hasRelayAlarms = 1;
    // Only limit 2 is set, so 5 or more falls into zone 2, the one zone marked below, and lower
    // values fall into the normal zone 0.
    node.relayAlarms.limits.limits = { kNoValue, 5.0, kNoValue, kNoValue };
    k6200::RelayAssignment assignment;
    assignment.relay = relayNumber;
    assignment.zones = { 0, 0, 1, 0, 0 };
    node.relayAlarms.assignments = { assignment };
}

class OnlineBoardTest : public testing::Test {
protected:
    k6200::OnlineBoardConfig config(bool keepValues = false)
    {
        k6200::OnlineBoardConfig c;
        c.port = 4;
        c.device = peer_.path();
        c.settings.keepVals = keepValues;
        // Relay 3 holds its alarm and is the one the tests arm; relay 5 never gets an alarm. Loops
        // 0 and 1 share measurement 11, while no test adds measurement 99 for loop 2.
        c.relays = { relay(3, true), relay(5) };
        c.loops = { loop(0, 11, 20.0), loop(1, 11, 25.0), loop(2, 99, 20.0) };
        return c;
    }

    testing_support::LogCapture log_;
    // The board is a local of each test body and so is destroyed before this fixture member; the
    // line stays open as long as its thread runs.
    BoardPeer peer_;
};

TEST_F(OnlineBoardTest, ConnectsPollsAndSetsRelaysAndLoops)
{
    auto value = online_test::makeMeasurement(11, k6200::DataTypeWideband);
    armRelay(*value.node, 3);
    OnlineBoard board(config());
    board.addValueBuffer(value.buffer.get());
    board.prepare(nullptr);
    // Stored before the start, so the board has a result to act on from its first poll.
    online_test::storeValue(*value.buffer, online_test::at(0), 40.0);
    ASSERT_TRUE(board.start());

    // The greeting and the watchdog time come before the first input poll, so once that has
    // arrived both can be read by position.
    ASSERT_TRUE(peer_.receives("TBI;"));
    auto commands = peer_.commands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0], "INIT;");
    EXPECT_EQ(commands[1], "WDT:2710;");
    EXPECT_TRUE(peer_.receives("REL:3=1;"));
    EXPECT_TRUE(peer_.receives("AO0=20.00;")) << "above the high limit: the output above";
    EXPECT_TRUE(peer_.receives("AO1=22.00;")) << "25 mA is more than the board takes";
    EXPECT_EQ(peer_.count("REL:5=0;") + peer_.count("REL:5=1;"), 0u) << "a relay without alarms is dropped";
    EXPECT_EQ(peer_.count("AO2=4.00;"), 0u) << "a loop without its measurement is dropped";

    // Each state goes to the board once; the status record shows it.
    EXPECT_TRUE(peer_.receives("TBI;", 4));
    EXPECT_EQ(peer_.count("REL:3=1;"), 1u);
    EXPECT_EQ(peer_.count("AO0=20.00;"), 1u);
    auto status = board.status();
    int32_t words[4];
    // The record is raw bytes, so its fields are copied out instead of being read through a cast
    // pointer.
    std::memcpy(words, status.data(), sizeof words);
    EXPECT_EQ(words[1], 4) << "relay records up to relay 3";
    EXPECT_EQ(words[2], 2);
    EXPECT_EQ(words[3], 1);
    int32_t relay3[3];
    // Relay records start after the four leading words and take 12 bytes each; the one for relay 3
    // is at 16 + 36 = 52.
    std::memcpy(relay3, status.data() + 16 + 3 * 12, sizeof relay3);
    EXPECT_EQ(relay3[0], 1);
    EXPECT_EQ(relay3[2], 1) << "energised";
    double current = 0.0;
    std::memcpy(&current, status.data() + 1552 + 16 + 8, 8);
    EXPECT_EQ(current, 22.0);

    board.requestStop();
    // Once the thread has ended nothing more can be sent, which makes the missing watchdog command
    // below conclusive. The run that keeps its values does send it.
    EXPECT_TRUE(waitUntil([&] { return !board.isRunning(); }));
    EXPECT_EQ(peer_.count("WDT:0;"), 0u);
}

TEST_F(OnlineBoardTest, BinaryInputsBecomeResultsOfTheirMeasurements)
{
    std::vector<online_test::Measurement> inputs;
    for (uint8_t input = 0; input < 3; ++input) {
        // The last argument is the input's number on the board, so measurements 20, 21 and 22
        // stand for inputs 0, 1 and 2.
        inputs.push_back(online_test::makeMeasurement(20u + input, k6200::DataTypeBinaryInput, 0, input));
    }
    // The cells outlive the board, whose thread saves into them until it is destroyed.
    CountingCells cells;
    OnlineBoard board(config());
    for (auto& input : inputs) {
        // Starts at -1 so that the 0 expected below proves the call has set it.
        int32_t status = -1;
        board.addBinaryChannel(input.buffer.get(), status);
        EXPECT_EQ(status, 0);
    }
    board.prepare(&cells);
    ASSERT_EQ(cells.cells().size(), 3u);
    // Time and inputs are set before the start, so the first stored results already carry them.
    board.setTime(online_test::at(100));
    peer_.setInputs("BIN:5,0;");
    ASSERT_TRUE(board.start());
    // A save of the last cell is taken as the sign that all three inputs have their results.
    ASSERT_TRUE(waitUntil([&] { return cells.cells()[2].saves > 0; }));
    std::vector<int> values;
    for (auto& input : inputs) {
        // The board's thread is still running and may write to the buffer, hence the lock.
        std::lock_guard guard(*input.buffer);
        auto* binary = dynamic_cast<k6200::DataBufferBinary*>(input.buffer.get());
        ASSERT_TRUE(binary && input.buffer->hasResult);
        values.push_back(binary->value);
        EXPECT_EQ(fileTimeTicks(input.buffer->header.acquisitionTime), fileTimeTicks(online_test::at(100)));
        EXPECT_EQ(input.buffer->header.speedUnit, 13u);
    }
    // The 5 in the answer is binary 101: inputs 0 and 2 are on and input 1 is off.
    EXPECT_EQ(values, (std::vector<int> { 1, 0, 1 }));
    // Refreshed in a forced poll only.
    EXPECT_TRUE(peer_.receives("TBI;", 4));
    // The inputs have not changed over these polls, so the first save remains the only one.
    EXPECT_EQ(cells.cells()[0].saves, 1);
    board.forcePoll();
    EXPECT_TRUE(waitUntil([&] { return cells.cells()[0].saves == 2; }));
}

TEST_F(OnlineBoardTest, ResetsAndReconnectionsResendEveryOutputAndKeepLatchedAlarms)
{
    auto value = online_test::makeMeasurement(11, k6200::DataTypeWideband);
    armRelay(*value.node, 3);
    OnlineBoard board(config(true));
    board.addValueBuffer(value.buffer.get());
    board.prepare(nullptr);
    online_test::storeValue(*value.buffer, online_test::at(0), 40.0);
    ASSERT_TRUE(board.start());
    ASSERT_TRUE(peer_.receives("REL:3=1;"));
    // With values to be kept the greeting is "RDY;" instead of the "INIT;" of the first test.
    EXPECT_EQ(peer_.commands()[0], "RDY;");

    // Relay 3 holds its alarm after the value has come back.
    online_test::storeValue(*value.buffer, online_test::at(1), 1.0);
    // The value 1 is in the normal zone and gives an inactive verdict; the polls leave time for a
    // wrong release to reach the peer.
    EXPECT_TRUE(peer_.receives("TBI;", 5));
    EXPECT_EQ(peer_.count("REL:3=0;"), 0u);

    // The board reports a reset: every output is sent again.
    peer_.setInputs("BIN:0,1;");
    EXPECT_TRUE(peer_.receives("REL:3=1;", 2));
    // The slope is 16 / 32 = 0.5 mA per unit, so the value 1 gives 4 + 0.5 = 4.50 mA.
    EXPECT_TRUE(peer_.receives("AO0=4.50;", 2)) << "1 of 0..32 on 4..20 mA";
    peer_.setInputs("BIN:0,0;");

    // A broken answer closes the line; after the reconnection the greeting, the watchdog time and
    // the outputs are sent again, the held alarm among them.
    peer_.setInputs("JUNK;");
    EXPECT_TRUE(waitUntil([&] { return log_.contains("UNEXPECTED ANSWER"); }));
    // Only after the log shows the rejected answer does the peer answer properly again; restoring
    // it earlier could hide the junk from the board.
    peer_.setInputs("BIN:0,0;");
    EXPECT_TRUE(peer_.receives("RDY;", 2));
    EXPECT_TRUE(peer_.receives("REL:3=1;", 3));
    EXPECT_EQ(peer_.count("REL:3=0;"), 0u);

    board.requestStop();
    EXPECT_TRUE(peer_.receives("WDT:0;")) << "kept outputs: the watchdog goes off at the end";
}

} // namespace
