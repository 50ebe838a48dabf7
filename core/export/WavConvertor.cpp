/*
 * Runs the WAV export as a job. run picks the kind of export from the data type, then writes one
 * file, or an orbit's two, through exportStep and exportSignal. The files go to the paths a
 * FreshEntry or FreshEntrySet gives, and placeExport is called only after every write has
 * succeeded. setBuffer must come before the job starts, since run works on the buffer, path and
 * scale stored there.
 */
#include "core/export/WavConvertor.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/export/ExportJob.h"
#include "core/export/ExportPath.h"
#include "core/export/WavFile.h"
#include "core/files/FreshEntry.h"
#include "core/measure/MeasurementRules.h"
#include "core/stream/StreamFile.h"
#include "platform/FsPath.h"

WavConvertor::~WavConvertor()
{
    // Called here rather than left to the base class: when the base destructor runs, path and this
    // class's run are already gone.
    shutdown();
}

bool WavConvertor::setBuffer(k6200::DataBuffer* exported, std::wstring file, double scale)
{
    buffer = exported;
    path = std::move(file);
    fullScale = scale;
    return true;
}

bool WavConvertor::canExport(k6200::DataBuffer* buffer)
{
    return buffer != nullptr && buffer->hasResult && buffer->isTimeSignal();
}

double WavConvertor::peak(k6200::DataBuffer* buffer)
{
    if (buffer == nullptr) {
        return 0;
    }
    return std::max(std::fabs(buffer->getMinimum()), std::fabs(buffer->getMaximum()));
}

int32_t WavConvertor::exportSignal(const std::wstring& file, int signal)
{
    k6200::StreamFile stream;
    // A file that cannot be created writes nothing and is reported like one that cannot be written.
    stream.openCreate(platform::fsPath(file));
    // Held until the function returns, so the values, marks, length and sampling rate are read
    // under one lock that also spans the file write.
    std::lock_guard guard(*buffer);
    const bool columns
        = k6200::measurementRules(buffer->currentParams->dataType()).wavExport == k6200::WavExport::TwoColumns;
    const double* values = !columns ? buffer->getMainArray()
        : signal == 0             ? buffer->getExportColumn1()
                                  : buffer->getExportColumn2();
    writeWavFile(stream, values, buffer->getExportFlags(), buffer->currentHeader->dataLength,
        buffer->currentParams->getSamplingRate(), fullScale);
    return stream.error();
}

bool WavConvertor::exportStep(const std::wstring& file, int signal)
{
    const int32_t error = exportSignal(file, signal);
    // Shown without the buffer's lock: the user-interface thread may wait for it meanwhile.
    if (error != InterfaceError::NoError) {
        reportExportError(*this, error);
        return false;
    }
    return true;
}

void WavConvertor::run()
{
    k6200::WavExport files = k6200::WavExport::None;
    if (buffer != nullptr) {
        // Only the choice is made under this lock; it ends with the block, before exportSignal
        // locks the buffer again.
        std::lock_guard guard(*buffer);
        if (canExport(buffer) && !path.empty()) {
            files = k6200::measurementRules(buffer->currentParams->dataType()).wavExport;
        }
    }
    switch (files) {
    case k6200::WavExport::None:
        break;
    case k6200::WavExport::MainArray: {
        k6200::FreshEntry file(path);
        setTotal(1);
        setProgress(0);
        if (exportStep(file.path(), 0) && placeExport(*this, file)) {
            setProgress(1);
        }
        break;
    }
    case k6200::WavExport::TwoColumns: {
        // One result: both earlier files or both new ones, whatever stops the export.
        k6200::FreshEntrySet files({ insertBeforeExtension(path, L"_A"), insertBeforeExtension(path, L"_B") });
        setTotal(2);
        setProgress(0);
        if (exportStep(files.path(0), 0)) {
            setProgress(1);
            // A failed first file skips the second, and nothing is placed unless both were
            // written.
            if (exportStep(files.path(1), 1) && placeExport(*this, files)) {
                setProgress(2);
            }
        }
        break;
    }
    }
    // Reached on every path, also when there was nothing to export or a step failed.
    pauseBeforeJobEnd();
}
