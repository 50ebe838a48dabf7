#pragma once

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records/ProjectRecorder.h"
#include "core/records/RecordBufferSet.h"
#include "core/records/RecordPlayer.h"
#include "graph/CGraphRecActual.h"
#include "graph/LayerWndRecPreviewAll.h"
#include "module/common/model/HardwareSourceLease.h"
#include "module/common/page/ProjectListView.h"
#include "module/recorder/model/RecordProjects.h"
#include "ui/pages/ScreenModul.h"

class MeasEngineRec;

// The recorder's page: records the unit's raw signals into records of the recorder folder, shows
// them live while it records, previews a stored record, and manages the records from the list's
// menu (new, copy, rename, delete, clear, export to the data disc and to WAV files, and the WAV
// export settings).
class ScreenModulRecorder : public ScreenModul {
public:
    // startItem: a record to open at once, or none.
    explicit ScreenModulRecorder(std::wstring startItem);
    ~ScreenModulRecorder() override;

    void onEnter() override;
    void onLeave() override;
    std::wstring title() const override;
    bool isMeasuring() const override { return engine_ != nullptr; }
    bool signalSourceItemEnabled() const override { return false; }
    void updateSoftKeys() override;
    void updateStatusBar() override;
    void fillMenu1(CDrwListBox& menu) override;
    bool goBack() override;
    bool onArrowKey(uint32_t key) override;
    bool onEnterKey() override;
    bool onEscKey() override;
    bool onF2Key() override;
    // The open record's properties.
    bool onF3Key() override;
    bool onTabKey() override;
    // F7: the open record's settings.
    bool openMenu3() override;
    // The selected record's properties.
    bool onListRight() override;
    void onMenu1Choice(int index, int32_t id, const std::wstring& text) override;
    void onListSelect(int action, int listId, int32_t itemId, int index, const std::wstring& text) override;
    void onSettingsChanged() override;
    void stopMeasurement() override;
    void onMeasurementFinished() override;

    const k6200::ProjectRecorder& record() const { return record_; }
    LayerWndRecPreviewAll* preview() const { return preview_.data(); }
    CGraphRecActual* liveGraph() const { return liveGraph_.data(); }
    // The record this page's records live in.
    const std::wstring& recordFolder() const { return folder_; }

    static constexpr int recordListId = 2;

protected:
    // The engine of a recording; tests give one on emulated units.
    virtual std::unique_ptr<MeasEngineRec> makeRecordEngine();
    void timerEvent(QTimerEvent* event) override;

private:
    bool selectionHasData();
    bool openRecord(const std::wstring& name);
    void closeRecord();
    void showRecord();
    void editRecordSettings();
    void editRecordNotices();
    void openPreview();
    void closePreview();
    void deleteLiveGraph();
    void startRecording();
    QRect viewArea() const;

    void newRecord();
    void copyRecord();
    void renameRecord();
    void exportRecordsToWav();
    // The WAV export settings of the settings file, saved when the dialog is.
    void editWavExportSettings();
    bool saveSelectionAs();

    // Records from the hardware; the source goes back when the page has gone.
    HardwareSourceLease source_;
    k6200::ProjectRecorder record_;
    k6200::RecordBufferSet buffers_;
    k6200::RecordPlayer player_;
    QPointer<CGraphRecActual> liveGraph_;
    QPointer<LayerWndRecPreviewAll> preview_;
    std::unique_ptr<MeasEngineRec> engine_;
    std::wstring startItem_;
    std::wstring folder_;
    recordlist::RecordProjects projects_;
    ProjectListView records_;
    int timer_ = 0;
};
