/*
 * Drives the view model without a window: a unit box with five directions is loaded, sized and
 * then zoomed, fitted, animated, selected from and drawn into a scene whose points, arrows and
 * labels are compared. The mesh and the window size are set first, since the expected pixels
 * depend on both. Selection and cursor are separate states, and several tests rely on one moving
 * without the other. The last test covers the order in which the arrow key modes follow each
 * other.
 */
#include "module/wex/model/WexView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A box of 1 x 1 x 1 m from the origin: corners a..h, twelve edges, directions 1 to 3 at "a"
// (x, y, z), 4 at "b" and 5 at "h".
WexMesh boxMesh()
{
    WexMesh mesh;
    const char* names = "abcdefgh";
    for (int i = 0; i < 8; ++i) {
        // The bits of the index are the coordinates: bit 0 is x, bit 1 is y and bit 2 is z. Corner
        // 5, "f", is binary 101 and so lies at 1, 0, 1.
        mesh.vertices.push_back({ std::string(1, names[i]), double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1) });
    }
    for (int i = 0; i < 8; ++i) {
        for (int bit : { 1, 2, 4 }) {
            // An edge joins two corners that differ in one bit. Taking it from the corner where
            // that bit is clear lists it once, which gives 8 * 3 / 2 = 12 edges.
            if ((i & bit) == 0) {
                mesh.edges.push_back({ std::string(1, names[i]), std::string(1, names[i | bit]) });
            }
        }
    }
    const double half = std::numbers::pi / 2;
    mesh.directions = { { 1, "a", 0, 0 }, { 2, "a", half, 0 }, { 3, "a", 0, half }, { 4, "b", 0, 0 }, { 5, "h", 0, 0 } };
    return mesh;
}

WexView boxView()
{
    WexView view;
    view.setMesh(boxMesh());
    view.resize(400, 300);
    return view;
}

// Maps a mesh point to window pixels with the view's current matrix, so a result taken before a
// zoom or resize does not follow later changes.
WexScene::Point onScreen(const WexView& view, const Matrix4::Row& p)
{
    const Matrix4::Row s = view.matrix().map(p);
    return { s[0], s[1] };
}

} // namespace

TEST(WexView, ZoomAndResizeKeepTheSelectedVertexInPlace)
{
    WexView view = boxView();
    ASSERT_EQ(view.selectedDirection(), 1);
    // Direction 5 sits at "h", the corner 1, 1, 1, which is the point followed below. It is away
    // from the pivot, so it would drift if the zoom did not correct the shift.
    ASSERT_TRUE(view.selectDirection(5));
    const WexScene::Point before = onScreen(view, { 1, 1, 1, 1 });
    view.zoom(1.5);
    EXPECT_DOUBLE_EQ(view.camera().scale, 1.5);
    const WexScene::Point after = onScreen(view, { 1, 1, 1, 1 });
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);

    view.resize(800, 600);
    const WexScene::Point resized = onScreen(view, { 1, 1, 1, 1 });
    // A resize keeps the relative place in the window, not the pixel: a point at x = 100 of 400
    // has to appear at 200 of 800.
    EXPECT_NEAR(resized.x / 800, before.x / 400, 1e-9);
    EXPECT_NEAR(resized.y / 600, before.y / 300, 1e-9);

    // Without directions the mesh origin stays.
    WexMesh bare = boxMesh();
    bare.directions.clear();
    WexView plain;
    plain.setMesh(bare);
    plain.resize(400, 300);
    EXPECT_EQ(plain.selectedDirection(), 0);
    EXPECT_EQ(plain.cursorVertex(), "");
    const WexScene::Point origin = onScreen(plain, { 0, 0, 0, 1 });
    plain.zoom(2.0 / 3.0);
    EXPECT_NEAR(onScreen(plain, { 0, 0, 0, 1 }).x, origin.x, 1e-9);
    EXPECT_NEAR(onScreen(plain, { 0, 0, 0, 1 }).y, origin.y, 1e-9);
}

TEST(WexView, FitPutsTheMeanInTheMiddleUnlessAllVerticesCoincide)
{
    WexView view = boxView();
    view.fitToWindow();
    // Each corner is sqrt(0.75) from the mean 0.5, 0.5, 0.5, and that distance is to fill 45
    // percent of the smaller window side: 0.45 * 300 = 135 pixels, a scale of about 155.9.
    EXPECT_NEAR(view.camera().scale, 0.45 * 300 / std::sqrt(0.75), 1e-9);
    const WexScene::Point middle = onScreen(view, { 0.5, 0.5, 0.5, 1 });
    EXPECT_NEAR(middle.x, 200, 1e-9);
    EXPECT_NEAR(middle.y, 150, 1e-9);

    WexMesh point;
    point.vertices = { { "p", 3, 3, 3 }, { "q", 3, 3, 3 } };
    WexView single;
    single.setMesh(point);
    single.resize(400, 300);
    single.fitToWindow();
    // With all vertices in one place the distance to the mean is zero and gives no scale to divide
    // by, so the camera keeps its starting values.
    EXPECT_EQ(single.camera().scale, 1.0);
    EXPECT_EQ(single.camera().shiftX, 0.0);
}

TEST(WexView, TheAnimationPacesByTheMeanFrequencyAndScalesTheLargestAmplitude)
{
    WexView view = boxView();
    EXPECT_EQ(view.amplitudeScale(), 0.0);
    // Without a deflection there is no frequency to pace by, and the clock falls back to a fixed
    // step of 0.05 s.
    EXPECT_DOUBLE_EQ(view.timeStep(), 0.05);
    view.tick();
    EXPECT_DOUBLE_EQ(view.time(), 0.05);
    for (const WexScene::Point& p : view.scene(true).vertices) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "no deflection leaves every vertex in place";
    }

    // 10 Hz and 40 Hz: 20 Hz takes 50 ticks; a direction outside the mesh counts for nothing.
    view.setDeflection({ { 1, { { 0.002, 0, 10 } } }, { 5, { { 0.004, 0, 40 } } }, { 9, { { 1.0, 0, 1000 } } } });
    EXPECT_EQ(view.time(), 0.0);
    // The mean is the geometric one, sqrt(10 * 40) = 20. The step is 1 / 50 / 20 = 0.001 s, so 50
    // ticks make the 0.05 s period of 20 Hz.
    EXPECT_DOUBLE_EQ(view.timeStep(), 1.0 / (2.5 * 20) / 20);
    // The largest amplitude in the mesh, 0.004, is drawn as a tenth of the smaller window side: 30
    // pixels, a scale of 7500. Direction 9 with its 1.0 would otherwise flatten the rest.
    EXPECT_DOUBLE_EQ(view.amplitudeScale(), 0.1 * 300 / 0.004);
    // A constant component has no period: it does not stop the clock.
    view.setDeflection({ { 1, { { 0.002, 0, 0 }, { 0.002, 0, 10 } } } });
    // Counting the 0 Hz component would pull the geometric mean to zero; left out, the mean is 10
    // Hz and the step 0.002 s.
    EXPECT_DOUBLE_EQ(view.timeStep(), 1.0 / 25 / 20);

    // Vertex "a": direction 1 (x) at 10 Hz with phase 0, quarter period later at its peak.
    view.setDeflection({ { 1, { { 0.002, 0, 10 } } }, { 3, { { 0.001, std::numbers::pi / 2, 10 } } } });
    EXPECT_EQ(view.deflectionAt("a", 0), (Matrix4::Row { 0, 0, 0, 0 }));
    const Matrix4::Row peak = view.deflectionAt("a", 0.025);
    EXPECT_NEAR(peak[0], 0.002, 1e-12);
    EXPECT_NEAR(peak[1], 0.0, 1e-12);
    EXPECT_NEAR(peak[2], 0.001 * std::sin(std::numbers::pi), 1e-12);
}

TEST(WexView, SelectionWalksTheSelectableDirectionsAndNeighbours)
{
    WexView view = boxView();
    // At "a": 1, 2, 3 cyclically.
    EXPECT_TRUE(view.nextDirection());
    EXPECT_EQ(view.selectedDirection(), 2);
    EXPECT_TRUE(view.previousDirection());
    EXPECT_TRUE(view.previousDirection());
    // Two steps back from 2 pass 1 and wrap round to 3.
    EXPECT_EQ(view.selectedDirection(), 3);

    // The neighbours of "a" that carry directions: "b" only ("h" is no neighbour).
    EXPECT_TRUE(view.nextVertex());
    EXPECT_EQ(view.cursorVertex(), "b");
    EXPECT_TRUE(view.cursorMoved());
    // Moving the cursor leaves the selection at "a" until selectCursorVertex takes it over.
    EXPECT_EQ(view.selectedDirection(), 3);
    EXPECT_TRUE(view.nextVertex());
    // The walk includes the vertex of the selection itself, so with one neighbour the second step
    // comes back to "a".
    EXPECT_EQ(view.cursorVertex(), "a");
    EXPECT_TRUE(view.previousVertex());
    EXPECT_TRUE(view.selectCursorVertex());
    EXPECT_EQ(view.selectedDirection(), 4);
    EXPECT_FALSE(view.cursorMoved());

    // Hidden measured directions cannot be selected.
    view.setMeasured({ 5 });
    view.setHideMeasured(true);
    // 5 is refused as measured and hidden, 42 because the mesh lacks it. A refused call keeps the
    // former selection.
    EXPECT_FALSE(view.selectDirection(5));
    EXPECT_FALSE(view.selectDirection(42));
    EXPECT_EQ(view.selectedDirection(), 4);
    view.setShowDirections(false);
    // Direction 1 is in the mesh, but while directions are not shown none can be selected.
    EXPECT_FALSE(view.selectDirection(1));
}

TEST(WexView, ArrowsFollowTheMeasuredStateHidingAndBlinking)
{
    WexView view = boxView();
    view.setShowNumbers(true);
    view.setReference(4);
    view.setMeasured({ 1, 5 });
    WexScene scene = view.scene(false);
    ASSERT_EQ(scene.arrows.size(), 5u);
    // Direction 1 is both selected and measured; the selected role wins.
    EXPECT_EQ(scene.arrows[0].role, WexScene::ArrowRole::Selected);
    EXPECT_EQ(scene.arrows[1].role, WexScene::ArrowRole::Direction);
    EXPECT_EQ(scene.arrows[4].role, WexScene::ArrowRole::Measured);
    EXPECT_EQ(scene.arrows[3].label, L"4R");
    EXPECT_EQ(scene.arrows[1].label, L"2");
    ASSERT_EQ(scene.selectedArrow.size(), 1u);
    ASSERT_EQ(scene.selectedVertices.size(), 1u);
    for (const WexScene::Arrow& arrow : scene.arrows) {
        const double length = std::hypot(arrow.line.to.x - arrow.line.from.x, arrow.line.to.y - arrow.line.from.y);
        // An arrow pointing partly towards the viewer looks shorter, so the length is an upper
        // limit and not a fixed value.
        EXPECT_LE(length, WexView::arrowLength + 1e-9);
    }
    // The triad stays 50 pixels from the top right corner.
    ASSERT_EQ(scene.axes.size(), 3u);
    EXPECT_EQ(scene.axes[2].line.from.x, 350);
    EXPECT_EQ(scene.axes[2].line.from.y, 50);
    // On a window drawn at twice the scale the triad and its distance from the corner double.
    view.setAxesScale(2);
    const WexScene::Segment large = view.scene(false).axes[2].line;
    EXPECT_EQ(large.from.x, 300);
    EXPECT_EQ(large.from.y, 100);
    EXPECT_DOUBLE_EQ(std::hypot(large.to.x - large.from.x, large.to.y - large.from.y),
        2 * std::hypot(scene.axes[2].line.to.x - scene.axes[2].line.from.x, scene.axes[2].line.to.y - scene.axes[2].line.from.y));
    view.setAxesScale(1);

    // Hidden measured: the selected one stays; blinking: unmeasured ones only in phase 0.
    view.setHideMeasured(true);
    // 1 and 5 are measured. 5 disappears, while 1 stays as the selected one, leaving 1, 2, 3 and
    // 4.
    EXPECT_EQ(view.scene(false).arrows.size(), 4u);
    view.setHideMeasured(false);
    view.setBlinkUnmeasured(true);
    // In the dark phase the measured directions 1 and 5 remain and 2, 3 and 4 are left out; the
    // cursor ring blinks along with them.
    EXPECT_EQ(view.scene(false).arrows.size(), 2u);
    EXPECT_FALSE(view.scene(false).cursorRing);
    view.toggleBlink();
    EXPECT_EQ(view.scene(false).arrows.size(), 5u);
    EXPECT_TRUE(view.scene(false).cursorRing);
    // Animating draws neither the enlarged vertex nor the ring.
    const WexScene animated = view.scene(true);
    EXPECT_TRUE(animated.selectedVertices.empty());
    EXPECT_FALSE(animated.cursorRing);
}

#include "module/wex/model/WexPageModes.h"

// While animating, Rotate leads straight back to Zoom; otherwise Marks and then Point come in
// between.
TEST(WexPageModes, TabSkipsThePointAndMarkModesWhileAnimating)
{
    EXPECT_EQ(wexmodes::nextArrowMode(wexmodes::Rotate, true), wexmodes::Zoom);
    EXPECT_EQ(wexmodes::nextArrowMode(wexmodes::Zoom, true), wexmodes::Move);
    EXPECT_EQ(wexmodes::nextArrowMode(wexmodes::Rotate, false), wexmodes::Marks);
    EXPECT_EQ(wexmodes::nextArrowMode(wexmodes::Marks, false), wexmodes::Point);
}
