/*
 * Keeps the text of a time label ready, so that text() only hands it out. setResolution builds the
 * plain label, setCount replaces it with the running form, and reset brings the plain one back.
 */
#include "graph/model/ResolutionLabel.h"

#include "core/settings/GlobalSettings.h"
#include "text/format/NumberText.h"

void ResolutionLabel::setResolution(double seconds)
{
    if (seconds <= 0.0) {
        resolution.clear();
        label.clear();
        countWidth = 1;
    } else {
        resolution = numberText(seconds, GlobalSettings::live().precisionParams, true, true, false);
        label = L" T:" + resolution + L"s";
        // The fraction is cut off: 12.8 gives "12", so counts are padded to 2 characters and the
        // label keeps its length while counting.
        countWidth = static_cast<int>(std::to_wstring(static_cast<long long>(seconds)).size());
    }
    reset();
}

void ResolutionLabel::reset()
{
    current = label;
    // -1 differs from every count from 0 up, so the next setCount always rebuilds the text.
    lastCount = -1;
}

bool ResolutionLabel::setCount(int count)
{
    if (count == lastCount)
        return false;
    lastCount = count;
    std::wstring number = std::to_wstring(count);
    if (static_cast<int>(number.size()) < countWidth)
        number.insert(0, countWidth - number.size(), L' ');
    current = L" T:" + number + L"s/" + resolution + L"s";
    return true;
}
