/*
 * Holds the SpeedDetection section's four texts, registered and declared from one macro table.
 * They are plain texts without placeholders, so they can be shown without any formatting step.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The messages of the automatic speed detection.
#define SPEED_DETECTION_TEXTS(TEXT) \
    TEXT(SpeedDetection, L"Speed Detection") \
    TEXT(SpeedEntryRequired, L"Speed Entry Required") \
    TEXT(SpeedCouldNotBeDetected, L"Speed could not be detected") \
    TEXT(ImproperSensor, L"Improper sensor")

class SpeedDetectionSection : public LanguageSection {
public:
    SpeedDetectionSection()
        : LanguageSection(L"SpeedDetection")
    {
        ORV_REGISTER_TEXTS(SPEED_DETECTION_TEXTS);
    }

    ORV_DECLARE_TEXTS(SPEED_DETECTION_TEXTS)
};

extern SpeedDetectionSection SpeedDetectionTexts;
