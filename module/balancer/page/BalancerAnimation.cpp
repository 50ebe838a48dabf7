#include "module/balancer/page/BalancerAnimation.h"

#include "core/balancer/BalancerSettings.h"
#include "core/paths/PathTable.h"
#include "module/balancer/model/BalancerAnimationFolder.h"

std::wstring BalancerAnimation::root()
{
    return k6200::PathTable::current().balancerPictureFolder;
}

bool BalancerAnimation::load(int height, bool grey, const k6200::BalancerSettings& settings, bool base,
    uint32_t panelPlane, int32_t trialPlane, bool movie)
{
    const k6200::BalancerAnimationFolder folder
        = k6200::balancerAnimationFolder(root(), settings, base, panelPlane, trialPlane, movie);
    noAnimation_ = folder.noAnimation;
    if (folder.path == folder_ && height == height_) {
        return loaded_;
    }
    folder_ = folder.path;
    height_ = height;
    loaded_ = BitmapPlayer::load(folder_, height, grey);
    // The pictures come in one size; a large panel shows them as large as it has room for.
    enlargeTo(height);
    return loaded_;
}

void BalancerAnimation::play(const k6200::BalancerSettings& settings, int intervalMs)
{
    BitmapPlayer::play(k6200::balancerAnimationDescending(settings), intervalMs);
}
