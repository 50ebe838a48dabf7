/*
 * Builds the folder path of an animation level by level from the settings and the panel's state,
 * and checks only the finished path on disk. Both fallbacks return the "none" folder, but only an
 * unknown arrangement also sets noAnimation. The playing order is decided separately, from
 * rotation, plane count and view side.
 */
#include "module/balancer/model/BalancerAnimationFolder.h"

#include "core/balancer/BalancerSettings.h"
#include "core/files/FileQueries.h"
#include "core/files/PathText.h"

namespace k6200 {

namespace {

std::wstring_view arrangementFolder(int32_t arrangement)
{
    switch (arrangement) {
    case InsideRotorOnePlane:
        return L"01";
    case OverhungRotorOnePlane:
        return L"02";
    case InsideRotorTwoPlanes:
        return L"03";
    case TwoOutsideRotors:
        return L"04";
    case OverhungRotorTwoPlanes:
        return L"05";
    default:
        return {};
    }
}

std::wstring_view planeFolder(int64_t plane)
{
    return plane == 0 ? L"plane1" : L"plane2";
}

} // namespace

BalancerAnimationFolder balancerAnimationFolder(std::wstring_view root, const BalancerSettings& settings, bool base,
    uint32_t panelPlane, int32_t trialPlane, bool movie)
{
    const std::wstring none = pathJoin(root, L"none");
    const std::wstring_view arrangement = arrangementFolder(settings.rotorArrangement);
    if (arrangement.empty()) {
        return { none, true };
    }
    // "right" needs an arrangement with a view side and side 0. Two planes inside, side 1, panel
    // plane 1, trial plane 0 and movie give 03/left/plane2/trial/plane1/movie.
    std::wstring path = pathJoin(pathJoin(root, arrangement),
        !settings.needsViewSide() || settings.viewSide != 0 ? L"left" : L"right");
    if (base) {
        path = pathJoin(path, L"base");
    } else {
        path = pathJoin(path, planeFolder(panelPlane));
        path = trialPlane < 0 ? pathJoin(path, L"notrial") : pathJoin(pathJoin(path, L"trial"), planeFolder(trialPlane));
        path = pathJoin(path, movie ? L"movie" : L"anim");
    }
    if (!isExistingFolder(path)) {
        return { none, false };
    }
    return { path, false };
}

bool balancerAnimationDescending(const BalancerSettings& settings)
{
    // The drawn rotation is 1 only for one plane with a view side other than 1; two planes with
    // rotation 0 therefore descend.
    const int32_t drawnRotation = settings.getPlaneCount() == 1 && settings.viewSide != 1 ? 1 : 0;
    return settings.rotation == drawnRotation;
}

} // namespace k6200
