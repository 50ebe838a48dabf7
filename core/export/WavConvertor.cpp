#include "core/export/WavConvertor.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/export/ExportJob.h"
#include "core/export/ExportPath.h"
#include "core/export/WavFile.h"
#include "core/stream/StreamFile.h"
#include "platform/FsPath.h"

WavConvertor::~WavConvertor()
{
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
    std::lock_guard guard(*buffer);
    const bool orbit = buffer->currentParams->dataType() == k6200::DataTypeOrbit;
    const double* values = !orbit ? buffer->getMainArray()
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
    k6200::DataType type {};
    bool exportable = false;
    if (buffer != nullptr) {
        std::lock_guard guard(*buffer);
        exportable = canExport(buffer) && !path.empty();
        type = buffer->currentParams->dataType();
    }
    if (exportable) {
        switch (type) {
        case k6200::DataTypeTime:
        case k6200::DataTypeDemodTime:
            setTotal(1);
            setProgress(0);
            if (exportStep(path, 0)) {
                setProgress(1);
            }
            break;
        case k6200::DataTypeOrbit:
            setTotal(2);
            setProgress(0);
            if (exportStep(insertBeforeExtension(path, L"_A"), 0)) {
                setProgress(1);
                if (exportStep(insertBeforeExtension(path, L"_B"), 1)) {
                    setProgress(2);
                }
            }
            break;
        default:
            break;
        }
    }
    pauseBeforeJobEnd();
}
