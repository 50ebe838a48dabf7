#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "module/analyser/model/SetCopyJob.h"

namespace k6200 {

class ProjectAnalyser;

// Writes chosen measuring places of a structured project, each with its measurements, as
// single-set projects into a folder. The caller keeps the list, project and folder alive.
class SetCopier : public SetCopyJob {
public:
    ~SetCopier() override;
    void setJob(const std::vector<uint32_t>* ids, const ProjectAnalyser* source, const std::wstring* targetFolder);

protected:
    void run() override;

private:
    const std::vector<uint32_t>* ids_ = nullptr;
    const ProjectAnalyser* source_ = nullptr;
    bool hasTarget_ = false;
};

} // namespace k6200
