/*
 * Keeps the one lock in a function-local static, constructed on the first call; being recursive,
 * it can be taken again by its holder.
 */
#include "device/DeviceOpenLock.h"

std::recursive_mutex& deviceOpenLock()
{
    static std::recursive_mutex lock;
    return lock;
}
