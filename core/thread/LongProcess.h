#pragma once

#include "core/files/FileErrorInfo.h"
#include "core/thread/ILongProcessListener.h"

namespace k6200 {

// A disc operation (import, copy, delete, conversion) that runs synchronously on the calling thread,
// typically a progress dialog's worker, and reports its bytes to a listener that may cancel it.
class LongProcess {
public:
    virtual ~LongProcess() = default;
    // 0 on success or cancel, 13 when there was nothing to do, else an interface error code with
    // the failing file in errorInfo().
    virtual int run() = 0;

    void setListener(ILongProcessListener* listener) { listener_ = listener; }
    ILongProcessListener* listener() const { return listener_; }
    const FileErrorInfo& errorInfo() const { return errorInfo_; }

protected:
    ILongProcessListener* listener_ = nullptr;
    FileErrorInfo errorInfo_;
};

} // namespace k6200
