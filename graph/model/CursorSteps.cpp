/*
 * Integer division sets the pace: repeats 0 to 4 move one item, 5 to 9 two.
 */
#include "graph/model/CursorSteps.h"

#include <algorithm>

int stepCursorLeft(int cursor, int repeats)
{
    return std::max(cursor - (repeats / 5 + 1), 0);
}

int stepCursorRight(int cursor, int repeats, int last)
{
    return std::min(cursor + repeats / 5 + 1, last);
}
