/*
 * Declares the section "BalancerProtocol", which mixes plain labels with formats. Trial2 and
 * TrialRun2 take the plane number as %d, the three Trim texts take a %d in brackets, and Saved and
 * NotSaved take a %s. Code that fills them in must pass exactly these values, and a translation
 * must keep them.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The texts of the balancing report and the messages about saving it.
#define BALANCER_PROTOCOL_TEXTS(TEXT) \
    TEXT(BalancingBy, L"balancing made by") \
    TEXT(ProtocolBy, L"protocol made by") \
    TEXT(Name, L"Name") \
    TEXT(DateTime, L"Date, time") \
    TEXT(Planes, L"Planes") \
    TEXT(Speed, L"Speed") \
    TEXT(RemoveTrial, L"Remove trial mass:") \
    TEXT(Blades, L"Count of blades:") \
    TEXT(Plane, L"Plane") \
    TEXT(Unbal1, L"Initial unbalance") \
    TEXT(Trial, L"Trial mass") \
    TEXT(Trial2, L"Trial mass in plane %d") \
    TEXT(TrialRun, L"Trial run") \
    TEXT(TrialRun2, L"Trial run (mass in plane %d)") \
    TEXT(Mass, L"Correction mass") \
    TEXT(MassTrialKept, L"Correction mass (trial mass kept)") \
    TEXT(TrimMass, L"Trim mass [%d]") \
    TEXT(TrimRunAndSuccess, L"Trim run [%d] and success") \
    TEXT(TrimRunAndSuceessQuality, L"Trim run [%d], success, bal.quality") \
    TEXT(TestRunAndSuccess, L"Test run and success") \
    TEXT(TestRunAndSuccessQuality, L"Test run, success, bal.quality") \
    TEXT(Notes, L"Notes") \
    TEXT(Blade, L"Blade") \
    TEXT(DF, L"DF", L"dynamic factor") \
    TEXT(measured, L"measured") \
    TEXT(entered, L"entered") \
    TEXT(NotUsed, L"Not used") \
    TEXT(Saved, L"%s saved") \
    TEXT(NotSaved, L"%s not saved")

class BalancerProtocolSection : public LanguageSection {
public:
    BalancerProtocolSection()
        : LanguageSection(L"BalancerProtocol")
    {
        // Keys are matched with their case, so measured and entered must stand in lower case in a
        // language file too. Planes and Speed also occur in other sections without a clash,
        // because a key counts only within its own section.
        ORV_REGISTER_TEXTS(BALANCER_PROTOCOL_TEXTS);
    }

    ORV_DECLARE_TEXTS(BALANCER_PROTOCOL_TEXTS)
};

extern BalancerProtocolSection BalancerProtocolTexts;
