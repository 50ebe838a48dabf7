#pragma once

// The lubrication widget's arithmetic: which oiler picture set a lubrication state shows, how many
// of the meter's 20 bars a value lights, and where each bar stands.

#include "ui/model/PixelRect.h"

enum class OilPictureSet { None, Green, Yellow, Red };

// States 2 (greased), 3 and 4 (grease, and soon) show the green, yellow and red oiler.
OilPictureSet oilPicturesForState(int state);

inline constexpr int oilMeterBars = 20;

// 0 for a value not above 0, else round(value / 5), at least 1 and at most 20.
int litOilBars(double value);

// Bar i (0..19) of the meter rectangle: columns of width / 20 (the first width mod 20 a pixel
// wider), rising from the bottom by height / 20 (at least 1) a bar.
PixelRect oilBar(const PixelRect& meter, int i);
