#pragma once

#include <string>
#include <vector>

#include "module/analyser/model/SetCopyJob.h"

namespace k6200 {

// Copies single-set projects by name from one module folder to another as set definitions,
// without their results. The caller keeps the list and the folders alive until the job has ended.
class AnalyzerCopier : public SetCopyJob {
public:
    ~AnalyzerCopier() override;
    void setJob(const std::vector<std::wstring>* names, const std::wstring* sourceFolder,
        const std::wstring* targetFolder);

protected:
    void run() override;

private:
    const std::vector<std::wstring>* names_ = nullptr;
    const std::wstring* sourceFolder_ = nullptr;
};

} // namespace k6200
