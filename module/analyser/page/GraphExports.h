#pragma once

#include <string>
#include <vector>

class CGraph;
class CGraphWnd;

namespace k6200 {
class DataBuffer;
struct AnalyserMenu3State;
} // namespace k6200

// The exports of the analyser page's graphs into the data disc's "uff", "wav" and "csv" folders:
// the selected graph's result (in the history view also all its stored results, as UFF), and the
// results of the marked graphs as CSV files in one folder.
class GraphExports {
public:
    explicit GraphExports(const CGraphWnd& graphs);

    // Which exports the measurement menu offers for the selected and the marked graphs.
    void offer(k6200::AnalyserMenu3State& state) const;
    void exportUff(bool history);
    void exportWav();
    void exportCsv();
    // proposal: the folder name offered first.
    void exportMarkedCsv(const std::wstring& proposal);

private:
    k6200::DataBuffer* selectedBuffer() const;
    std::vector<CGraph*> markedGraphs() const;
    // The graph's 1-based number in the container.
    int selectedNumber() const;

    const CGraphWnd& graphs_;
};
