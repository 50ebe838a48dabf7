#include "module/balancer/page/BalancerAnimation.h"

#include "core/balancer/BalancerSettings.h"
#include "core/paths/PathTable.h"
#include "module/balancer/model/BalancerAnimationFolder.h"

std::wstring BalancerAnimation::root()
{
    return k6200::PathTable::current().balancerPictureFolder;
}

bool BalancerAnimation::load(QSize room, bool grey, const k6200::BalancerSettings& settings, bool base,
    uint32_t panelPlane, int32_t trialPlane, bool movie)
{
    const k6200::BalancerAnimationFolder folder
        = k6200::balancerAnimationFolder(root(), settings, base, panelPlane, trialPlane, movie);
    noAnimation_ = folder.noAnimation;
    if (folder.path == folder_ && room == room_) {
        return loaded_;
    }
    folder_ = folder.path;
    room_ = room;
    loaded_ = BitmapPlayer::load(folder_, room.height(), grey);
    // The pictures come in a few sizes; a panel shows them as large as it has room for, and no
    // wider than it is.
    fitInto(room);
    return loaded_;
}

void BalancerAnimation::play(const k6200::BalancerSettings& settings, int intervalMs)
{
    BitmapPlayer::play(k6200::balancerAnimationDescending(settings), intervalMs);
}
