#pragma once

#include "signal/fft/SpectrumAverager.h"
#include "signal/order/OrderTracker.h"
#include "signal/order/VectorAverager.h"
#include "signal/processor/DataProcessor.h"

struct ChainBinding;

// The part the tacho-synchronous kinds (1x amplitude and phase, order analysis) share: the
// band-limited signal at the source rate, the order tracker that cuts it into revolutions, the
// vector averager of the complex orders and the averager of the speed. A speed outside the
// tracker's range publishes an empty result with the speed bit and restarts the averages.
class RevolutionProcessor : public DataProcessor {
public:
    void releaseBuffers() override;

protected:
    // Requests the signal and sets the tracker, the averagers and the gate up; fixedFrequency 0
    // follows the tacho. False when the signal or the tracker cannot be had.
    bool setupTracking(int32_t revolutions, double fixedFrequency, uint32_t vectors, uint32_t spectrumAveraging);
    // One sample position (the sample, if any, is already known to be there); startMark starts
    // the tracker. Calls computeResult when a revolution window is complete.
    void track(bool startMark);
    virtual void computeResult() = 0;
    // The header speed (Hz) of the tracker's last result, averaged; byte 24 and done follow.
    void averageSpeed();
    // A result has been stored: the next one starts at a new revolution window. An average that
    // goes on re-arms the gate only in re-arming mode; a finished one leaves the gate to its kind.
    void afterTrackedResult();
    // Amplitude and phase of the index's order at the line, averaged and integrated at omega into
    // the measurement unit.
    void orderAt(uint32_t index, int32_t line, double omega, double& amplitude, double& phase);

    ChainBinding* binding_ = nullptr;
    OrderTracker tracker_;
    VectorAverager vectors_;
    SpectrumAverager speedAverager_;
    uint32_t spectrumAveraging_ = 0;
    k6200::DataBuffer* target_ = nullptr;
};
