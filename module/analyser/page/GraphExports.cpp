/*
 * Writes results of the page's graphs to the data disc as UFF, WAV or CSV. The single exports
 * share one path: check that the selected buffer can be exported, ask for a name, get the format's
 * folder, fill a converter job and run it under the progress dialog. Leaving a prompt or having no
 * folder ends the export before a job exists. The export of the marked graphs gathers several
 * buffers into one job and builds its folder aside before it takes the final name. No buffer is
 * kept between calls: each one asks the graph container again for the selection or the marks.
 */
#include "module/analyser/page/GraphExports.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/export/CsvConvertor.h"
#include "core/export/UffConvertor.h"
#include "core/export/WavConvertor.h"
#include "core/files/FileQueries.h"
#include "core/files/FreshEntry.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/settings/ChannelNumberText.h"
#include "core/stream/InterfaceError.h"
#include "core/util/Printf.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "graph/model/AxisRanges.h"
#include "module/analyser/model/AnalyserMenus.h"
#include "module/analyser/model/AnalyserRunRules.h"
#include "module/analyser/page/NamePrompt.h"
#include "text/format/DateText.h"
#include "text/format/InterfaceErrorText.h"
#include "text/format/UnitText.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/ErrorTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/ProcessorsDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"

namespace {

// Named after the time of the result the graph shows: a stored one has its own header, and the
// live header holds nothing while no run has measured.
std::wstring stampName(const k6200::DataBuffer& buffer, int number)
{
    // The name comes without an extension, which the callers append. The buffer must have a
    // current header, since its time stamp is read without a check.
    std::wstring name;
    writeExportFileStamp(name, buffer.dataType(), number, buffer.currentHeader->timeStamp);
    return name;
}

void runExport(Processor& job)
{
    // The dialog works on the caller's job by reference, so the job has to live until runModal
    // returns. The caller can then read the job's outcome, as exportMarkedCsv does.
    ProcessorsDlg dialog;
    dialog.setJob(MessagesTexts.Saving.str(), job);
    dialog.runModal();
}

// The folder of the data disc, made when missing; empty without a disc or folder.
std::wstring exportFolder(const wchar_t* name)
{
    // Both a missing disc and a folder that cannot be made come back as empty text, and the
    // callers then leave without a message of their own.
    DataDiscAccess& disc = screenDataDisc();
    const std::wstring root = disc.waitForDataDisc();
    if (root.empty()) {
        return {};
    }
    const std::wstring folder = k6200::pathJoin(root, name);
    return disc.ensureFolderExists(folder) ? folder : std::wstring();
}

} // namespace

GraphExports::GraphExports(const CGraphWnd& graphs)
    : graphs_(graphs)
{
}

k6200::DataBuffer* GraphExports::selectedBuffer() const
{
    const CGraph* graph = graphs_.selectedGraph();
    return graph != nullptr ? graph->dataBuffer() : nullptr;
}

std::vector<CGraph*> GraphExports::markedGraphs() const
{
    std::vector<CGraph*> graphs;
    graphs_.collectMarkedGraphs(graphs);
    return graphs;
}

int GraphExports::selectedNumber() const
{
    return graphs_.selectedIndex() + 1;
}

void GraphExports::offer(k6200::AnalyserMenu3State& state) const
{
    // With no buffer selected, state stays exactly as the caller passed it, csvMarked included,
    // even if other graphs are marked.
    k6200::DataBuffer* buffer = selectedBuffer();
    if (buffer == nullptr) {
        return;
    }
    state.uff = UffConvertor::canExport(buffer);
    state.wav = WavConvertor::canExport(buffer);
    state.csv = k6200::hasExportableData(buffer);
    const std::vector<CGraph*> marked = markedGraphs();
    // One marked graph with data is enough to offer the export, because exportMarkedCsv passes
    // over the marked graphs that have none.
    state.csvMarked = std::any_of(
        marked.begin(), marked.end(), [](const CGraph* graph) { return k6200::hasExportableData(graph->dataBuffer()); });
}

void GraphExports::exportUff(bool history)
{
    k6200::DataBuffer* buffer = selectedBuffer();
    if (buffer == nullptr || !UffConvertor::canExport(buffer)) {
        return;
    }
    // Outside the history view there is no question and the graph's current result is exported.
    bool all = false;
    if (history) {
        CMsgDlg question(MessagesTexts.ExportAllOneQuestion.str(), answer::ExportAll | answer::ExportOne | answer::Cancel);
        const int answer = question.runModal();
        if (answer == static_cast<int>(answer::Cancel) || answer == 2) {
            return;
        }
        all = answer == static_cast<int>(answer::ExportAll);
        // The two answers need different checks: all stored results need a count above 0, the
        // single one needs the buffer to hold a result now. A buffer can pass one check and fail
        // the other.
        const bool missing = all ? buffer->getResultCount() == 0 : !buffer->hasResult;
        if (missing) {
            showMessage(MessagesTexts.Error, ErrorTexts.NoData);
            return;
        }
    }
    const int number = selectedNumber();
    // For all results the name is that of a folder, so it has no time stamp and no extension. For
    // one result it is a file name with the stamp and ".uff". The same flag tells the name prompt
    // which characters and which validity check apply.
    std::wstring name = all ? exportFileBaseText(buffer->dataType(), number) : stampName(*buffer, number) + L".uff";
    if (!nameprompt::askExportName(MessagesTexts.EnterUffName.str(), name, all)) {
        return;
    }
    const std::wstring folder = exportFolder(L"uff");
    if (folder.empty()) {
        return;
    }
    UffConvertor job;
    job.allStored = all;
    // The job runs only if the converter accepts the buffer and the path; otherwise no progress
    // dialog opens.
    if (job.setBuffer(buffer, k6200::pathJoin(folder, name))) {
        runExport(job);
    }
}

void GraphExports::exportWav()
{
    k6200::DataBuffer* buffer = selectedBuffer();
    if (buffer == nullptr || !WavConvertor::canExport(buffer)) {
        return;
    }
    std::wstring name = stampName(*buffer, selectedNumber()) + L".wav";
    if (!nameprompt::askExportName(MessagesTexts.EnterWavName.str(), name, false)) {
        return;
    }
    const std::wstring folder = exportFolder(L"wav");
    if (folder.empty()) {
        return;
    }
    // The title shows the unit of the measurement, so that the full scale is typed in the same
    // unit as the samples.
    const std::wstring title = printfText(std::wstring_view(L"%s [%s]"), MessagesTexts.EnterWavFullscaleValue.str(),
        unitText(buffer->currentParams->getUnit()));
    // The first proposal comes from the peak of the result, put through ceilToScaleStep. The
    // format %g writes it with at most six significant digits.
    std::wstring text = printfText(std::wstring_view(L"%g"), ceilToScaleStep(WavConvertor::peak(buffer)));
    double fullScale = 0.0;
    for (;;) {
        CTextEditDlg entry(title, text, 0, {}, true);
        if (entry.runModal() != 1) {
            return;
        }
        // The typed text is kept for the next round, so after the message the user corrects the
        // own entry and not the first proposal.
        text = entry.text();
        // Every sample is divided by the full scale: 0 or a text that is no number cannot be one.
        if (const std::optional<double> value = k6200::parseWavFullScale(text)) {
            fullScale = *value;
            break;
        }
        showMessage(MessagesTexts.InvalidValue);
    }
    WavConvertor job;
    if (job.setBuffer(buffer, k6200::pathJoin(folder, name), fullScale)) {
        runExport(job);
    }
}

void GraphExports::exportCsv()
{
    k6200::DataBuffer* buffer = selectedBuffer();
    if (buffer == nullptr || !k6200::hasExportableData(buffer)) {
        return;
    }
    const int number = selectedNumber();
    // Signal data gets the time stamp in its name; other data gets the base name built from data
    // type and graph number.
    std::wstring name = (k6200::hasSignalData(buffer) ? stampName(*buffer, number)
                                                      : exportFileBaseText(buffer->dataType(), number))
        + L".csv";
    if (!nameprompt::askExportName(MessagesTexts.EnterCsvName.str(), name, false)) {
        return;
    }
    const std::wstring folder = exportFolder(L"csv");
    if (folder.empty()) {
        return;
    }
    CsvConvertor job;
    if (job.addJob(buffer, k6200::pathJoin(folder, name))) {
        runExport(job);
    }
}

void GraphExports::exportMarkedCsv(const std::wstring& proposal)
{
    const std::vector<CGraph*> marked = markedGraphs();
    if (marked.empty()) {
        return;
    }
    std::wstring name = proposal;
    if (!nameprompt::askExportName(MessagesTexts.EnterName.str(), name, false)) {
        return;
    }
    const std::wstring csv = exportFolder(L"csv");
    if (csv.empty()) {
        return;
    }
    // The accepted name becomes a folder inside "csv", and each marked graph with data gets a file
    // in it. An existing entry of that name is replaced only after the user agrees; any answer but
    // Rewrite leaves it alone.
    const std::wstring target = k6200::pathJoin(csv, name);
    if (k6200::pathExists(target)) {
        CMsgDlg question(printfText(std::wstring_view(CommonTexts.Exists.str()), name), answer::Rewrite | answer::Cancel);
        if (question.runModal() != static_cast<int>(answer::Rewrite)) {
            return;
        }
    }
    // The files go into a fresh folder that replaces the earlier one only once they are written.
    k6200::FreshEntry fresh(target);
    if (fresh.makeFolder() != InterfaceError::NoError) {
        showErrnoMessage(MessagesTexts.Error.str());
        return;
    }
    const std::wstring computer = k6200::InstrumentState::computerName();
    CsvConvertor job;
    bool any = false;
    // The file number counts marked graphs, not written files. With three marked and no data in
    // the second, the files carry the numbers 1 and 3, so a number still tells the graph's place
    // among the marked ones.
    for (size_t i = 0; i < marked.size(); ++i) {
        k6200::DataBuffer* buffer = marked[i]->dataBuffer();
        if (!k6200::hasExportableData(buffer)) {
            continue;
        }
        std::wstring channels;
        measChannelsText(channels, *buffer->currentParams, 0, L"and");
        const std::wstring file = computer + L"_" + channels + L"_"
            + exportFileBaseText(buffer->dataType(), static_cast<int32_t>(i) + 1) + L".csv";
        // addJob has to stand left of the ||. The other way round, the first success would
        // short-circuit the expression and no later graph would be added to the job.
        any = job.addJob(buffer, k6200::pathJoin(fresh.path(), file)) || any;
    }
    // With nothing added, the function ends before replace, so an earlier folder of that name
    // stays.
    if (!any) {
        return;
    }
    runExport(job);
    // replace is called only after the job has reported no failure. A failed job thus leaves the
    // earlier folder in place, and an error of the replacement itself is shown as text.
    if (job.failure() == 0) {
        if (const int32_t code = fresh.replace(); code != InterfaceError::NoError) {
            showMessage(MessagesTexts.Error.str(), interfaceErrorText(code));
        }
    }
}
