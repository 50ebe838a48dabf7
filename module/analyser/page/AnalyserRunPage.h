#pragma once

#include <memory>

class MeasEngine;

// What the analyser run asks of the page it runs on, beyond the module page's shared run services
// and the open set.
class AnalyserRunPage {
public:
    // The measuring units' driver is there, else told.
    virtual bool unitsReady() = 0;
    // The engine of one run.
    virtual std::unique_ptr<MeasEngine> newRunEngine() = 0;
    // The run ended with nothing to follow it; step: it went through (on to the next item).
    virtual void onRunEnded(bool step) = 0;

protected:
    ~AnalyserRunPage() = default;
};
