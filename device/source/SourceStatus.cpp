#include "device/source/SourceStatus.h"

#include "core/log/Log.h"

void SourceStatus::setError(int code)
{
    int none = 0;
    if (code != 0 && error_.compare_exchange_strong(none, code)) {
        Log::instance().print(0, L"%s: error (%d)", name_, code);
    }
}

void SourceStatus::setNonRealTime(bool nonRealTime)
{
    if (nonRealTime_.exchange(nonRealTime) != nonRealTime) {
        Log::instance().print(0, nonRealTime ? L"%s: nonRT" : L"%s: RT", name_);
    }
}
