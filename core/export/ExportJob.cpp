/*
 * Shows export failures as questions of the running job and puts finished files in place, so that
 * the export jobs handle both alike.
 */
#include "core/export/ExportJob.h"

#include <thread>

#include "core/files/FreshEntry.h"
#include "core/stream/InterfaceError.h"
#include "core/thread/Processor.h"

void reportExportFailure(Processor& job, std::wstring text)
{
    job.ask(std::move(text), kExportErrorButtons);
}

void reportExportError(Processor& job, int32_t code)
{
    job.ask(ProcessorQuestion { ProcessorQuestion::Kind::StorageError, {}, code }, kExportErrorButtons);
}

namespace {

// Both placeExport overloads end here, so the user has already seen the error when they return
// false; callers need not report it again.
bool placed(Processor& job, int32_t code)
{
    if (code != InterfaceError::NoError) {
        reportExportError(job, code);
        return false;
    }
    return true;
}

} // namespace

bool placeExport(Processor& job, k6200::FreshEntry& written)
{
    return placed(job, written.replace());
}

bool placeExport(Processor& job, k6200::FreshEntrySet& written)
{
    return placed(job, written.replace());
}

void pauseBeforeJobEnd(std::chrono::milliseconds length)
{
    std::this_thread::sleep_for(length);
}
