#pragma once

// Where the balancer finds the picture sequence of a rotor animation: below the animation root
// (the program's balancer picture folder), by rotor arrangement, view side, the panel's plane,
// the trial mass shown and still or moving pictures.

#include <cstdint>
#include <string>
#include <string_view>

namespace k6200 {

struct BalancerSettings;

struct BalancerAnimationFolder {
    std::wstring path;
    // The arrangement has no pictures; the folder is "none".
    bool noAnimation = false;
};

// base: the still picture of the arrangement alone. trialPlane -1 for no trial mass; movie for
// the pictures shown while measuring. A folder that does not exist gives "none" under the root.
BalancerAnimationFolder balancerAnimationFolder(std::wstring_view root, const BalancerSettings& settings, bool base,
    uint32_t panelPlane, int32_t trialPlane, bool movie);

// The pictures run in descending order when the rotation matches the arrangement's drawing.
bool balancerAnimationDescending(const BalancerSettings& settings);

} // namespace k6200
