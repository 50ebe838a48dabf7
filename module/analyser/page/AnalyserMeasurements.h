#pragma once

#include <cstdint>
#include <string>

class AnalyserSetView;
class AnalyserTreeList;
class CDrwListBox;
class CGraphWnd;
class Screen;

namespace k6200 {
class AnalyzerController;
class DataBuffer;
class TreeNode;
struct AnalyserMode;
struct MeasurementRecord;
} // namespace k6200

// The measurements of the analyser page's open set (its graphs) or of the set the tree list shows:
// the measurement menu (F7) with the graphs' exports, and what both menus do with measurements:
// new ones of a basic kind or defined in full (one per channel when asked), copies, their
// definitions shown or edited, deletion.
class AnalyserMeasurements {
public:
    // set: the open set's graphs, whose container is null while none shows.
    AnalyserMeasurements(Screen& page, int treeListId, int kindsListId, k6200::AnalyzerController& controller,
        const k6200::AnalyserMode& mode, AnalyserTreeList& treeList, const AnalyserSetView& set);

    void fillMenu(CDrwListBox& menu, bool historyView);
    void onMenuChoice(int32_t id, bool historyView);
    // The measurement items of the tree list's "Project" menu; false for the other items.
    bool onTreeMenuChoice(int32_t id);
    // A row of the kinds list chosen, or the list left.
    void onKindChoice(int action, int32_t kind);
    // Right on the kinds list: the definition the selected kind would get.
    void showKindDefinition();
    // The definition dialog; false after Cancel. offerAllChannels: it offers one measurement per
    // channel, which allChannels then tells.
    bool define(k6200::MeasurementRecord& record, bool offerAllChannels, bool* allChannels);

private:
    CGraphWnd* graphs() const;
    // The page's sub-list of the basic kinds a new measurement takes.
    void openKinds();
    void newAdvanced();
    void showInfo();
    void edit();
    void newBasic(int kind);
    void copySelected();
    void defineAndAdd(std::wstring name, k6200::MeasurementRecord record, bool withView);
    bool add(const k6200::MeasurementRecord& record, const std::wstring& name, bool withView);
    void deleteSelected();
    k6200::DataBuffer* selectedBuffer() const;
    // The selected graph's measurement, else the tree list's selected one.
    k6200::TreeNode* infoNode() const;

    Screen& page_;
    int treeListId_ = 0;
    int kindsListId_ = 0;
    k6200::AnalyzerController& controller_;
    const k6200::AnalyserMode& mode_;
    AnalyserTreeList& treeList_;
    const AnalyserSetView& set_;
};
