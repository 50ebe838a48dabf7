#include "core/export/ExportJob.h"

#include <thread>

#include "core/thread/Processor.h"

void reportExportFailure(Processor& job, std::wstring text)
{
    job.ask(std::move(text), kExportErrorButtons);
}

void reportExportError(Processor& job, int32_t code)
{
    job.ask(ProcessorQuestion { ProcessorQuestion::Kind::StorageError, {}, code }, kExportErrorButtons);
}

void pauseBeforeJobEnd(std::chrono::milliseconds length)
{
    std::this_thread::sleep_for(length);
}
