#pragma once

#include <QPointer>

#include <vector>

#include "ui/model/LauncherGrid.h"
#include "ui/pages/Screen.h"
#include "ui/pictures/Picture.h"

class Icon;

// The start page: a grid of module icons from which the user opens a module, the sensors and global
// menus, the Remote key, and hidden keys pressed while F10 is held (F5: the settings copy on the data
// disc; F6: the mouse cursor shown or hidden; F2, F7 and F8: the ultrasound, self-test and
// deflection-shape modules, which have no icon). Back from here ends the program.
class ScreenLauncher : public Screen {
public:
    ScreenLauncher() = default;
    ~ScreenLauncher() override;

    void onEnter() override { }
    void onLeave() override { }
    std::wstring title() const override { return {}; }
    int statusRowCount() const override { return 1; }
    void updateSoftKeys() override;
    void updateStatusBar() override;
    bool openMenu1() override;
    bool openMenu2() override;
    bool openMenu3() override;
    bool openMenu4() override;
    bool goBack() override;
    bool onArrowKey(uint32_t virtualKey) override;
    bool onEnterKey() override;
    bool onEscKey() override { return true; }
    bool onTabKey() override;
    bool onF2Key() override;
    bool onF3Key() override;
    bool onF10Key() override;

    // Enter or a click: asks the main window to open the focused icon's module.
    void openFocusedModule();
    int focusedIndex() const;
    // The focused icon, else the one the focus goes back to when the page gets it again (after a
    // menu, list or dialog).
    int selectedIndex() const;
    const LauncherGrid& grid() const { return grid_; }
    int firstIcon() const { return firstIcon_; }
    Icon* icon(int index) const;
    int iconCount() const { return static_cast<int>(icons_.size()); }

    // The module whose icon had the focus when the last launcher closed.
    static int lastLauncherModule();

protected:
    void onCreate() override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutIcons();
    void showPageOf(int index);
    void focusIcon(int index);
    // The settings file in use, copied to the data disc after a question.
    void exportConfiguration();
    void toggleMouseCursor();
    // A module without an icon, opened by its key while F10 is held.
    void openHiddenModule(int module);

    Picture background_;
    Picture frame_;
    Picture focusedFrame_;
    LauncherGrid grid_;
    int firstIcon_ = 0;
    int selected_ = 0;
    std::vector<QPointer<Icon>> icons_;
};
