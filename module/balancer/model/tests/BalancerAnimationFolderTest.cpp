/*
 * Checks which picture folder an animation uses and in which order its pictures run. Each folder
 * case asks twice, before and after the folder is made, because the answer depends on what exists
 * on disk. The other tests cover arrangements without pictures and the effect of view side and
 * rotation.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/balancer/BalancerSettings.h"
#include "module/balancer/model/BalancerAnimationFolder.h"
#include "testing/TempDir.h"

using namespace k6200;
namespace fs = std::filesystem;

TEST(BalancerAnimationFolder, FolderByArrangementViewSidePlanesAndMovie)
{
    testing_support::TempDir dir;
    const std::wstring root = dir.path().wstring();
    struct Case {
        int32_t arrangement;
        int32_t viewSide;
        bool base;
        uint32_t panelPlane;
        int32_t trialPlane;
        bool movie;
        std::wstring folder;
    };
    // Planes are passed from 0 and appear from 1 in the path, and trial plane -1 gives "notrial".
    // With base set, the path ends after the side and names neither plane nor trial. View sides 1
    // and 2 both lead to "left".
    const Case cases[] = {
        { InsideRotorOnePlane, 0, false, 0, -1, false, L"01/right/plane1/notrial/anim" },
        { InsideRotorOnePlane, 1, false, 0, -1, false, L"01/left/plane1/notrial/anim" },
        { OverhungRotorOnePlane, 0, true, 0, -1, false, L"02/right/base" },
        { OverhungRotorOnePlane, 2, true, 0, -1, false, L"02/left/base" },
        { InsideRotorTwoPlanes, 0, false, 1, 0, true, L"03/left/plane2/trial/plane1/movie" }, // no view side
        { TwoOutsideRotors, 0, false, 0, 1, false, L"04/left/plane1/trial/plane2/anim" },
        { OverhungRotorTwoPlanes, 0, false, 1, -1, true, L"05/right/plane2/notrial/movie" },
    };
    for (const Case& c : cases) {
        BalancerSettings settings;
        settings.rotorArrangement = c.arrangement;
        settings.viewSide = c.viewSide;
        const fs::path expected = dir.path() / fs::path(c.folder);
        // The folder must not exist yet, so the fallback is expected. The directory is shared by
        // all cases, so a case repeating an earlier path would fail here.
        EXPECT_EQ(balancerAnimationFolder(root, settings, c.base, c.panelPlane, c.trialPlane, c.movie).path,
            root + L"/none")
            << "missing folder: " << expected;
        fs::create_directories(expected);
        const BalancerAnimationFolder folder =
            balancerAnimationFolder(root, settings, c.base, c.panelPlane, c.trialPlane, c.movie);
        EXPECT_EQ(folder.path, expected.wstring());
        EXPECT_FALSE(folder.noAnimation);
    }
}

TEST(BalancerAnimationFolder, ArrangementsWithoutPictures)
{
    testing_support::TempDir dir;
    const std::wstring root = dir.path().wstring();
    BalancerSettings settings;
    // The casts give the list a single element type, which the loop needs to deduce it. The 9 has
    // to be treated like the two undefined arrangements.
    for (const int32_t arrangement : { int32_t { UndefinedOnePlane }, int32_t { UndefinedTwoPlanes }, 9 }) {
        settings.rotorArrangement = arrangement;
        const BalancerAnimationFolder folder = balancerAnimationFolder(root, settings, true, 0, -1, false);
        EXPECT_EQ(folder.path, root + L"/none");
        EXPECT_TRUE(folder.noAnimation);
    }
}

TEST(BalancerAnimationFolder, PicturesRunDescendingWhenTheRotationMatchesTheDrawing)
{
    struct Case {
        int32_t arrangement;
        int32_t viewSide;
        int32_t rotation;
        bool descending;
    };
    // Changing either the view side or the rotation turns the order round, as the first three rows
    // show. The two-plane rotor is reversed at view side 0, which matches its "left" folder in the
    // first test.
    const Case cases[] = {
        { InsideRotorOnePlane, 0, 1, true },
        { InsideRotorOnePlane, 0, 0, false },
        { InsideRotorOnePlane, 1, 0, true },
        { InsideRotorTwoPlanes, 0, 0, true },
        { InsideRotorTwoPlanes, 0, 1, false },
    };
    for (const Case& c : cases) {
        BalancerSettings settings;
        settings.rotorArrangement = c.arrangement;
        settings.viewSide = c.viewSide;
        settings.rotation = c.rotation;
        EXPECT_EQ(balancerAnimationDescending(settings), c.descending)
            << c.arrangement << " " << c.viewSide << " " << c.rotation;
    }
}
