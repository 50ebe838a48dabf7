/*
 * Holds the WEX section's texts, registered and declared from one macro table that mixes two-line
 * key captions, entry titles and messages.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The deflection-shape module: soft-key captions (views, saving with the phase turned by 180
// degrees, animation, blinking and hiding of directions), entry titles and messages.
#define WEX_TEXTS(TEXT) \
    TEXT(ButtonView, L"View") \
    TEXT(ButtonFit, L"Fit") \
    TEXT(ButtonSave, L"Save") \
    TEXT(ButtonSave180, L"Save\n180°", L"save with the phase turned by 180°") \
    TEXT(Button180On, L"180°\nOn", L"turns the 180° phase turn on") \
    TEXT(Button180Off, L"180°\nOff", L"turns the 180° phase turn off") \
    TEXT(ButtonStartAnimation, L"Start\nAnimation") \
    TEXT(ButtonStopAnimation, L"Stop\nAnimation") \
    TEXT(ButtonEnterDirection, L"Enter\nDirection") \
    TEXT(ButtonBlinkOn, L"Blink\nOn", L"turns blinking on") \
    TEXT(ButtonBlinkOff, L"Blink\nOff", L"turns blinking off") \
    TEXT(ButtonHideOn, L"Hide\nOn", L"turns hiding on") \
    TEXT(ButtonHideOff, L"Hide\nOff", L"turns hiding off") \
    TEXT(DirectionNumber, L"Direction number") \
    TEXT(Direction, L"Direction") \
    TEXT(Point, L"Point") \
    TEXT(Zoom, L"Zoom") \
    TEXT(Move, L"Move") \
    TEXT(Rotate, L"Rotate") \
    TEXT(WEXSettings, L"WEX\nSettings") \
    TEXT(Reference, L"Reference Direction") \
    TEXT(Freq, L"Frequency for Animation") \
    TEXT(ParamChanged, L"Parameters was changed. All measurements will be deleted.") \
    TEXT(RefDirNtf, L"Reference direction selected.\nMeasurement is not possible.") \
    TEXT(DirsHidden, L"Measured directions are hidden.") \
    TEXT(DirsBlinking, L"Unmeasured directions are blinking.") \
    TEXT(PhaseShift180, L"Phase shift 180°") \
    TEXT(ProjectExists, L"Project %s exists.", L"%s: project name") \
    TEXT(RewriteGeometryQuestion, L"Rewrite the geometry?")

class WEXSection : public LanguageSection {
public:
    WEXSection()
        : LanguageSection(L"WEX")
    {
        // The On and Off captions come in pairs and name what pressing the key does, not the
        // present state. While blinking is off, the fitting caption is therefore ButtonBlinkOn. A
        // translation should keep that sense, which the notes in the table spell out.
        ORV_REGISTER_TEXTS(WEX_TEXTS);
    }

    // ProjectExists is the one row with a placeholder: a project called Fan gives "Project Fan
    // exists." The question about rewriting the geometry is a separate text, so the two can be
    // translated and shown independently.
    ORV_DECLARE_TEXTS(WEX_TEXTS)
};

extern WEXSection WEXTexts;
