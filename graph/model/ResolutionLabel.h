#pragma once

// The header label of a graph that shows the time one result spans (" T:12.8s") and, while a long
// result is being measured, the running count against it (" T: 5s/12.8s").

#include <string>

class ResolutionLabel {
public:
    ResolutionLabel() { setResolution(0.0); }

    // A resolution of 0 or below shows nothing.
    void setResolution(double seconds);
    void reset();
    // False when the count is the one shown already.
    bool setCount(int count);

    const std::wstring& text() const { return current; }
    const std::wstring& resolutionText() const { return resolution; }

private:
    std::wstring resolution;
    std::wstring label;
    int countWidth = 1; // digits of the resolution's integer part
    std::wstring current;
    int lastCount = -1;
};
