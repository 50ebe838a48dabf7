/*
 * Drives a WexWindow with a small mesh, once read from a file and once handed over in memory, and
 * checks what its view reports as time passes. The tests run no event loop of their own, so each
 * wait calls processEvents() inside its condition to let the window move on.
 */
#include "module/wex/page/WexWindow.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/FsPath.h"
#include "testing/GuiTestSupport.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

using namespace guitest;

namespace {

// Two vertices one unit apart with a direction on each. Direction 1 comes first, and the file test
// expects it to be selected after loading.
WexMesh twoPointMesh()
{
    WexMesh mesh;
    mesh.vertices = { { "a", 0, 0, 0 }, { "b", 1, 0, 0 } };
    mesh.edges = { { "a", "b" } };
    mesh.directions = { { 1, "a", 0, 0 }, { 2, "b", 0, 1.5707963 } };
    return mesh;
}

} // namespace

TEST(WexWindow, ReadsTheMeshFileAndAnimatesUntilStopped)
{
    guitest::ProgramFolders folders;
    testing_support::TempDir dir;
    const std::wstring path = platform::widePath(dir / "mesh");
    ASSERT_TRUE(writeMeshFile(twoPointMesh(), path));
    WexWindow window(nullptr, QRect(0, 0, 320, 240));
    window.setMesh(path);
    EXPECT_EQ(window.view().mesh().vertices.size(), 2u);
    EXPECT_EQ(window.selectedDirection(), 1);
    window.fitToWindow();

    window.setDeflection({ { 2, { { 0.1, 0, 1 } } } });
    // Taken after the deflection is set, so a later difference comes from the animation and not
    // from the deflection itself.
    const QImage still = window.grab().toImage();
    window.startAnimation();
    EXPECT_TRUE(window.isAnimating());
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return window.view().time() > 0.1;
    }));
    EXPECT_NE(window.grab().toImage(), still) << "the point moves";
    window.stopAnimation();
    EXPECT_FALSE(window.isAnimating());
    EXPECT_EQ(window.view().time(), 0.0);

    // A file that is not a mesh leaves the window empty.
    window.setMesh(platform::widePath(dir / "missing"));
    EXPECT_TRUE(window.view().mesh().vertices.empty());
    EXPECT_EQ(window.selectedDirection(), 0);
}

TEST(WexWindow, TheCursorRingBlinks)
{
    guitest::ProgramFolders folders;
    WexWindow window(nullptr, QRect(0, 0, 320, 240));
    window.setMesh(twoPointMesh());
    // The first phase is read and not assumed, so the test holds whichever one the ring starts
    // with.
    const bool phase = window.view().blinkPhase();
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return window.view().blinkPhase() != phase;
    }));
}
