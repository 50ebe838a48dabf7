/*
 * Keeps one atomic value for the process, 0 until a caller stores another.
 */
#include "device/MinimumSettling.h"

std::atomic<int32_t>& minimumSettlingSeconds()
{
    static std::atomic<int32_t> seconds { 0 };
    return seconds;
}
