#pragma once

// The worker of the status pages: switches the first unit to output mode, takes its status reply
// every period and keeps the latest values for the page, and passes a changed output request on at
// the next reply. Each shared part has its own lock, held only to copy; the thread ends on its own
// when the unit cannot be reached, and the page finds it no longer alive.

#include <mutex>

#include "core/thread/Thread.h"
#include "module/selftest/model/StatusValues.h"

class FtdiDriver;
class UsbUnitTable;
namespace k6200 {
struct MeasuringUnit;
}

class StatEngine : public Thread {
public:
    StatEngine(FtdiDriver& driver, const UsbUnitTable& units);
    ~StatEngine() override;

    void setOutput(const StroboOutput& output);
    StatusValues values() const;
    // Clears the values and starts the thread on the first unit of the instrument, taken here so
    // that the thread reads no shared state. False when it is running already or cannot start.
    bool startOnFirstUnit();

protected:
    void run() override;

private:
    StroboOutput output() const;

    FtdiDriver& driver_;
    const UsbUnitTable& units_;
    k6200::MeasuringUnit* unit_ = nullptr;
    mutable std::mutex outputLock_;
    StroboOutput output_;
    mutable std::mutex valuesLock_;
    StatusValues values_;
};
