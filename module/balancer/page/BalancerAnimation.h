#pragma once

#include <string>

#include "ui/windows/BitmapPlayer.h"

namespace k6200 {
struct BalancerSettings;
}

// A rotor animation: the picture sequence of a job's arrangement, plane and trial mass.
class BalancerAnimation : public BitmapPlayer {
public:
    using BitmapPlayer::BitmapPlayer;

    // The animation root, the balancer folder of the program's pictures.
    static std::wstring root();

    // Loads the folder for the job, shown as large as the room holds it; at once when it is the
    // folder already loaded for the room.
    bool load(QSize room, bool grey, const k6200::BalancerSettings& settings, bool base, uint32_t panelPlane,
        int32_t trialPlane, bool movie);
    // Steps in the direction the job's rotation gives.
    void play(const k6200::BalancerSettings& settings, int intervalMs);
    bool noAnimation() const { return noAnimation_; }

private:
    std::wstring folder_;
    QSize room_;
    bool loaded_ = false;
    bool noAnimation_ = false;
};
