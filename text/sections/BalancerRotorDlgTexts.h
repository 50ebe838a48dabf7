/*
 * Declares the section "BalancerRotorDlg" with three row labels and EnterValue, a prompt kept as a
 * text of its own.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Rows of the rotor settings (mass, correction radius, balance quality grade).
#define BALANCER_ROTOR_DLG_TEXTS(TEXT) \
    TEXT(Mass, L"Rotor Mass") \
    TEXT(Radius, L"Correction Radius") \
    TEXT(EnterValue, L"enter value") \
    TEXT(Quality, L"Balance Quality Grade")

class BalancerRotorDlgSection : public LanguageSection {
public:
    BalancerRotorDlgSection()
        : LanguageSection(L"BalancerRotorDlg")
    {
        // One table feeds both this call and the declarations below, so keys and members cannot
        // drift apart.
        ORV_REGISTER_TEXTS(BALANCER_ROTOR_DLG_TEXTS);
    }

    ORV_DECLARE_TEXTS(BALANCER_ROTOR_DLG_TEXTS)
};

extern BalancerRotorDlgSection BalancerRotorDlgTexts;
