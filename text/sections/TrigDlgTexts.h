/*
 * Holds the TrigDlg section's texts, registered and declared from one macro table.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Rows and choices of the trigger settings (trigger mode and source, pretrigger, run-up mode,
// amplitude and external trigger).
#define TRIG_DLG_TEXTS(TEXT) \
    TEXT(Trigmode, L"Trigger Mode") \
    TEXT(TrigmodeSingle, L"single") \
    TEXT(TrigmodeRetrig, L"retrig") \
    TEXT(Trigger, L"Trigger Source") \
    TEXT(TriggerFreerun, L"freerun") \
    TEXT(TriggerExternal, L"external") \
    TEXT(TriggerTacho, L"tacho") \
    TEXT(TriggerAmplitude, L"amplitude") \
    TEXT(TriggerManual, L"manual") \
    TEXT(TriggerManualSequential, L"manual sequential") \
    TEXT(Pretrig, L"Pretrig[%]") \
    TEXT(RunupMode, L"Runup Mode") \
    TEXT(RunupModeAsap, L"asap") \
    TEXT(RunupModeSpeed, L"speed") \
    TEXT(RunupModeTime, L"time") \
    TEXT(RunupModeTimeOrSpeed, L"time or speed") \
    TEXT(RunupModeManual, L"manual") \
    TEXT(RunupSpeed, L"Speed Change[%s]") \
    TEXT(RunupTime, L"Time Change[s]") \
    TEXT(TresholdLevel, L"Ampl Trig Level") \
    TEXT(TresholdChannel, L"Ampl Trig Channel") \
    TEXT(ExternalTrigEdge, L"External Trig Edge") \
    TEXT(ExternalTrigEdgeRising, L"rising") \
    TEXT(ExternalTrigEdgeFalling, L"falling") \
    TEXT(ExternalTrigLevel, L"External Trig Level[V]")

class TrigDlgSection : public LanguageSection {
public:
    TrigDlgSection()
        : LanguageSection(L"TrigDlg")
    {
        // Brackets hold either a placeholder or a finished unit: "Speed Change[%s]" must be
        // formatted, and RPM gives "Speed Change[RPM]", while "Time Change[s]" and "Pretrig[%]"
        // are final and must not be used as formats.
        ORV_REGISTER_TEXTS(TRIG_DLG_TEXTS);
    }

    // The member names double as keys, so correcting the spelling of TresholdLevel or
    // TresholdChannel would also stop existing language files from matching them.
    ORV_DECLARE_TEXTS(TRIG_DLG_TEXTS)
};

extern TrigDlgSection TrigDlgTexts;
