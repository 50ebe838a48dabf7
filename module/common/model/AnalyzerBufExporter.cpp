/*
 * Exports one result buffer as a job. setJob stores the target and the buffer, then run writes the
 * project and reports either one finished step of one or a failure.
 */
#include "module/common/model/AnalyzerBufExporter.h"

#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/export/ExportJob.h"
#include "core/export/MeasurementProject.h"
#include "core/instrument/InstrumentState.h"
#include "core/stream/InterfaceError.h"

namespace k6200 {

AnalyzerBufExporter::~AnalyzerBufExporter()
{
    // The members that run reads are destroyed before the base class is, so the job is shut down
    // here, while they still exist.
    shutdown();
}

void AnalyzerBufExporter::setJob(std::wstring folder, std::wstring name, DataBuffer* buffer)
{
    folder_ = std::move(folder);
    name_ = std::move(name);
    buffer_ = buffer;
    setProgress(0);
    setTotal(1);
}

void AnalyzerBufExporter::run()
{
    if (buffer_ == nullptr || buffer_->getNode() == nullptr) {
        reportExportFailure(*this, L"Error pointer");
    } else {
        InstrumentState& state = InstrumentState::instance();
        int32_t code = InterfaceError::NoError;
        {
            // The question below waits for the user: the processors must not wait with it.
            std::lock_guard guard(*buffer_);
            code = createMeasurementProject(
                folder_, name_, state.unitSetup(state.unitIndexOf(buffer_->nodeParams())), *buffer_);
        }
        if (code == InterfaceError::NoError) {
            setProgress(1);
        } else {
            reportExportError(*this, code);
        }
    }
    // Success and both failures come through here.
    pauseBeforeJobEnd();
}

} // namespace k6200
