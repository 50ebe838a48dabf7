#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/engine/LoopEndNotice.h"
#include "device/OrvDevice.h"
#include "signal/processor/RecordProcessor.h"

namespace k6200 {
class ProjectRecorder;
class RecordBufferSet;
}

// Records one measuring unit's signal into an open record: every decoded block goes to the
// record processor, which triggers, decimates and writes; the loop ends itself when the recording
// is complete, and the page is told when the loop has ended.
class MeasEngineRec : public OrvDevice {
public:
    MeasEngineRec();
    MeasEngineRec(FtdiDriver& driver, const UsbUnitTable& units);
    ~MeasEngineRec() override;

    // The recorder's settings become the unit's signal settings (channels the instrument's units
    // do not have switched off); the record's own trigger decides when recording begins. The run
    // measures with the inputs' instrument and settings.
    bool prepare(const RunInputs& inputs, k6200::ProjectRecorder& recorder, int32_t unitIndex,
        k6200::RecordBufferSet* buffers, std::vector<std::wstring>& errors);
    // target (null: none) receives message once the loop has ended.
    bool start(platform::MessageTarget* target, uint32_t message);
    void release();

protected:
    void onSetup() override;
    void onBlock() override;
    void onLoopEnd() override;

private:
    k6200::RecordProcessor processor_;
    LoopEndNotice notice_;
};
