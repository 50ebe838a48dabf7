#pragma once

// The base of the diagnostic pages that measure the one AC channel chosen in their settings into
// one view below the record preview (fault-source expert, lubrication): F7 opens the settings,
// Enter starts and Esc stops a run; a new channel drops the view and the page makes it anew.

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

#include "module/common/page/RunView.h"
#include "module/common/page/ScreenModulDiagnostic.h"

class ChannelSettingsDialog;

class ScreenModulChannelView : public ScreenModulDiagnostic {
public:
    ~ScreenModulChannelView() override;

    void onCreated() override { openSettings(); }
    void onEnter() override;
    std::wstring title() const override { return {}; }
    bool isMeasuring() const override { return runEngine() != nullptr; }
    bool openMenu3() override;
    bool onEnterKey() override;
    bool onEscKey() override;
    bool onArrowKey(uint32_t key) override { return previewArrowKey(key); }
    void onSettingsChanged() override;
    void onInputDeviceChanged() override { layoutView(); }
    void updateSoftKeys() override;
    void updateStatusBar() override;
    void stopMeasurement() override;

protected:
    // The page's texts: its module's name in the status bar while a list is open, F7's label and
    // the settings dialog's title.
    struct Texts {
        const LocalizedText& name;
        const LocalizedText& settingsKey;
        const LocalizedText& settingsTitle;
    };

    ScreenModulChannelView(FtdiDriver& driver, const UsbUnitTable& units, const Texts& texts);

    void resizeEvent(QResizeEvent* event) override;

    // The measured channel in the module settings.
    virtual uint8_t& channelSetting() const = 0;
    virtual std::unique_ptr<ChannelSettingsDialog> makeSettingsDialog(uint8_t channel) const = 0;
    // The view of the present channel, over what it shows.
    virtual RunView* makeView() = 0;
    // The preview and the view go.
    virtual void dropView();
    // Enter on an idle page that has its view.
    virtual void startRun() = 0;

    // Runs the settings dialog; a new channel drops the view, and a page without one makes it.
    void openSettings();
    // The view made anew for the present channel.
    void remakeView();
    RunView* view() const { return view_.data(); }

private:
    void layoutView();

    Texts texts_;
    QPointer<RunView> view_;
};
