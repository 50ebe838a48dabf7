/*
 * Checks how the arrow and mode keys are interpreted for the selected graph: which modes are on
 * offer, what a step does in each, and which captions and icons the keys show. An edit context
 * names the graph, an optional preview layer, and the graph's index and count on the page. The
 * state object asks the graph or layer what is possible and then calls the matching key operation.
 * Both are replaced here by fakes that answer from switches or fixed values and record the calls,
 * so a test can compare the resulting operations in order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graph/model/GraphEditState.h"

namespace {

// A graph whose abilities a test switches on; it records the key operations it receives.
struct FakeGraph : EditableGraph {
    bool zoomInX = false, zoomOutX = false, zoomInY = false, zoomOutY = false, zoomZ = false;
    bool shiftX = false, secondLeft = false, secondRight = false;
    bool shift[2] = { false, false };
    bool length[2] = { false, false };
    bool cursor = true;
    mutable std::vector<std::string> calls;

    bool canMoveCursorLeft() const override { return cursor; }
    bool canMoveCursorRight() const override { return cursor; }
    bool canZoomInX() const override { return zoomInX; }
    bool canZoomOutX() const override { return zoomOutX; }
    bool canZoomInY() const override { return zoomInY; }
    bool canZoomOutY() const override { return zoomOutY; }
    bool canZoomInViewRange() const override { return zoomZ; }
    bool canShiftLeft() const override { return shiftX; }
    bool canShiftRight() const override { return shiftX; }
    bool canMoveSecondCursorLeft() const override { return secondLeft; }
    bool canMoveSecondCursorRight() const override { return secondRight; }
    // Indices 0 and 1 are the single windows and 2 is both together, which counts as movable as
    // soon as either one is.
    bool canMoveWindowShiftUp(int w) const override { return w == 2 ? shift[0] || shift[1] : shift[w]; }
    bool canMoveWindowShiftDown(int w) const override { return canMoveWindowShiftUp(w); }
    bool canLengthenWindow(int w) const override { return w == 2 ? length[0] || length[1] : length[w]; }
    bool canShortenWindow(int w) const override { return canLengthenWindow(w); }

    bool record(const std::string& call)
    {
        calls.push_back(call);
        return true;
    }
    bool cursorLeftKey(int) override { return record("cursorLeft"); }
    bool cursorRightKey(int) override { return record("cursorRight"); }
    bool secondCursorLeftKey(int) override { return record("secondLeft"); }
    bool secondCursorRightKey(int) override { return record("secondRight"); }
    bool zoomInXKey() override { return record("zoomInX"); }
    bool zoomOutXKey() override { return record("zoomOutX"); }
    bool zoomInYKey() override { return record("zoomInY"); }
    bool zoomOutYKey() override { return record("zoomOutY"); }
    bool shiftLeftKey(int) override { return record("shiftLeft"); }
    bool shiftRightKey(int) override { return record("shiftRight"); }
    bool shiftUpKey(int) override { return record("shiftUp"); }
    bool shiftDownKey(int) override { return record("shiftDown"); }
    bool zoomInViewRangeKey() override { return record("zoomInZ"); }
    bool zoomOutViewRangeKey() override { return record("zoomOutZ"); }
    bool shiftViewRangeBackKey() override { return record("shiftBackZ"); }
    bool shiftViewRangeForwardKey() override { return record("shiftForwardZ"); }
    // The text names the effect rather than the key: the shift-up operation makes the shift
    // larger. This lets a test see which operation an arrow ended in.
    bool windowShiftUpKey(int, int w) override { return record("shiftLarger" + std::to_string(w)); }
    bool windowShiftDownKey(int, int w) override { return record("shiftSmaller" + std::to_string(w)); }
    bool windowShortenKey(int, int w) override { return record("shorter" + std::to_string(w)); }
    bool windowLengthenKey(int, int w) override { return record("longer" + std::to_string(w)); }
};

// Only stepping back and the next channel are possible, so in each pair one direction is on and
// the other off, and mixed-up queries would show.
struct FakeLayer : PreviewKeys {
    std::vector<std::string> calls;
    bool canStepBack() const override { return true; }
    bool canStepForward() const override { return false; }
    void stepBack(int) override { calls.push_back("back"); }
    void stepForward(int) override { calls.push_back("forward"); }
    bool hasPreviousChannel() const override { return false; }
    bool hasNextChannel() const override { return true; }
    void previousChannel() override { calls.push_back("previous"); }
    void nextChannel() override { calls.push_back("next"); }
};

// Collects the modes reached from the present one until the first comes round again or there is no
// next mode. The limit of nine steps ends the loop even if the first mode never returns. The order
// depends on the starting mode, so callers sort the result.
std::vector<int> cycle(GraphEditState& state, const EditContext& c)
{
    std::vector<int> modes { state.mode };
    for (int i = 0; i < 9 && state.nextMode(c); ++i) {
        if (state.mode == modes.front())
            break;
        modes.push_back(state.mode);
    }
    return modes;
}

} // namespace

TEST(GraphEditStateTest, AvailableModesFollowTheGraphAndThePage)
{
    FakeGraph spectrum;
    // One direction of an ability is enough for its mode to be offered: this graph can zoom in on
    // X but not out, and out on Y but not in.
    spectrum.zoomInX = spectrum.zoomOutY = spectrum.shiftX = true;
    FakeGraph fixed;
    fixed.cursor = false;
    FakeLayer layer;

    struct Case {
        const char* what;
        EditContext context;
        std::vector<int> modes;
    };
    // Mode 1 needs a graph and more than one on the page, mode 8 needs a layer, and 0 remains when
    // nothing else is available. The trend cases differ in one flag, which decides on mode 4.
    const Case cases[] = {
        { "empty page", { nullptr, nullptr, 0, 0 }, { 0 } },
        { "empty page with a strip", { nullptr, &layer, 0, 0 }, { 8 } },
        { "no selection", { nullptr, nullptr, 0, 3 }, { 0 } },
        { "one spectrum", { &spectrum, nullptr, 0, 1 }, { 2, 3 } },
        { "two spectra", { &spectrum, nullptr, 0, 2 }, { 1, 2, 3 } },
        { "one fixed graph", { &fixed, nullptr, 0, 1 }, { 0 } },
        { "several fixed graphs", { &fixed, nullptr, 0, 4 }, { 1 } },
        { "trend view", { &spectrum, nullptr, 0, 2, 2, true, true, false }, { 1, 2, 3, 4 } },
        { "trend at its only result", { &spectrum, nullptr, 0, 2, 2, true, false, false }, { 1, 2, 3 } },
        { "with a strip", { &spectrum, &layer, 0, 1 }, { 2, 3, 8 } },
    };
    for (const Case& c : cases) {
        GraphEditState state;
        state.mode = ModeSelect;
        // Select is not allowed in several of the cases, such as a single spectrum. The update
        // replaces it with an allowed mode; otherwise the cycle would start from, and list, a mode
        // that is not on offer.
        state.updateMode(c.context);
        std::vector<int> modes = cycle(state, c.context);
        std::sort(modes.begin(), modes.end());
        EXPECT_EQ(modes, c.modes) << c.what;
        // Without a graph the answer must be false, whatever the layer offers.
        EXPECT_EQ(state.hasSeveralModes(c.context), c.context.graph && c.modes.size() > 1) << c.what;
    }
}

TEST(GraphEditStateTest, UpZoomsXInButYOut)
{
    FakeGraph g;
    g.zoomInX = g.zoomOutX = g.zoomInY = g.zoomOutY = true;
    const EditContext c { &g, nullptr, 0, 1 };
    GraphEditState state;
    state.mode = ModeZoom;
    // On X, Up narrows the range and Down widens it. After the change to sub-mode 1 the same two
    // keys act on Y the other way round.
    state.step(c, VerticalArrow::Up, 1);
    state.step(c, VerticalArrow::Down, 1);
    state.nextSubMode(c);
    EXPECT_EQ(state.axisSubMode, 1);
    state.step(c, VerticalArrow::Up, 1);
    state.step(c, VerticalArrow::Down, 1);
    EXPECT_EQ(g.calls, (std::vector<std::string> { "zoomInX", "zoomOutX", "zoomOutY", "zoomInY" }));
    // Z is not offered: the sub-mode cycles back to X.
    state.nextSubMode(c);
    EXPECT_EQ(state.axisSubMode, 0);
}

TEST(GraphEditStateTest, WindowModesMakeShiftAndLengthSmallerWithUp)
{
    FakeGraph g;
    // Both windows can be shifted, but only the second can change its length; the sub-mode check
    // below relies on this difference.
    g.shift[0] = g.shift[1] = true;
    g.length[1] = true;
    const EditContext c { &g, nullptr, 0, 1 };
    GraphEditState state;
    state.mode = ModeWindowShift;
    state.windowSubMode = 2;
    state.step(c, VerticalArrow::Up, 3);
    state.step(c, VerticalArrow::Down, 3);
    state.mode = ModeWindowLength;
    // The mode was assigned directly, so the sub-mode still says both windows. The fake reports
    // that choice as possible because one window can change, yet it is dropped in favour of the
    // only window that can, index 1.
    state.checkSubMode(c);
    EXPECT_EQ(state.windowSubMode, 1);
    state.step(c, VerticalArrow::Up, 1);
    state.step(c, VerticalArrow::Down, 1);
    // Up leads to the smaller shift and the shorter window, Down to the opposite, and the digit is
    // the window sub-mode passed on.
    EXPECT_EQ(g.calls, (std::vector<std::string> { "shiftSmaller2", "shiftLarger2", "shorter1", "longer1" }));

    // This switch overrides the graph: the window could still change its length, but the mode and
    // its steps are refused.
    state.windowsAllowed = false;
    EXPECT_FALSE(state.isModeAllowed(c, ModeWindowLength));
    EXPECT_FALSE(state.canStep(c, VerticalArrow::Up));
}

TEST(GraphEditStateTest, CaptionsOfTheModes)
{
    FakeGraph g;
    g.zoomInX = g.zoomOutY = g.zoomZ = true;
    g.shift[0] = g.shift[1] = true;
    g.length[1] = true;
    EditContext c { &g, nullptr, 1, 3 };
    GraphEditState state;

    struct Case {
        int mode;
        int windowCount;
        std::wstring caption;
    };
    // Each available sub-mode adds one part to the caption. Windows are numbered only when there
    // are two, and the joint entry needs both, so length shows just the second. With one window
    // the length caption is empty, as window 0 cannot change its length.
    const Case cases[] = {
        { ModeSelect, 2, L"Select/\nPosition" },
        { ModeZoom, 2, L"Zoom X/\nZoom Y/\nZoom Z" },
        { ModeWindowShift, 2, L"Shift1/\nShift2/\nShift1,2" },
        { ModeWindowShift, 1, L"Shift" },
        { ModeWindowShift, 3, L"" },
        { ModeWindowLength, 2, L"Length2" },
        { ModeWindowLength, 1, L"" },
        { ModeDeltaX, 2, L"" },
    };
    for (const Case& t : cases) {
        // The mode is set without a check, so captions can also be asked for modes that the graph
        // does not offer.
        state.mode = t.mode;
        c.windowCount = t.windowCount;
        EXPECT_EQ(state.modeCaption(c), t.caption) << t.mode << " " << t.windowCount;
    }
}

TEST(GraphEditStateTest, SoftKeysOfTheModes)
{
    FakeGraph g;
    g.zoomInX = g.zoomOutY = true;
    FakeLayer layer;
    GraphEditState state;

    // The second of three graphs, selecting.
    EditContext c { &g, nullptr, 1, 3 };
    // The middle graph has a neighbour on either side, so both vertical arrows work; left and
    // right come from the cursor, which the fake allows by default.
    state.mode = ModeSelect;
    EditKeys k = state.keys(c);
    EXPECT_TRUE(k.modeKey && k.maxMinKey && k.propertiesKey && k.up && k.down && k.left && k.right);
    EXPECT_EQ(k.arrowCaption, L"Select");
    EXPECT_EQ(k.arrows, ArrowIcons::UpDown);
    EXPECT_EQ(k.cursorCaption, L"Cursor");

    // The last graph zooming X: Up narrows, Down cannot widen.
    c.index = 2;
    state.mode = ModeZoom;
    k = state.keys(c);
    EXPECT_TRUE(k.up);
    EXPECT_FALSE(k.down);
    EXPECT_EQ(k.arrowCaption, L"Zoom X");
    EXPECT_EQ(k.arrows, ArrowIcons::LeftRight);
    state.axisSubMode = 1;
    // The icons follow the axis, not the mode: zooming Y shows vertical arrows where zooming X
    // showed horizontal ones.
    EXPECT_EQ(state.keys(c).arrows, ArrowIcons::UpDown);

    // A single graph in the preview mode: the strip has the arrows.
    c = { &g, &layer, 0, 1 };
    state.mode = ModeRecordPreview;
    k = state.keys(c);
    EXPECT_TRUE(k.previewKeys);
    // Up is off because the layer has no previous channel.
    EXPECT_FALSE(k.maxMinKey || k.propertiesKey || k.up);
    EXPECT_TRUE(state.canStep(c, VerticalArrow::Down));
    EXPECT_TRUE(state.canCursorLeft(c));
    // The graph would let its cursor move right, but in this mode the layer is asked, and it
    // cannot step forward.
    EXPECT_FALSE(state.canCursorRight(c));
    state.step(c, VerticalArrow::Down, 1);
    state.cursorLeft(c, 1);
    // Down selects the next channel and cursor left steps back; the graph must receive none of
    // these keys.
    EXPECT_EQ(layer.calls, (std::vector<std::string> { "next", "back" }));
    EXPECT_TRUE(g.calls.empty());

    // Mode 0: no arrow captions.
    FakeGraph fixed;
    c = { &fixed, nullptr, 0, 1 };
    state.mode = ModeNone;
    k = state.keys(c);
    EXPECT_FALSE(k.up || k.down || k.modeKey);
    // With nothing to do for the arrows, the icons are left as they are rather than set to a
    // direction.
    EXPECT_EQ(k.arrows, ArrowIcons::Keep);
    EXPECT_TRUE(k.arrowCaption.empty());
}
