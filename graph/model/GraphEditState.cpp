/*
 * Decides what the arrow keys do to the selected graph or the record-preview strip, and which soft
 * keys are offered for it. Two tables of member pointers, one for Up and one for Down, hold a test
 * and an action for each mode, so canStep and step share one logic for both directions. The mode
 * and three remembered sub-modes are the state; the caller passes the rest in an EditContext on
 * each call. After the situation changes, updateMode has to run before keys, canStep or step,
 * because these take the current mode as it stands. The step and cursor methods act on the graph
 * or strip and leave the edit state alone.
 */
#include "graph/model/GraphEditState.h"

#include "text/sections/GraphTexts.h"
#include "text/sections/MeasDlgTexts.h"

namespace {

// Modes run from 0 to 8 without gaps. nextMode takes its candidates modulo this count and
// hasSeveralModes loops up to it, so a new mode has to raise it.
constexpr int modeCount = 9;

// Dereferences the graph unchecked, so callers must have ruled out a null one first. The index is
// 0 for the first window and 1 for the second; "both" is asked as two calls.
bool windowTest(const EditContext& c, int which, bool (EditableGraph::*test)(int) const)
{
    return (c.graph->*test)(which);
}

// The text of a window mode for one window (text1), the other (text2) or both (text1,2).
std::wstring windowText(const std::wstring& text, int which)
{
    // Indexed directly by the window sub-mode, so it must be 0, 1 or 2: sub-mode 2 appends "1,2".
    static const wchar_t* const suffixes[] = { L"1", L"2", L"1,2" };
    return text + suffixes[which];
}

// Any mode other than ModeWindowShift gets the length text, so call it for the two window modes
// alone. The same holds for windowModeTest.
const std::wstring& windowModeText(int mode)
{
    return mode == ModeWindowShift ? MeasDlgTexts.WinShift.str() : MeasDlgTexts.WinLength.str();
}

// These tests ask whether a window's value can change at all, whereas the tables below hold the
// tests for one direction.
bool (EditableGraph::*windowModeTest(int mode))(int) const
{
    return mode == ModeWindowShift ? &EditableGraph::canMoveWindowShift : &EditableGraph::canChangeWindowLength;
}

// What Up and Down ask of and do to the graph or the strip. Up selects the graph before, steps
// back in the trend and to the strip's previous channel, zooms X in and Y out, moves X left, Y up
// and the view range back, moves the second cursor left and makes a window's shift and length
// smaller; Down the opposite. The axis tables are indexed by the axis sub-mode: X, Y, view range.
struct ArrowActions {
    int step;
    // Points to a flag in EditContext, not to a method: the caller works out beforehand whether
    // the trend can move.
    bool EditContext::*trendCanStep;
    bool (PreviewKeys::*hasChannel)() const;
    void (PreviewKeys::*changeChannel)();
    bool (EditableGraph::*canZoom[3])() const;
    bool (EditableGraph::*zoom[3])();
    bool (EditableGraph::*canShift[3])() const;
    // Two entries, X and Y, against three in the tables above: moving the view range takes no
    // repeat count, so it has a different type and its own field below.
    bool (EditableGraph::*shift[2])(int repeats);
    bool (EditableGraph::*shiftViewRange)();
    bool (EditableGraph::*canMoveSecondCursor)() const;
    bool (EditableGraph::*moveSecondCursor)(int repeats);
    bool (EditableGraph::*canMoveWindowShift)(int which) const;
    bool (EditableGraph::*moveWindowShift)(int repeats, int which);
    bool (EditableGraph::*canChangeWindowLength)(int which) const;
    bool (EditableGraph::*changeWindowLength)(int repeats, int which);
};

// Filled by position, so the entries must follow the field order of ArrowActions. Many neighbours
// share a type, and a swapped pair would compile and act on the wrong axis.
const ArrowActions upActions {
    -1,
    &EditContext::trendCanBack,
    &PreviewKeys::hasPreviousChannel,
    &PreviewKeys::previousChannel,
    { &EditableGraph::canZoomInX, &EditableGraph::canZoomOutY, &EditableGraph::canZoomInViewRange },
    { &EditableGraph::zoomInXKey, &EditableGraph::zoomOutYKey, &EditableGraph::zoomInViewRangeKey },
    { &EditableGraph::canShiftLeft, &EditableGraph::canShiftUp, &EditableGraph::canShiftViewRangeBack },
    { &EditableGraph::shiftLeftKey, &EditableGraph::shiftUpKey },
    &EditableGraph::shiftViewRangeBackKey,
    &EditableGraph::canMoveSecondCursorLeft,
    &EditableGraph::secondCursorLeftKey,
    &EditableGraph::canMoveWindowShiftDown,
    &EditableGraph::windowShiftDownKey,
    &EditableGraph::canShortenWindow,
    &EditableGraph::windowShortenKey,
};

// The counterpart of upActions entry by entry; a change in one table usually needs its opposite
// here.
const ArrowActions downActions {
    1,
    &EditContext::trendCanForward,
    &PreviewKeys::hasNextChannel,
    &PreviewKeys::nextChannel,
    { &EditableGraph::canZoomOutX, &EditableGraph::canZoomInY, &EditableGraph::canZoomOutViewRange },
    { &EditableGraph::zoomOutXKey, &EditableGraph::zoomInYKey, &EditableGraph::zoomOutViewRangeKey },
    { &EditableGraph::canShiftRight, &EditableGraph::canShiftDown, &EditableGraph::canShiftViewRangeForward },
    { &EditableGraph::shiftRightKey, &EditableGraph::shiftDownKey },
    &EditableGraph::shiftViewRangeForwardKey,
    &EditableGraph::canMoveSecondCursorRight,
    &EditableGraph::secondCursorRightKey,
    &EditableGraph::canMoveWindowShiftUp,
    &EditableGraph::windowShiftUpKey,
    &EditableGraph::canLengthenWindow,
    &EditableGraph::windowLengthenKey,
};

const ArrowActions& arrowActions(VerticalArrow arrow)
{
    return arrow == VerticalArrow::Up ? upActions : downActions;
}

std::wstring axisCaption(int mode, int axis)
{
    if (mode == ModeZoom)
        return axis == 0 ? GraphTexts.ZoomX.str() : axis == 1 ? GraphTexts.ZoomY.str() : GraphTexts.ZoomZ.str();
    return axis == 0 ? GraphTexts.MoveX.str() : axis == 1 ? GraphTexts.MoveY.str() : GraphTexts.MoveZ.str();
}

} // namespace

// The three sub-modes are kept apart so that each group of modes remembers its own. Choosing Y in
// zoom (axisSubMode 1) leaves Y chosen when the mode changes to move, provided Y can be moved.
int GraphEditState::subMode() const
{
    switch (mode) {
    case ModeZoom:
    case ModeMove:
        return axisSubMode;
    case ModeWindowShift:
    case ModeWindowLength:
        return windowSubMode;
    default:
        return selectionSubMode;
    }
}

bool GraphEditState::isModeAllowed(const EditContext& c, int m) const
{
    // On an empty page exactly one mode is allowed: the preview if there is a strip, otherwise
    // none.
    if (c.count == 0)
        return m == (c.layer ? ModeRecordPreview : ModeNone);
    if (!c.graph)
        return m == ModeNone;
    const EditableGraph& g = *c.graph;
    switch (m) {
    case ModeNone:
        // ModeNone is the fallback when modes 1 to 7 are all unavailable. Starting at ModeSelect
        // keeps the recursion one level deep. The preview mode is left out, so a strip beside a
        // graph that offers nothing allows both mode 0 and mode 8.
        for (int other = ModeSelect; other <= ModeWindowLength; ++other)
            if (isModeAllowed(c, other))
                return false;
        return true;
    case ModeSelect:
        return c.count > 1;
    case ModeZoom:
        return g.canZoom();
    case ModeMove:
        return g.canShift();
    case ModeTrend:
        return c.trendView && (c.trendCanBack || c.trendCanForward);
    case ModeDeltaX:
        return g.canMoveSecondCursor();
    case ModeWindowShift:
    case ModeWindowLength:
        // One changeable window is enough for the mode; which window it is gets settled by the
        // sub-mode.
        return windowsAllowed && (windowTest(c, 0, windowModeTest(m)) || windowTest(c, 1, windowModeTest(m)));
    case ModeRecordPreview:
        return c.layer != nullptr;
    default:
        return false;
    }
}

bool GraphEditState::isSubModeAllowed(const EditContext& c, int sub) const
{
    switch (mode) {
    case ModeNone:
    case ModeTrend:
    case ModeDeltaX:
    case ModeRecordPreview:
        return sub == 0;
    case ModeSelect:
        return sub == 0 || sub == 1;
    default:
        break;
    }
    // Without a graph there is nothing to test against, so the axis and window sub-modes count as
    // allowed and checkSubMode leaves the remembered choice untouched.
    if (!c.graph)
        return true;
    const EditableGraph& g = *c.graph;
    if (mode == ModeZoom)
        return sub == 0 ? g.canZoomX() : sub == 1 ? g.canZoomY() : g.canZoomViewRange();
    if (mode == ModeMove)
        return sub == 0 ? g.canShiftX() : sub == 1 ? g.canShiftY() : g.canShiftViewRange();
    const auto test = windowModeTest(mode);
    // "Both" needs each window to be changeable, since one key press is meant for the two
    // together.
    if (sub == 2)
        return windowTest(c, 0, test) && windowTest(c, 1, test);
    return windowTest(c, sub, test);
}

bool GraphEditState::hasSeveralModes(const EditContext& c) const
{
    if (!c.graph)
        return false;
    int available = 0;
    for (int m = 0; m < modeCount; ++m)
        if (isModeAllowed(c, m))
            ++available;
    // The current mode counts too if it is allowed, so two means there is something to switch to.
    return available >= 2;
}

bool GraphEditState::nextMode(const EditContext& c)
{
    // Tries the eight other modes in ascending order with wrap-around. From mode 7 with only 2 and
    // 7 allowed, it tests 8, 0 and 1, then takes (7 + 4) % 9 = 2.
    for (int step = 1; step < modeCount; ++step) {
        const int candidate = (mode + step) % modeCount;
        if (isModeAllowed(c, candidate)) {
            // The mode must be set before checkSubMode, which judges the sub-mode by the current
            // mode.
            mode = candidate;
            checkSubMode(c);
            return true;
        }
    }
    return false;
}

void GraphEditState::nextSubMode(const EditContext& c)
{
    // A reference, so that the assignment below changes the remembered sub-mode of the current
    // mode's group.
    int& sub = mode == ModeZoom || mode == ModeMove           ? axisSubMode
        : mode == ModeWindowShift || mode == ModeWindowLength ? windowSubMode
                                                              : selectionSubMode;
    // Tries the two other values, for example 2 and then 0 when starting from 1. If neither is
    // allowed the sub-mode stays as it was.
    for (int step = 1; step < 3; ++step) {
        const int candidate = (sub + step) % 3;
        if (isSubModeAllowed(c, candidate)) {
            sub = candidate;
            return;
        }
    }
}

// Needed after each mode change because modes share sub-modes. Leaving ModeSelect at position (1)
// for ModeTrend, which allows 0 alone, makes nextSubMode try 2 and then settle on 0.
void GraphEditState::checkSubMode(const EditContext& c)
{
    if (!isSubModeAllowed(c, subMode()))
        nextSubMode(c);
}

void GraphEditState::updateMode(const EditContext& c)
{
    if (isModeAllowed(c, mode)) {
        checkSubMode(c);
        return;
    }
    // Starting from 0 makes nextMode search upwards from 1, so the fallback is the allowed mode
    // with the lowest number.
    mode = ModeNone;
    if (isModeAllowed(c, ModeNone))
        checkSubMode(c);
    else
        nextMode(c);
}

bool GraphEditState::canStep(const EditContext& c, VerticalArrow arrow) const
{
    const ArrowActions& a = arrowActions(arrow);
    switch (mode) {
    case ModeSelect:
        // Keeps the neighbour on the page: at index 0 Up gives -1 and is refused, and with three
        // graphs Down is refused at index 2. Both selection sub-modes share these limits.
        return c.graph && c.index + a.step >= 0 && c.index + a.step < c.count;
    case ModeTrend:
        return c.trendView && c.*a.trendCanStep;
    case ModeRecordPreview:
        return c.layer && (c.layer->*a.hasChannel)();
    default:
        break;
    }
    // The modes above bring their own conditions; those below call the graph and need it to be
    // there.
    if (!c.graph)
        return false;
    const EditableGraph& g = *c.graph;
    switch (mode) {
    case ModeZoom:
        return (g.*a.canZoom[axisSubMode])();
    case ModeMove:
        return (g.*a.canShift[axisSubMode])();
    case ModeDeltaX:
        return (g.*a.canMoveSecondCursor)();
    case ModeWindowShift:
        return windowsAllowed && (g.*a.canMoveWindowShift)(windowSubMode);
    case ModeWindowLength:
        return windowsAllowed && (g.*a.canChangeWindowLength)(windowSubMode);
    default:
        return false;
    }
}

bool GraphEditState::canCursorLeft(const EditContext& c) const
{
    if (mode == ModeRecordPreview)
        return c.layer && c.layer->canStepBack();
    return c.graph && c.graph->canMoveCursorLeft();
}

bool GraphEditState::canCursorRight(const EditContext& c) const
{
    if (mode == ModeRecordPreview)
        return c.layer && c.layer->canStepForward();
    return c.graph && c.graph->canMoveCursorRight();
}

// Does not ask canStep first and ignores the results of the actions. In the selection and trend
// modes it does nothing. The repeat count reaches the X and Y moves, the second cursor and the
// windows, but not zooming, the view range or the channel change.
void GraphEditState::step(const EditContext& c, VerticalArrow arrow, int repeats) const
{
    const ArrowActions& a = arrowActions(arrow);
    if (mode == ModeRecordPreview) {
        if (c.layer)
            (c.layer->*a.changeChannel)();
        return;
    }
    if (!c.graph)
        return;
    EditableGraph& g = *c.graph;
    switch (mode) {
    case ModeZoom:
        (g.*a.zoom[axisSubMode])();
        break;
    case ModeMove:
        // The shift table ends at index 1, so the view range has to be picked out before indexing.
        axisSubMode == 2 ? (g.*a.shiftViewRange)() : (g.*a.shift[axisSubMode])(repeats);
        break;
    case ModeDeltaX:
        (g.*a.moveSecondCursor)(repeats);
        break;
    case ModeWindowShift:
        if (windowsAllowed)
            (g.*a.moveWindowShift)(repeats, windowSubMode);
        break;
    case ModeWindowLength:
        if (windowsAllowed)
            (g.*a.changeWindowLength)(repeats, windowSubMode);
        break;
    default:
        break;
    }
}

void GraphEditState::cursorLeft(const EditContext& c, int repeats) const
{
    if (mode == ModeRecordPreview) {
        if (c.layer)
            c.layer->stepBack(repeats);
    } else if (c.graph) {
        c.graph->cursorLeftKey(repeats);
    }
}

void GraphEditState::cursorRight(const EditContext& c, int repeats) const
{
    if (mode == ModeRecordPreview) {
        if (c.layer)
            c.layer->stepForward(repeats);
    } else if (c.graph) {
        c.graph->cursorRightKey(repeats);
    }
}

std::wstring GraphEditState::modeCaption(const EditContext& c) const
{
    // Also guarantees a graph for the window tests below. The preview mode ends with an empty
    // caption either way.
    if (!c.graph || !isModeAllowed(c, mode))
        return {};
    const std::wstring joint = L"/\n";
    switch (mode) {
    case ModeSelect:
        return GraphTexts.Select.str() + joint + GraphTexts.Position.str();
    case ModeZoom:
    case ModeMove: {
        std::wstring caption = axisCaption(mode, 0) + joint + axisCaption(mode, 1);
        // X and Y are named whenever the mode is allowed; the third line depends on the graph
        // having a changeable view range.
        if (c.graph->canChangeViewRange())
            caption += joint + axisCaption(mode, 2);
        return caption;
    }
    case ModeTrend:
        return GraphTexts.Trend;
    case ModeDeltaX:
        return GraphTexts.DeltaX;
    case ModeWindowShift:
    case ModeWindowLength: {
        const std::wstring& text = windowModeText(mode);
        const bool first = windowTest(c, 0, windowModeTest(mode));
        // With a single input channel the text carries no window number.
        if (c.windowCount == 1)
            return first ? text : std::wstring();
        if (c.windowCount != 2)
            return {};
        const bool second = windowTest(c, 1, windowModeTest(mode));
        // Three lines matching sub-modes 0, 1 and 2: the text with "1", with "2" and with "1,2",
        // each but the last ending in a slash.
        if (first && second)
            return windowText(text, 0) + joint + windowText(text, 1) + joint + windowText(text, 2);
        return first ? windowText(text, 0) : second ? windowText(text, 1) : std::wstring();
    }
    default:
        return {};
    }
}

EditKeys GraphEditState::keys(const EditContext& c) const
{
    EditKeys k;
    k.modeCaption = modeCaption(c);
    k.modeKey = hasSeveralModes(c);
    k.maxMinKey = mode != ModeRecordPreview && c.count > 1;
    k.propertiesKey = mode != ModeRecordPreview && c.graph && c.graph->canShowProperties();
    // Returns before the arrow tests: their flags stay false and the icons stay at Keep, because
    // the strip sets those keys itself.
    if (mode == ModeRecordPreview) {
        k.previewKeys = true;
        return k;
    }
    k.up = canStep(c, VerticalArrow::Up);
    k.down = canStep(c, VerticalArrow::Down);
    k.left = canCursorLeft(c);
    k.right = canCursorRight(c);
    if (k.left || k.right)
        k.cursorCaption = GraphTexts.Cursor;
    // With neither direction possible, the arrow caption stays empty and the icons stay at Keep.
    if ((!k.up && !k.down) || mode == ModeNone)
        return k;
    // Left and right suit X, the view range, the trend, the second cursor and the windows;
    // selection and the Y axis override this below.
    k.arrows = ArrowIcons::LeftRight;
    switch (mode) {
    case ModeSelect:
        k.arrowCaption = selectionSubMode == 0 ? GraphTexts.Select.str() : GraphTexts.Position.str();
        k.arrows = ArrowIcons::UpDown;
        break;
    case ModeZoom:
    case ModeMove:
        k.arrowCaption = axisCaption(mode, axisSubMode);
        if (axisSubMode == 1)
            k.arrows = ArrowIcons::UpDown;
        break;
    case ModeTrend:
        k.arrowCaption = GraphTexts.Trend;
        break;
    case ModeDeltaX:
        if (c.graph)
            k.arrowCaption = GraphTexts.DeltaX;
        break;
    case ModeWindowShift:
    case ModeWindowLength:
        // For a channel count other than 1 or 2 the caption stays empty, as it does in
        // modeCaption.
        if (c.windowCount == 1)
            k.arrowCaption = windowModeText(mode);
        else if (c.windowCount == 2)
            k.arrowCaption = windowText(windowModeText(mode), windowSubMode);
        break;
    default:
        break;
    }
    return k;
}
