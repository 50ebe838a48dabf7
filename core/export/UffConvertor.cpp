/*
 * Writes results of a buffer as UFF files, one for each function of a result, as a background job.
 * setBuffer sets the buffer and the target before the job runs; run() then exports either the
 * current result to the target file or the stored results into a target folder. Both ways fill a
 * UffResult with pointers and pass it to writeFile. The files are first written under temporary
 * paths and are put in place together once the last one has succeeded; an error is shown and ends
 * the export before that.
 */
#include "core/export/UffConvertor.h"

#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/export/ExportJob.h"
#include "core/export/ExportPath.h"
#include "core/export/UffDataset.h"
#include "core/export/UffResult.h"
#include "core/files/FreshEntry.h"
#include "core/stream/Stream.h"
#include "core/util/Printf.h"
#include "platform/FsPath.h"

namespace {

// Arrays of a data section the files are written from: samples or amplitudes, or a frequency response's real parts,
// imaginary parts and coherence.
uint32_t exportedArrays(const k6200::MeasParams& params)
{
    return params.dataType() == k6200::DataTypeFresp ? 3 : 1;
}

// Named by the result's time down to the millisecond, such as "2017_02_03_14_05_09_250.uff";
// functions after the first get "_coh".
std::wstring storedFileName(const FILETIME& time, int32_t function)
{
    SYSTEMTIME t {};
    fileTimeToSystemTime(time, t);
    return printfText(std::wstring_view(L"%04d_%02d_%02d_%02d_%02d_%02d_%03d%s.uff"), t.wYear, t.wMonth, t.wDay,
        t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, function == 0 ? L"" : L"_coh");
}

} // namespace

UffConvertor::~UffConvertor()
{
    // Called here because run() uses members of this class, which are gone by the time the base
    // class's destructor runs.
    shutdown();
}

// The buffer must not be null, which canExport tests, and must outlive the job, as only its
// pointer is kept. The function count comes from the current parameters and is used for the stored
// results too.
bool UffConvertor::setBuffer(k6200::DataBuffer* exported, std::wstring file)
{
    buffer = exported;
    target = std::move(file);
    functionCount = uffFunctionCount(*buffer->currentParams);
    return true;
}

bool UffConvertor::canExport(k6200::DataBuffer* buffer)
{
    if (buffer == nullptr || !uffExportsType(*buffer->currentParams)) {
        return false;
    }
    return buffer->hasResult || buffer->getResultCount() > 0;
}

// When the result gives no content for the function, the file still gets its identification lines
// and its end.
int32_t UffConvertor::writeFile(const std::wstring& file, const UffResult& result, int32_t function)
{
    if (!writer.create(platform::fsPath(file))) {
        return writer.error();
    }
    writeUffIdLines(writer, uffDescription(*result.params, function), result.header->timeStamp);
    UffFunction content;
    if (uffFunctionOf(result, function, content)) {
        writeUffFunction(writer, content);
    }
    writeUffEnd(writer);
    // Fetched before close(), so the code returned is that of the writes.
    const int32_t error = writer.error();
    writer.close();
    return error;
}

void UffConvertor::exportCurrent()
{
    setTotal(functionCount);
    setProgress(0);
    // A response and its coherence are one result: the earlier files of the names both stay until
    // every function is written, and whatever stops the export leaves both earlier or both new.
    std::vector<std::wstring> targets { target };
    if (functionCount > 1) {
        targets.push_back(insertBeforeExtension(target, L"_coh"));
    }
    k6200::FreshEntrySet files(targets);
    for (int32_t j = 0; j < functionCount; ++j) {
        int32_t error = InterfaceError::NoError;
        {
            // Held while the file is written, since the result only points to the buffer's own
            // header, parameters and arrays.
            std::lock_guard guard(*buffer);
            UffResult result;
            result.params = buffer->currentParams;
            result.header = buffer->currentHeader;
            result.inputUnit = &buffer->getSensorAC(0)->unit;
            result.outputUnit = &buffer->getSensorAC(1)->unit;
            if (exportedArrays(*result.params) == 3) {
                // Bounded by the buffer's array count too, so a response with fewer than three
                // arrays is not read past its last one.
                for (size_t k = 0; k < 3 && k < buffer->arrayCount(); ++k) {
                    result.data[k] = buffer->array(k);
                }
            } else {
                result.data[0] = buffer->getMainArray();
            }
            error = writeFile(files.path(static_cast<size_t>(j)), result, j);
        }
        // Shown without the buffer's lock: the user-interface thread may wait for it meanwhile.
        if (error != InterfaceError::NoError) {
            reportExportError(*this, error);
            return;
        }
        setProgress(j + 1);
    }
    placeExport(*this, files);
}

// Loads the stored results one by one, each under the buffer's lock, and writes their files after
// the lock is released.
void UffConvertor::exportStored()
{
    uint32_t count = 0;
    {
        std::lock_guard guard(*buffer);
        // Taken once; the total and the loop both rest on it, even though the lock is released in
        // between.
        count = buffer->getResultCount();
    }
    setTotal(static_cast<int64_t>(count) * functionCount);
    setProgress(0);
    // An earlier export into the folder is replaced as a whole, once this one is.
    k6200::FreshEntry folder(target);
    int32_t error = folder.makeFolder();
    if (error != InterfaceError::NoError) {
        reportExportError(*this, error);
        return;
    }
    ResultEntry entry;
    // Runs inside exportStoredResult, under the lock. It copies the entry and reads the numbers
    // into storedData, so that the writing below needs neither the lock nor the stream.
    const auto loader = [this, &entry](const ResultEntry& stored, k6200::Stream& file) {
        entry = stored;
        // One array of doubles per exported array; a short data section leaves the rest 0.
        storedData.assign(static_cast<size_t>(entry.header.dataLength) * exportedArrays(entry.params()), 0.0);
        std::vector<uint8_t> bytes(entry.header.dataSize);
        if (!file.seek(static_cast<int64_t>(entry.dataPosition))
            || !file.read(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
            return false;
        }
        k6200::StreamMem section;
        section.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
        for (double& value : storedData) {
            if (!section.readDouble(value)) {
                break;
            }
        }
        return true;
    };
    for (uint32_t i = 0; i < count; ++i) {
        bool loaded = false;
        {
            std::lock_guard guard(*buffer);
            loaded = buffer->exportStoredResult(i, loader);
        }
        if (!loaded) {
            // Covers a failed seek or read in the loader as well, because its false carries no
            // error code.
            reportExportFailure(*this, L"Data not loaded");
            return;
        }
        UffResult result;
        // These pointers lead into entry and storedData, which the next load overwrites, so the
        // result is built anew in each round.
        result.params = &entry.params();
        result.header = &entry.header;
        result.inputUnit = &entry.sensors().ac[0].unit;
        result.outputUnit = &entry.sensors().ac[1].unit;
        const size_t n = entry.header.dataLength;
        for (uint32_t k = 0; k < exportedArrays(entry.params()); ++k) {
            // The arrays lie one behind the other: with 400 points they start at 0, 400 and 800.
            result.data[k] = storedData.data() + k * n;
        }
        for (int32_t j = 0; j < functionCount; ++j) {
            error = writeFile(folder.path() + L"/" + storedFileName(entry.header.timeStamp, j), result, j);
            if (error != InterfaceError::NoError) {
                reportExportError(*this, error);
                return;
            }
            // Counts files over all results: with two functions, the second file of the third
            // result gives 2 * 2 + 1 + 1 = 6.
            setProgress(static_cast<int64_t>(i) * functionCount + j + 1);
        }
    }
    // Reached only when every file was written; the returns above leave the earlier folder in
    // place.
    placeExport(*this, folder);
}

void UffConvertor::run()
{
    if (buffer != nullptr) {
        if (allStored) {
            exportStored();
        } else {
            exportCurrent();
        }
    }
    // Also reached after a failed export or without a buffer, so the job's end looks the same in
    // each case.
    pauseBeforeJobEnd();
}
