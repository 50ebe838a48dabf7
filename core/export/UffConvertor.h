#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/export/UffWriter.h"
#include "core/thread/Processor.h"

namespace k6200 {
class DataBuffer;
}
struct UffResult;

// Exports time waveforms, spectra and frequency responses of a result buffer as Universal File Format files, one
// dataset 58 a file: the current result into one file, or every stored result of the node into a folder, one file per
// result and function. An earlier export of the name stays until this one is whole; a frequency
// response and its coherence replace their earlier files as one result.
class UffConvertor : public Processor {
public:
    UffConvertor() = default;
    ~UffConvertor() override;

    // target: the file of the current result, or the folder for all stored results.
    bool setBuffer(k6200::DataBuffer* buffer, std::wstring target);
    // The type has a UFF function and the buffer holds a result or stored results.
    static bool canExport(k6200::DataBuffer* buffer);

    // Set by the caller: every stored result rather than the current one.
    bool allStored = false;

protected:
    void run() override;

private:
    void exportCurrent();
    void exportStored();
    // The file's error code, 0 when it was written.
    int32_t writeFile(const std::wstring& file, const UffResult& result, int32_t function);

    k6200::DataBuffer* buffer = nullptr;
    std::wstring target;
    int32_t functionCount = 1;
    UffWriter writer;
    // A stored result's data section, as read from the result file.
    std::vector<double> storedData;
};
