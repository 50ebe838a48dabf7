#include "core/export/ExportJob.h"

#include <chrono>
#include <thread>

#include "core/thread/Processor.h"
#include "text/format/InterfaceErrorText.h"

void reportExportFailure(Processor& job, std::wstring text)
{
    job.ask(std::move(text), kExportErrorButtons);
}

void reportExportError(Processor& job, int32_t code)
{
    reportExportFailure(job, interfaceErrorText(code));
}

void pauseBeforeJobEnd()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}
