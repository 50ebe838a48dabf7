/*
 * Declares the section "Balancer", whose run titles form two series. The P1 keys have one run with
 * a trial mass; the P2 keys have two, one for each plane, and their titles are in the plural.
 * Result and NextResult tell the first balancing mass from a following one. No text here takes a
 * value, so numbers have to be shown beside the texts.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The balancer page: runs of one- and two-plane balancing, results, trial mass, the value labels of
// its windows and the questions about deleting runs.
#define BALANCER_TEXTS(TEXT) \
    TEXT(Error, L"Balancing Error") \
    TEXT(Warning, L"Balancing Warning") \
    TEXT(EnterValues, L"Enter values") \
    TEXT(EnterTrialMass, L"Enter trial mass weight") \
    TEXT(P1Run1, L"Initial measurement") \
    TEXT(P1RunTrial, L"Measurement with trial") \
    TEXT(P1RunEffect, L"Balancing effect measurement") \
    TEXT(P2Run1, L"Initial measurements") \
    TEXT(P2RunTrial1, L"Measurements with trial in plane1") \
    TEXT(P2RunTrial2, L"Measurements with trial in plane2") \
    TEXT(P2RunEffect, L"Balancing effect measurements") \
    TEXT(Result, L"Weight and position of balancing mass") \
    TEXT(NextResult, L"Weight and position of next balancing mass") \
    TEXT(RemoveTrial, L"Remove trial mass") \
    TEXT(DoNotRemoveTrial, L"Do not remove trial mass") \
    TEXT(WithTrial, L"Trial mass kept") \
    TEXT(WithoutTrial, L"Trial mass removed") \
    TEXT(Plane, L"Plane") \
    TEXT(Ampl, L"Amplitude:") \
    TEXT(Phase, L"Phase:") \
    TEXT(Speed, L"Speed:") \
    TEXT(DFA, L"DFA", L"dynamic factor amplitude; at most 5 letters") \
    TEXT(DFP, L"DFP", L"dynamic factor phase; at most 5 letters") \
    TEXT(Trial, L"Trial:") \
    TEXT(RecommendedTrial, L"Recommended:") \
    TEXT(TrialPosition, L"Trial Mass Position") \
    TEXT(Weight, L"Weight:") \
    TEXT(Angle, L"Angle:") \
    TEXT(Blade, L"Blade:") \
    TEXT(Effect, L"Effect:") \
    TEXT(Quality, L"Bal.Quality:") \
    TEXT(Run, L"Run") \
    TEXT(Trim, L"Trim") \
    TEXT(DeleteNext, L"Delete next runs?") \
    TEXT(DeleteAll, L"Delete all runs?")

class BalancerSection : public LanguageSection {
public:
    BalancerSection()
        : LanguageSection(L"Balancer")
    {
        // For DFA and DFP the limit of five letters is passed on as a note to translators. Labels
        // such as "Phase:" include their colon, so a translation has to bring its own.
        ORV_REGISTER_TEXTS(BALANCER_TEXTS);
    }

    ORV_DECLARE_TEXTS(BALANCER_TEXTS)
};

extern BalancerSection BalancerTexts;
