/*
 * Declares the section "BalancerError" with eleven fixed sentences and phrases, none of which
 * takes a value. TrialPosition and TrialLowEffect begin alike, but only the first also asks for
 * the trial weight to be moved.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The balancer's error and warning messages; the status texts put some of them behind the plane
// number.
#define BALANCER_ERROR_TEXTS(TEXT) \
    TEXT(UnstablePhase, L"The phase is unstable.") \
    TEXT(NoMoreRuns, L"Measurement required for next screen.") \
    TEXT(TrialPosition, L"The effect of trial weight is low. Change it's location.") \
    TEXT(TrialLowEffect, L"The effect of trial weight is low.") \
    TEXT(CannotContinue, L"You cannot continue with such measurement values.") \
    TEXT(AmplChangeVector, L"ampl vector change") \
    TEXT(Speed, L"Unacceptable speed change") \
    TEXT(UndefVals, L"Undefined values") \
    TEXT(TrialNotDefined, L"Trial not defined") \
    TEXT(AmplitudeError, L"Amplitude error") \
    TEXT(DynamicFactorError, L"Dynamic factor error")

class BalancerErrorSection : public LanguageSection {
public:
    BalancerErrorSection()
        : LanguageSection(L"BalancerError")
    {
        // Registers the rows in table order; a message added to the table needs no further line
        // here or among the members.
        ORV_REGISTER_TEXTS(BALANCER_ERROR_TEXTS);
    }

    ORV_DECLARE_TEXTS(BALANCER_ERROR_TEXTS)
};

extern BalancerErrorSection BalancerErrorTexts;
