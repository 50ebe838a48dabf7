#pragma once

// What a graph shows in place of its data: "No Data", or the speed notice of a result measured
// outside its speed range, with the unit line "U:" below it.

#include <cstdint>
#include <string>
#include <string_view>

#include "graph/model/SignalWindow.h"

// "No trigger", "Low speed" or "No speed" for a low-speed result, "High speed" for a high-speed
// one; empty for any other.
std::wstring speedNoticeText(uint32_t status, bool triggerControlled, double speed);
// "No Data", with " - " and the note when one is set.
std::wstring noDataText(std::wstring_view note);
// The caption centred in the plot in the title font and colour, then "U:" and the unit on the
// first text line (left out without a unit).
void drawNotice(
    Canvas& canvas, const SignalWindow& plot, std::wstring_view caption, std::wstring_view unit, uint32_t colour);
