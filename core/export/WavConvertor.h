#pragma once

#include <cstdint>
#include <string>

#include "core/thread/Processor.h"

namespace k6200 {
class DataBuffer;
class MeasParams;
} // namespace k6200

// Exports the current time waveform of a result buffer as a WAV file: the signal in channel 1, the trigger and tacho
// marks in channel 2. An orbit's two signals give two files, "_A" and "_B", which replace earlier
// files of those names as one result: both stay until the export is whole, and after a failure or
// a kill both are earlier or both new.
class WavConvertor : public Processor {
public:
    WavConvertor() = default;
    ~WavConvertor() override;

    // fullScale: the signal amplitude, in the buffer's unit, written as the largest sample.
    bool setBuffer(k6200::DataBuffer* buffer, std::wstring path, double fullScale);

    // The buffer holds a result and it is a time signal.
    static bool canExport(k6200::DataBuffer* buffer);
    // The result's largest absolute value, the full scale proposed to the user; 0 without a buffer.
    static double peak(k6200::DataBuffer* buffer);

protected:
    void run() override;

private:
    // Signal 0 (the time signal, or an orbit's first) or 1 (an orbit's second) into the file, with the buffer locked;
    // the file's error code, 0 when it was written.
    int32_t exportSignal(const std::wstring& file, int signal);
    // False, with the error shown, when the file failed.
    bool exportStep(const std::wstring& file, int signal);

    k6200::DataBuffer* buffer = nullptr;
    std::wstring path;
    double fullScale = 0;
};
