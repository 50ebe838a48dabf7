/*
 * Pairs yes-or-no tests with the operations of the keys. The single-direction tests refuse until a
 * graph overrides them, and the combined tests join them by or, so overriding the single ones is
 * enough to keep both levels in agreement. The key operations are pure virtual, so a concrete
 * graph has to supply them even for movements it does not offer. A second, separate interface
 * covers the preview strip and has no defaults.
 */
#pragma once

// What the arrow-key edit modes ask of a graph and do with it. The tests answer for the graph's
// current view; each key operation runs its own test again and does nothing when it fails.
// Window operations take which: 0 the first analysis window, 1 the second, 2 both.

class EditableGraph {
public:
    virtual ~EditableGraph() = default;

    // A graph overrides just the directions it supports, and should keep each test in step with
    // the key operation it guards.
    virtual bool canMoveCursorLeft() const { return false; }
    virtual bool canMoveCursorRight() const { return false; }
    virtual bool canZoomInX() const { return false; }
    virtual bool canZoomOutX() const { return false; }
    virtual bool canZoomInY() const { return false; }
    virtual bool canZoomOutY() const { return false; }
    virtual bool canZoomInViewRange() const { return false; }
    virtual bool canZoomOutViewRange() const { return false; }
    virtual bool canShiftLeft() const { return false; }
    virtual bool canShiftRight() const { return false; }
    virtual bool canShiftUp() const { return false; }
    virtual bool canShiftDown() const { return false; }
    virtual bool canShiftViewRangeBack() const { return false; }
    virtual bool canShiftViewRangeForward() const { return false; }
    virtual bool canMoveSecondCursorLeft() const { return false; }
    virtual bool canMoveSecondCursorRight() const { return false; }
    virtual bool canMoveWindowShiftUp(int /*which*/) const { return false; }
    virtual bool canMoveWindowShiftDown(int /*which*/) const { return false; }
    virtual bool canLengthenWindow(int /*which*/) const { return false; }
    virtual bool canShortenWindow(int /*which*/) const { return false; }
    // Unlike the other tests this one allows by default, so a graph without properties has to
    // override it.
    virtual bool canShowProperties() const { return true; }

    // The calls are virtual and reach the graph's own tests. The second is skipped when the first
    // succeeds, so a test must not be relied on for side effects.
    virtual bool canMoveCursor() const { return canMoveCursorRight() || canMoveCursorLeft(); }
    virtual bool canZoomX() const { return canZoomInX() || canZoomOutX(); }
    virtual bool canZoomY() const { return canZoomInY() || canZoomOutY(); }
    virtual bool canZoomViewRange() const { return canZoomInViewRange() || canZoomOutViewRange(); }
    // Follows zooming alone: a graph whose view range can shift but not zoom answers false here
    // unless it overrides this.
    virtual bool canChangeViewRange() const { return canZoomViewRange(); }
    virtual bool canShiftX() const { return canShiftLeft() || canShiftRight(); }
    virtual bool canShiftY() const { return canShiftUp() || canShiftDown(); }
    virtual bool canShiftViewRange() const { return canShiftViewRangeBack() || canShiftViewRangeForward(); }
    virtual bool canZoom() const { return canZoomX() || canZoomY() || canZoomViewRange(); }
    virtual bool canShift() const { return canShiftX() || canShiftY() || canShiftViewRange(); }
    virtual bool canMoveSecondCursor() const { return canMoveSecondCursorRight() || canMoveSecondCursorLeft(); }
    // The value of which is passed on as it is, so the meaning of 2 for a pair of windows is
    // settled in the single-direction overrides.
    virtual bool canMoveWindowShift(int which) const
    {
        return canMoveWindowShiftUp(which) || canMoveWindowShiftDown(which);
    }
    virtual bool canChangeWindowLength(int which) const { return canLengthenWindow(which) || canShortenWindow(which); }

    // The moving and shifting keys of the cursors, axes and windows take the repeat count so that
    // a held key can speed up; the zoom and view-range keys have none.
    virtual bool cursorLeftKey(int repeats) = 0;
    virtual bool cursorRightKey(int repeats) = 0;
    virtual bool secondCursorLeftKey(int repeats) = 0;
    virtual bool secondCursorRightKey(int repeats) = 0;
    virtual bool zoomInXKey() = 0;
    virtual bool zoomOutXKey() = 0;
    virtual bool zoomInYKey() = 0;
    virtual bool zoomOutYKey() = 0;
    virtual bool shiftLeftKey(int repeats) = 0;
    virtual bool shiftRightKey(int repeats) = 0;
    virtual bool shiftUpKey(int repeats) = 0;
    virtual bool shiftDownKey(int repeats) = 0;
    virtual bool zoomInViewRangeKey() = 0;
    virtual bool zoomOutViewRangeKey() = 0;
    virtual bool shiftViewRangeBackKey() = 0;
    virtual bool shiftViewRangeForwardKey() = 0;
    virtual bool windowShiftUpKey(int repeats, int which) = 0;
    virtual bool windowShiftDownKey(int repeats, int which) = 0;
    virtual bool windowShortenKey(int repeats, int which) = 0;
    virtual bool windowLengthenKey(int repeats, int which) = 0;
};

// The keys of the record-preview strip while it has the arrows.
class PreviewKeys {
public:
    virtual ~PreviewKeys() = default;
    // The steps and channel changes return nothing, so a caller learns whether one is possible
    // from these tests.
    virtual bool canStepBack() const = 0;
    virtual bool canStepForward() const = 0;
    virtual void stepBack(int repeats) = 0;
    virtual void stepForward(int repeats) = 0;
    virtual bool hasPreviousChannel() const = 0;
    virtual bool hasNextChannel() const = 0;
    virtual void previousChannel() = 0;
    virtual void nextChannel() = 0;
};
