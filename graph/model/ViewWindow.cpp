/*
 * Moves, zooms and rescales an index window and its cursor, which live in a ViewState that the
 * ViewWindow merely points to. The member functions hold the window to the full range stored in
 * that state, whereas the free functions take the limits from an IndexAxis and a separate cursor
 * range. Both place the window first and clamp it afterwards. followView carries one graph's view
 * over to another, through x values if their axes differ.
 */
#include "graph/model/ViewWindow.h"

#include <algorithm>

void ViewWindow::rebase(double newResolution, double newOffset)
{
    if (newResolution == resolution() && newOffset == offset())
        return;
    // A zero resolution cannot be divided by, so the indexes then stay as they are. Otherwise
    // cursor 10 at resolution 0.5 and offset 0 is x = 5, which becomes index 20 at 0.25. The old
    // resolution and offset are needed here and so are overwritten last.
    if (newResolution != 0.0) {
        secondOffset() = static_cast<int32_t>(resolution() / newResolution * secondOffset());
        cursor() = static_cast<int32_t>((cursor() * resolution() + offset() - newOffset) / newResolution + 0.5);
    }
    resolution() = newResolution;
    offset() = newOffset;
}

void ViewWindow::reset(int count, double newResolution, double newOffset)
{
    start() = fullStart() = 0;
    end() = fullEnd() = count - 1;
    rebase(newResolution, newOffset);
}

void ViewWindow::setAxis(int count, double newResolution, double newOffset)
{
    // A window showing everything goes on showing everything when the count changes. The
    // comparison needs the old full range, so it precedes the update below.
    if (start() == fullStart() && end() == fullEnd()) {
        reset(count, newResolution, newOffset);
        return;
    }
    fullStart() = 0;
    fullEnd() = count - 1;
    if (newResolution != 0.0 && (newResolution != resolution() || newOffset != offset())) {
        // rebase overwrites both values, and the window ends still have to be converted with the
        // old ones.
        const double oldResolution = resolution();
        const double oldOffset = offset();
        rebase(newResolution, newOffset);
        start() = static_cast<int32_t>((oldOffset + oldResolution * start() - newOffset) / newResolution);
        // The start is truncated and the end rounded up so that the old x range stays covered.
        // Going from resolution 0.1 to 0.25 without offsets, 11..21 becomes 4.4..8.4 and then
        // 4..9.
        end() = static_cast<int32_t>((oldOffset + oldResolution * end() - newOffset) / newResolution + 0.999);
        if (start() >= end())
            end() = start() + 1;
    }
    const int w = width();
    if (end() > count - 1) {
        end() = count - 1;
        start() = std::max(0, end() - w);
    } else if (start() < 0) {
        start() = 0;
        end() = std::min(count - 1, w);
    }
}

void ViewWindow::clampKeepWidth()
{
    // The width is taken before the ends move. If it exceeds the full range, holding the start
    // pushes the end out again, and the final limits trim it.
    const int w = width();
    if (end() > fullEnd()) {
        end() = fullEnd();
        start() = end() - w;
    }
    if (start() < fullStart()) {
        start() = fullStart();
        end() = start() + w;
    }
    end() = std::min(end(), fullEnd());
    start() = std::max(start(), fullStart());
}

void ViewWindow::zoomOutAt()
{
    const int w = width();
    start() = cursor() - w;
    end() = cursor() + w;
    clampKeepWidth();
}

void ViewWindow::zoomInAt()
{
    const k6200::ViewState previous = *s;
    const int a = width() / 4;
    start() = cursor() - a;
    end() = cursor() + a;
    clampKeepWidth();
    // Zooming out is tried on a copy. If that changes nothing, the step in could not be undone, so
    // the earlier state is restored. A width of 3, for example, gives a = 0 and a single-index
    // window that zooming out cannot widen.
    k6200::ViewState zoomedOut = *s;
    ViewWindow(zoomedOut).zoomOutAt();
    if (zoomedOut == *s)
        *s = previous;
}

void ViewWindow::moveBy(int delta)
{
    start() += delta;
    end() += delta;
    clampKeepWidth();
}

void ViewWindow::shiftLeft()
{
    moveBy(-(width() / 5));
}

void ViewWindow::shiftRight()
{
    moveBy(width() / 5);
}

void ViewWindow::centreOnCursor()
{
    const int w = width();
    if (cursor() > end()) {
        // The cursor ends up mid-window: cursor 150 with window 0..100 gives 100..200 before
        // clamping.
        end() = cursor() + w / 2;
        start() = end() - w;
    } else if (cursor() < start()) {
        start() = cursor() - w / 2;
        end() = start() + w;
    } else {
        return;
    }
    clampKeepWidth();
}

void ViewWindow::setSecondCursorDefault()
{
    // A full range of 0..999 gives 49; a range shorter than 20 gives 0.
    if (secondOffset() < 1)
        secondOffset() = (fullEnd() - fullStart()) / 20;
}

bool clampWindow(ViewWindow& view, const IndexAxis& axis, int cursorFirst, int cursorLast)
{
    const bool windowInside = view.start() >= axis.first && view.end() <= axis.last;
    if (windowInside && view.cursor() >= cursorFirst && view.cursor() <= cursorLast)
        return false;
    const int w = view.width();
    // A window covering the whole axis must be caught first, since the later branches would
    // correct one end by the old width.
    if (view.start() <= axis.first && view.end() >= axis.last) {
        view.start() = axis.first;
        view.end() = axis.last;
    } else if (view.end() > axis.last) {
        view.end() = axis.last;
        view.start() = std::max(axis.first, view.end() - w);
    } else if (view.start() < axis.first) {
        view.start() = axis.first;
        view.end() = std::min(axis.last, view.start() + w);
    }
    // With cursorLast below cursorFirst this order yields cursorFirst, where std::clamp would be
    // undefined.
    view.cursor() = std::max(std::min(view.cursor(), cursorLast), cursorFirst);
    return true;
}

void clampCursor(ViewWindow& view, const IndexAxis& axis, int cursorFirst, int cursorLast)
{
    const int w = view.width();
    if (view.cursor() < view.start()) {
        view.start() = view.cursor() - w / 2;
        view.end() = view.start() + w;
        clampWindow(view, axis, cursorFirst, cursorLast);
    } else if (view.cursor() > view.end()) {
        view.end() = view.cursor() + w / 2;
        view.start() = view.end() - w;
        clampWindow(view, axis, cursorFirst, cursorLast);
    }
    view.cursor() = std::max(std::min(view.cursor(), cursorLast), cursorFirst);
    // The window has the last word: it is applied after the cursor's own range.
    view.cursor() = std::max(std::min(view.cursor(), view.end()), view.start());
}

namespace {

void placeAboutCursor(ViewWindow& view, int n)
{
    view.start() = view.cursor() - n / 2;
    // Here n counts points, one more than width(): five points about cursor 10 are 8..12.
    view.end() = view.start() + n - 1;
}

} // namespace

void zoomInX(ViewWindow& view, const IndexAxis& axis, int leastWidth, int cursorFirst, int cursorLast)
{
    // A window 0..99 has width 99 and 100 points; 101 / 2 gives 50 points, and zoomOutX gets 2 *
    // 99 + 2 = 200.
    placeAboutCursor(view, std::max((view.width() + 2) / 2, leastWidth));
    clampWindow(view, axis, cursorFirst, cursorLast);
}

void zoomOutX(ViewWindow& view, const IndexAxis& axis, int pointCount, int cursorFirst, int cursorLast)
{
    placeAboutCursor(view, std::min(2 * view.width() + 2, pointCount));
    clampWindow(view, axis, cursorFirst, cursorLast);
}

int stepsToIndexes(int windowWidth, int plotPixels, int repeats)
{
    if (plotPixels <= 0)
        return 1;
    // A width of 1000 on 400 pixels gives 2 indexes, and at 12 repeats 2 * 3 = 6.
    return std::max(windowWidth / plotPixels, 1) * (repeats / 5 + 1);
}

void followView(const ViewWindow& from, const IndexAxis& fromAxis, ViewWindow& to, const IndexAxis& toAxis)
{
    if (fromAxis.first == toAxis.first && fromAxis.last == toAxis.last && fromAxis.resolution == toAxis.resolution
        && fromAxis.offset == toAxis.offset) {
        to.start() = from.start();
        to.end() = from.end();
        to.cursor() = from.cursor();
        to.secondOffset() = from.secondOffset();
        return;
    }
    if (toAxis.resolution == 0.0)
        return;
    // From here on the target keeps its own window; just its offset and cursor change.
    to.secondOffset() = static_cast<int32_t>(from.secondOffset() * fromAxis.resolution / toAxis.resolution);
    const double x = from.cursor() * fromAxis.resolution + fromAxis.offset;
    const int cursor = static_cast<int>((x - toAxis.offset) / toAxis.resolution + 0.5);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    to.cursor() = std::clamp(cursor, toAxis.first, std::max(toAxis.first, toAxis.last));
}
