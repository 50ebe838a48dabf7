#pragma once

#include <string>

#include "core/thread/Processor.h"

namespace k6200 {

class DataBuffer;

// Writes one result buffer as a single-set project with its current result: the measuring place
// from the set-up of the unit that measures the buffer's first channel. The caller keeps the
// buffer alive until the job has ended.
class AnalyzerBufExporter : public Processor {
public:
    ~AnalyzerBufExporter() override;
    void setJob(std::wstring folder, std::wstring name, DataBuffer* buffer);

protected:
    void run() override;

private:
    std::wstring folder_;
    std::wstring name_;
    DataBuffer* buffer_ = nullptr;
};

} // namespace k6200
