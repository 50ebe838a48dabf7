#pragma once

// Texts of the graph properties: cursors, axes, scales and the views of each graph kind. A missing
// variable or a code without a text gives "???".

#include <cstdint>
#include <string>

#include "text/format/BoundCode.h"

void writeScaleModeText(std::wstring& out, BoundCode mode);
// Linear, logarithmic or (2) decibel axis.
void writeAxisScaleText(std::wstring& out, BoundCode scale);
void writeFrespViewText(std::wstring& out, BoundCode view);
// View 0 is the orbit, or the centre line of a centre-line measurement (type 16).
void writeOrbitViewText(std::wstring& out, uint32_t measurementType, BoundCode view);
std::wstring orbitViewText(uint32_t measurementType, BoundCode view);
void writeApsViewText(std::wstring& out, BoundCode view);
std::wstring ordaViewText(BoundCode view);
void writeSpecViewText(std::wstring& out, BoundCode view);
void writeSpecPartText(std::wstring& out, BoundCode part);
void writeAxisZText(std::wstring& out, BoundCode axis);
// Spectrum cursors (single, harmonic, sideband, delta) and time cursors (single, periodic, delta).
void writeCursorKindText(std::wstring& out, BoundCode kind);
void writeCursorTypeText(std::wstring& out, BoundCode type);
// The quantity the primary cursor reads: coherence (2), else imaginary or real part in view 1 (real
// and imaginary), phase or amplitude in the other views.
void writePrimaryCursorText(std::wstring& out, uint32_t view, BoundCode quantity);
std::wstring primaryCursorText(uint32_t view, BoundCode quantity);
// The probe the cursor follows: B or A in view 1 (probes), Y or X in the other views.
void writeCursorAxisText(std::wstring& out, uint32_t view, BoundCode axis);
std::wstring cursorAxisText(uint32_t view, BoundCode axis);
