#pragma once

// Brings a balancer file of versions 0 to 2 up to the current layout: the converted file is
// written beside the old one under a work name ending in ".err" (so an interrupted conversion
// leaves a file that listings treat as one being deleted), the old file moves to a backup name and
// the converted file takes the project's name.

#include <string>

#include "core/thread/LongProcess.h"

namespace k6200 {

class Stream;

class BalancerConverter : public LongProcess {
public:
    // folder: the balancer's module folder; name: the project's file name.
    BalancerConverter(std::wstring folder, std::wstring name, ILongProcessListener* listener);

    // 0 done, also after a cancel (which leaves the project as it was); 22 when the file is no
    // convertible balancer file (unreadable, a version above 2, a settings record that does not
    // convert) or the converted file cannot take the project's name, the project staying as it
    // was; 14 when no work name is free; 12 for a name that would lead out of the folder.
    int run() override;

private:
    bool convertBody(Stream& old, Stream& converted);
    bool cancelled() const;
    void addProgress(uint64_t bytes);

    std::wstring folder_;
    std::wstring name_;
};

} // namespace k6200
