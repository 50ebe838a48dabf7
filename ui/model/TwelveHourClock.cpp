/*
 * Both directions use the remainder by 12: 12 p.m. gives 0 + 12 = 12.
 */
#include "ui/model/TwelveHourClock.h"

#include <algorithm>

Hour12 hourTo12(int hour24)
{
    hour24 = std::clamp(hour24, 0, 23);
    const int hour = hour24 % 12;
    return { hour == 0 ? 12 : hour, hour24 >= 12 };
}

int hourFrom12(Hour12 hour)
{
    const int h = std::clamp(hour.hour, 1, 12) % 12;
    return hour.pm ? h + 12 : h;
}
