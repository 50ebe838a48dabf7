#pragma once

#include <QWidget>

// The view of a channel page's run (see ScreenModulChannelView).
class RunView : public QWidget {
public:
    using QWidget::QWidget;

    // Everything shown anew (start, resize, settings, end of a run).
    virtual void refreshAll() = 0;
    // The page's tick: what the run brought.
    virtual void refresh() = 0;
};
