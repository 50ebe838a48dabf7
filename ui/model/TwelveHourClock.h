#pragma once

// The hour on the 12-hour clock: 1 to 12 and the half day.
struct Hour12 {
    int hour = 12;
    bool pm = false;
};

// 0 is 12 a.m., 12 is 12 p.m.; hours above 23 count as 23.
Hour12 hourTo12(int hour24);
// Back to 0..23; hours above 12 count as 12, 0 as 1.
int hourFrom12(Hour12 hour);
