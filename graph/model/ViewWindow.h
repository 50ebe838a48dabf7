#pragma once

// The zoom and cursor state of a graph's index axis. It lives in the result buffer (ViewState), so
// a graph made again for the same buffer shows the same window and cursor. All arithmetic is on
// indexes; the window is inclusive at both ends.

#include <cstdint>

#include "core/buffer/ViewState.h"

// The index range a graph may show and the x value of each index.
struct IndexAxis {
    int first = 0; // usable first and last index
    int last = 0;
    double resolution = 1.0; // x units per index
    double offset = 0.0; // x value of index 0
};

class ViewWindow {
public:
    explicit ViewWindow(k6200::ViewState& state)
        : s(&state)
    {
    }

    int32_t& start() { return s->words[0]; }
    int32_t& end() { return s->words[1]; }
    int32_t& fullStart() { return s->words[2]; }
    int32_t& fullEnd() { return s->words[3]; }
    double& resolution() { return s->reals[0]; }
    double& offset() { return s->reals[1]; }
    int32_t& cursor() { return s->word4; }
    int32_t& secondOffset() { return s->word5; }
    int32_t& triggerIndex() { return s->word6; }
    int32_t start() const { return s->words[0]; }
    int32_t end() const { return s->words[1]; }
    int32_t fullStart() const { return s->words[2]; }
    int32_t fullEnd() const { return s->words[3]; }
    double resolution() const { return s->reals[0]; }
    double offset() const { return s->reals[1]; }
    int32_t cursor() const { return s->word4; }
    int32_t secondOffset() const { return s->word5; }
    int32_t width() const { return end() - start(); }

    // Shows everything of a new count; a new resolution or offset keeps the cursor on its x value.
    void reset(int count, double newResolution, double newOffset);
    // Like reset, but a zoomed window keeps showing the same x range, held inside the new count.
    void setAxis(int count, double newResolution, double newOffset);

    // The window of the plot with the analysis windows (integer arithmetic on its full range).
    void clampKeepWidth();
    void zoomOutAt();
    void zoomInAt();
    void shiftLeft();
    void shiftRight();
    // A cursor outside the window brings the window to it, half a width beyond.
    void centreOnCursor();

    // An offset never set becomes a twentieth of the full range.
    void setSecondCursorDefault();

private:
    void rebase(double newResolution, double newOffset);
    void moveBy(int delta);

    k6200::ViewState* s;
};

// The window held to the usable range and the cursor to cursorFirst..cursorLast (kinds may narrow
// the cursor's range). True when anything had to move.
bool clampWindow(ViewWindow& view, const IndexAxis& axis, int cursorFirst, int cursorLast);
// A cursor outside the window brings the window to it (half a width beyond), then the cursor is
// held to its range and to the window.
void clampCursor(ViewWindow& view, const IndexAxis& axis, int cursorFirst, int cursorLast);
// Half the width (at least leastWidth) or twice (at most the point count), about the cursor.
void zoomInX(ViewWindow& view, const IndexAxis& axis, int leastWidth, int cursorFirst, int cursorLast);
void zoomOutX(ViewWindow& view, const IndexAxis& axis, int pointCount, int cursorFirst, int cursorLast);
// Indexes per key press: one pixel's worth, more while the key is held.
int stepsToIndexes(int windowWidth, int plotPixels, int repeats);

// A linked graph follows this one's view: copied where both axes agree, else only the cursor
// (through its x value) and the second-cursor offset (through the ratio of the resolutions).
void followView(const ViewWindow& from, const IndexAxis& fromAxis, ViewWindow& to, const IndexAxis& toAxis);
