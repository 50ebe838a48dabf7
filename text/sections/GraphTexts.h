/*
 * Supplies the short labels of the graph windows for modes, cursor readings and scales through one
 * global section object.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Labels of the graph windows (selection, cursor, zoom and move modes along each axis, position and
// length).
#define GRAPH_TEXTS(TEXT) \
    TEXT(Select, L"Select") \
    TEXT(SelectChannel, L"Select Ch.", L"Ch. abbreviates channel") \
    TEXT(Position, L"Position") \
    TEXT(Trend, L"Trend") \
    TEXT(ZoomX, L"Zoom X") \
    TEXT(ZoomY, L"Zoom Y") \
    TEXT(ZoomZ, L"Zoom Z") \
    TEXT(MoveX, L"Move X") \
    TEXT(MoveY, L"Move Y") \
    TEXT(MoveZ, L"Move Z") \
    TEXT(Cursor, L"Cursor") \
    TEXT(DeltaX, L"Delta X") \
    TEXT(Length, L"Length") \
    TEXT(Of, L"of") \
    TEXT(DecibelScale, L"[dB]", L"unit under the colour scale of a spectrogram") \
    TEXT(AlarmLimits, L"Alarm limits", L"name of the band and lines of a measurement's alarm limits on a trend")

class GraphSection : public LanguageSection {
public:
    GraphSection()
        : LanguageSection(L"Graph")
    {
        ORV_REGISTER_TEXTS(GRAPH_TEXTS);
    }

    // Zoom and move have a whole text per axis instead of a word joined to an axis letter, so a
    // translation may order the words freely. DecibelScale includes its brackets, so none need
    // adding.
    ORV_DECLARE_TEXTS(GRAPH_TEXTS)
};

extern GraphSection GraphTexts;
