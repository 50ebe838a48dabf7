/*
 * Writes measurement results to CSV files as a job, one file per queued buffer and path. For each
 * entry run locks the buffer, lets hasFile decide whether there is something to write and
 * fileLines collect the text, then releases the lock and writes through a fresh entry that
 * replaces the target. The member buffer holds the entry being worked on, and the line-building
 * methods read it, so they may be called only while run has set and locked it.
 */
#include "core/export/CsvConvertor.h"

#include <algorithm>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/export/CsvText.h"
#include "core/export/ExportJob.h"
#include "core/files/FreshEntry.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/MeasurementRules.h"
#include "core/measure/OctaveBandCentres.h"
#include "core/settings/ChannelNumberText.h"
#include "core/stream/StreamFile.h"
#include "core/util/AxisLabelText.h"
#include "core/util/CodePageText.h"
#include "platform/FsPath.h"

CsvConvertor::CsvConvertor()
    : computerName(toMultiByteText(k6200::InstrumentState::computerName(), LanguageCodePage))
{
}

CsvConvertor::~CsvConvertor()
{
    // Called here, while the job list and the other members still exist; a base destructor would
    // run only after they are gone.
    shutdown();
}

// Stores the bare pointer, so the buffer has to live until run is through with it. A null buffer
// or an empty path is accepted here and passed over in run.
bool CsvConvertor::addJob(k6200::DataBuffer* exported, std::wstring path)
{
    jobs.push_back({ exported, std::move(path) });
    return true;
}

bool CsvConvertor::hasFile() const
{
    if (buffer->hasArrays()) {
        return buffer->hasResult;
    }
    // Trend data counts only with at least one row, so no file with a bare heading is made.
    return buffer->hasTrendValues() && buffer->getHistoryRowCount() > 0;
}

std::string CsvConvertor::informationLine() const
{
    const k6200::MeasParams& params = *buffer->currentParams;
    CsvInfo info;
    info.computerName = computerName;
    std::wstring channels;
    measChannelsText(channels, params, 1, L",");
    info.channels = toMultiByteText(channels, LanguageCodePage);
    info.exportLength = buffer->getExportLength();
    info.resolution = params.getResolution();
    info.unit = params.getUnit();
    info.time = buffer->currentHeader->timeStamp;
    info.speed = buffer->currentHeader->speed;
    info.speedUnit = buffer->currentHeader->speedUnit;
    return csvInfoLine(info);
}

void CsvConvertor::addTrendLines(std::vector<std::string>& lines) const
{
    // The heading comes without a line end; run writes the lines as they are and adds none.
    lines.push_back(buffer->trendCsvHeader() + "\r\n");
    const FILETIME* times = buffer->getHistoryTimes();
    const double* speeds = buffer->historyHasSpeed() ? buffer->getHistorySpeeds() : nullptr;
    std::vector<const double*> columns;
    for (uint32_t j = 0; j < buffer->getHistoryValueCount(); ++j) {
        columns.push_back(buffer->getHistoryColumn(j));
    }
    const auto columnCount = static_cast<uint32_t>(columns.size());
    for (uint32_t i = 0; i < buffer->getHistoryRowCount(); ++i) {
        lines.push_back(csvTrendLine(times[i], speeds, columns.data(), columnCount, i));
    }
}

void CsvConvertor::addArrayLines(std::vector<std::string>& lines) const
{
    const double resolution = buffer->currentParams->getResolution();
    const double xStart = buffer->getXStart();
    const double* const columns[4] = { buffer->getExportColumn1(), buffer->getExportColumn2(),
        buffer->getExportColumn3(), buffer->getExportColumn4() };
    const uint8_t* flags = buffer->getExportFlags();
    for (uint32_t i = 0; i < buffer->getExportLength(); ++i) {
        // With a resolution of 0.5 and a start of 10, row 3 gets x = 3 x 0.5 + 10 = 11.5.
        lines.push_back(csvArrayLine(i * resolution + xStart, columns, flags, i));
    }
}

void CsvConvertor::addOctaveLines(std::vector<std::string>& lines) const
{
    const auto count = static_cast<int32_t>(buffer->getGraphLength());
    const double* bands = buffer->getGraphArray();
    const auto* octave = buffer->currentParams->params<k6200::OctaveParams>();
    // Leaving here keeps the information line that fileLines has already added, so the file is
    // still written.
    if (count <= 0 || bands == nullptr || octave == nullptr) {
        return;
    }
    const int32_t bandsPerOctave = octave->getBandsPerOctave();
    std::vector<double> centres(static_cast<size_t>(count));
    octaveBandFrequencies(buffer->currentParams->getSamplingRate(), bandsPerOctave, centres.data(), count);
    std::wstring label;
    for (int32_t i = 0; i < count; ++i) {
        writeAxisLabelText(label, centres[i], bandsPerOctave);
        lines.push_back(csvOctaveLine(toMultiByteText(label, LanguageCodePage), bands[i]));
    }
}

void CsvConvertor::addOrderLines(std::vector<std::string>& lines) const
{
    const OrdersParam* orders = buffer->currentParams->getOrders();
    const double* amplitudes = buffer->getExportColumn1();
    const double* phases = buffer->getExportColumn2();
    if (orders == nullptr || amplitudes == nullptr || phases == nullptr) {
        return;
    }
    if (orders->halfOrder != 0) {
        lines.push_back(csvOrderLine("0.5", amplitudes[0], phases[0]));
    }
    // The arrays hold the half order and the orders from 1; a damaged setting asks for no more.
    const int lastOrder = std::min<int>(orders->orderCount, buffer->currentParams->getDataLength() - 1);
    // Index and order number are the same, index 0 being the half order. With 10 orders set and a
    // data length of 6 the last one written is 5; a length of 1 writes none.
    for (int k = 1; k <= lastOrder; ++k) {
        lines.push_back(csvOrderLine(std::to_string(k), amplitudes[k], phases[k]));
    }
}

std::vector<std::string> CsvConvertor::fileLines() const
{
    std::vector<std::string> lines;
    // History data is written as a trend table and gets no information line.
    if (!buffer->hasArrays()) {
        addTrendLines(lines);
        return lines;
    }
    lines.push_back(informationLine());
    switch (k6200::measurementRules(buffer->currentParams->dataType()).csvLines) {
    case k6200::CsvLines::Arrays:
        addArrayLines(lines);
        break;
    case k6200::CsvLines::Orders:
        addOrderLines(lines);
        break;
    case k6200::CsvLines::Octaves:
        addOctaveLines(lines);
        break;
    }
    return lines;
}

void CsvConvertor::run()
{
    setTotal(static_cast<int64_t>(jobs.size()));
    setProgress(0);
    int32_t failure = InterfaceError::NoError;
    for (size_t done = 0; done < jobs.size(); ++done) {
        buffer = jobs[done].buffer;
        const std::wstring& path = jobs[done].path;
        // Declared outside the lock's scope so that the text outlives it; these are copies, and
        // the buffer may change while the file is written.
        std::vector<std::string> lines;
        bool wanted = false;
        if (buffer != nullptr && !path.empty()) {
            // The lines are taken under the buffer's lock and written without it.
            std::lock_guard guard(*buffer);
            wanted = hasFile();
            if (wanted) {
                lines = fileLines();
            }
        }
        if (wanted) {
            // An earlier file of the name stays until this one is written.
            k6200::FreshEntry written(path);
            k6200::StreamFileBuffered file;
            if (file.openWrite(platform::fsPath(written.path()))) {
                for (const std::string& line : lines) {
                    if (!file.write(line.data(), static_cast<uint32_t>(line.size()))) {
                        // The failure is not lost: file.error() is read after close.
                        break;
                    }
                }
                // Bytes still buffered can fail too (a full disc): that failure is the file's.
                if (file.error() == InterfaceError::NoError && !file.flush()) {
                    file.setError(InterfaceError::Write);
                }
            }
            file.close();
            if (file.error() != InterfaceError::NoError) {
                failure = file.error();
                break;
            }
            // Only a fully written and closed file takes the name. Any failure ends the loop, so
            // files already placed stay and later entries are not written.
            if (const int32_t placed = written.replace(); placed != InterfaceError::NoError) {
                failure = placed;
                break;
            }
        }
        // Entries passed over count as well, so the progress reaches the total when nothing fails.
        setProgress(static_cast<int64_t>(done + 1));
    }
    failure_ = failure;
    if (failure != InterfaceError::NoError) {
        reportExportError(*this, failure);
    }
    pauseBeforeJobEnd();
}
