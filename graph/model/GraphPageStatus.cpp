/*
 * Builds the two status texts from plain state values; the first matching special case replaces
 * the whole text.
 */
#include "graph/model/GraphPageStatus.h"

#include "text/format/DateText.h"
#include "text/sections/AnalyzerTexts.h"
#include "text/sections/SignalSourceTexts.h"

std::wstring pageStatusText(bool recordPreview, int pageCount, int selected, bool maximised)
{
    // The preview strip wins over the page count, so it is reported even with no graphs.
    if (recordPreview)
        return SignalSourceTexts.Record;
    if (pageCount <= 0)
        return AnalyzerTexts.NoMeasurement;
    std::wstring text
        = AnalyzerTexts.Graph.str() + L" " + std::to_wstring(selected + 1) + L" / " + std::to_wstring(pageCount);
    if (maximised)
        text += L" " + AnalyzerTexts.Maximalized.str();
    return text;
}

std::wstring trendStatusText(const TrendState& state, int selectedResult, int resultCount)
{
    // A start after the end marks an empty trend; start equal to end still gives a text.
    if (state.start > state.end)
        return {};
    std::wstring text = state.relativeTime ? durationText(state.position - state.start)
                                           : fileTimeText(fileTimeFromTicks(state.position));
    // Indexes count from 0, the text from 1: result 2 of 7 reads " (3/7)".
    if (selectedResult >= 0)
        text += L" (" + std::to_wstring(selectedResult + 1) + L"/" + std::to_wstring(resultCount) + L")";
    return text;
}
