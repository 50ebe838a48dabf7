/*
 * Builds status replies field by field and compares the decoded view with the rows the window
 * should show. A reply holds the version, the card records, the multiplexer part and the loop and
 * relay boards in that order, so a test can end it early or leave a part empty. The tests keep
 * apart an unset part, which leaves the window as it was, and an empty one, which clears it.
 */
#include "monitor/model/StatusView.h"

#include <gtest/gtest.h>

#include "testing/GoldenBytes.h"

namespace {

using monitor::BoardRow;
using monitor::Dot;
using monitor::LoopRelayRow;
using testing_support::GoldenBytes;

// A card record: error code, ICP, trigger, AC and DC flags, non-real-time byte.
GoldenBytes& card(GoldenBytes& bytes, int32_t error, std::array<uint8_t, 4> icp = {}, uint8_t trigger = 0,
    std::array<uint8_t, 4> ac = {}, std::array<uint8_t, 4> dc = {}, uint8_t nonRealTime = 0)
{
    // Adds 4 + 8 + 4 + 4 + 4 + 4 + 4 + 1 = 33 bytes, the same number the record begins with.
    bytes.i32(33).zeros(8).i32(error);
    for (uint8_t flag : icp) {
        bytes.u8(flag);
    }
    bytes.u8(trigger).zeros(3);
    for (uint8_t flag : ac) {
        bytes.u8(flag);
    }
    for (uint8_t flag : dc) {
        bytes.u8(flag);
    }
    return bytes.u8(nonRealTime);
}

TEST(StatusView, CardRowsFollowTheirErrorCodesAndFlags)
{
    GoldenBytes reply;
    reply.i32(1).i32(8).i32(6);
    // Flags are reported by position counted from 1, so 1, 0, 1, 0 becomes icp:1,3.
    card(reply, 0, { 1, 0, 1, 0 }, 1, {}, { 0, 1, 0, 0 });
    card(reply, 0);
    card(reply, 1);
    // Code 25 has no name and shows the bare number; code 7 below has one, which follows the
    // number.
    card(reply, 25);
    card(reply, 7);
    card(reply, 0, {}, 0, { 0, 0, 0, 1 }, {}, 1);
    // No multiplexer and no boards: the line says so, and the loops and relays are set but empty,
    // which clears the list.
    reply.i32(0).i32(0);
    const auto view = monitor::decodeStatus(reply.bytes());
    const std::vector<BoardRow> expected {
        { L"R2616", Dot::Green },
        { L"Card A (icp:1,3)(dc_ovr:2)(WaitingTrig)", Dot::Yellow },
        { L"Card B ", Dot::Green },
        { L"Card C - not used", Dot::Grey },
        { L"Card D - Err: 25", Dot::Red },
        { L"Card E - Err: 7 - ERR SETUP CHSUM", Dot::Red },
        { L"Card F (ac_ovr:4)(NonRT)", Dot::Yellow },
    };
    EXPECT_EQ(view.boards, expected);
    EXPECT_EQ(view.multiplexer, L"Multiplexer not present");
    ASSERT_TRUE(view.loopsAndRelays.has_value());
    EXPECT_TRUE(view.loopsAndRelays->empty());
}

TEST(StatusView, VersionsOtherThanOneShowOneRowAndKeepTheRest)
{
    const auto waiting = monitor::decodeStatus(GoldenBytes().i32(0).bytes());
    EXPECT_EQ(waiting.boards, (std::vector<BoardRow> { { L"Waiting for response", Dot::Black } }));
    EXPECT_FALSE(waiting.multiplexer.has_value());
    EXPECT_FALSE(waiting.loopsAndRelays.has_value());
    const auto other = monitor::decodeStatus(GoldenBytes().i32(3).bytes());
    EXPECT_EQ(other.boards, (std::vector<BoardRow> { { L"Err version - 3", Dot::Black } }));
    const auto none = monitor::serverNotRunning();
    EXPECT_EQ(none.boards, (std::vector<BoardRow> { { L"Server not running", Dot::Red } }));
    // Empty text rather than unset, so the old line is wiped when the server is gone.
    EXPECT_EQ(none.multiplexer, L"");
}

TEST(StatusView, MultiplexerLineByState)
{
    struct Case {
        int32_t state;
        std::optional<std::wstring> line;
    };
    const Case cases[] = {
        { 0, L"Multiplexer : not used" },
        { 1, L"Multiplexer : communicating (actual multiplex = 12)" },
        { 2, L"Multiplexer : connection error!!!" },
        { 3, L"Multiplexer : unexpected answer (77)" },
        { 9, std::nullopt },
    };
    for (const auto& c : cases) {
        GoldenBytes reply;
        // Each reply carries both 77 and 12, so the test also shows that state 1 picks the 12 and
        // state 3 the 77. An unknown state such as 9 leaves the line unset.
        reply.i32(1).i32(8).i32(0).i32(1).i32(0).i32(c.state).i32(77).i32(12).i32(0);
        EXPECT_EQ(monitor::decodeStatus(reply.bytes()).multiplexer, c.line) << c.state;
    }
}

TEST(StatusView, ReplyEndingWithTheCardsKeepsLineAndLoops)
{
    GoldenBytes reply;
    reply.i32(1).i32(8).i32(2);
    card(reply, 0);
    card(reply, 1);
    const auto view = monitor::decodeStatus(reply.bytes());
    // One row for the unit itself and one for each of the two cards.
    EXPECT_EQ(view.boards.size(), 3u);
    EXPECT_FALSE(view.multiplexer.has_value());
    EXPECT_FALSE(view.loopsAndRelays.has_value());
    // A card record cut short is not shown.
    auto cut = reply.bytes();
    // The second card now has 32 of its 33 bytes, leaving the unit's row and the first card.
    cut.pop_back();
    EXPECT_EQ(monitor::decodeStatus(cut).boards.size(), 2u);
}

TEST(StatusView, BoardWithTwoLoopsFourRelaysAndOneModule)
{
    GoldenBytes reply;
    reply.i32(1).i32(8).i32(0).i32(0).i32(1);
    GoldenBytes board;
    board.i32(0).i32(4).i32(2).i32(1);
    const int32_t relayKinds[] = { 1, 1, 2, 3 };
    const int32_t relayStates[] = { 1, 2, 0, 0 };
    // The tables have a fixed length of 128 relays, 128 loops and 8 modules; entries beyond the
    // counts are zero. A relay entry is kind, answer code and state: kind 3 with code 5 becomes
    // ans err(5).
    for (int i = 0; i < 128; ++i) {
        board.i32(i < 4 ? relayKinds[i] : 0).i32(i == 3 ? 5 : 0).i32(i < 4 ? relayStates[i] : 0);
    }
    for (int i = 0; i < 128; ++i) {
        board.i32(i == 0 ? 1 : (i == 1 ? 0 : 0)).i32(0).f64(i == 0 ? 12.5 : 0.0);
    }
    for (int i = 0; i < 8; ++i) {
        // 0x81 has bits 0 and 7 set, which gives a 1 in the bin column of rows 1 and 8. 0x1F
        // appears as 0x001F in the module's first row only.
        board.i32(i == 0 ? 1 : 0).i32(0).i32(i == 0 ? 0x81 : 0).i32(i == 0 ? 0x1F : 0);
    }
    reply.append(board.bytes());
    const auto view = monitor::decodeStatus(reply.bytes());
    ASSERT_TRUE(view.loopsAndRelays.has_value());
    const std::vector<LoopRelayRow> expected {
        { L"1", L"12.50 mA", L"energized", L"1", L"0x001F" },
        { L"2", L"---", L"deenergized", L"0", L"" },
        { L"3", L"", L"con err", L"0", L"" },
        { L"4", L"", L"ans err(5)", L"0", L"" },
        { L"5", L"", L"", L"0", L"" },
        { L"6", L"", L"", L"0", L"" },
        { L"7", L"", L"", L"0", L"" },
        { L"8", L"", L"", L"1", L"" },
    };
    EXPECT_EQ(*view.loopsAndRelays, expected);
}

} // namespace
