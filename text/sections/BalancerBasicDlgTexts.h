/*
 * Declares the section "BalancerBasicDlg", a flat table in which a setting's label is followed by
 * the texts of its choices. The choices carry the setting's name in front, as in Planes,
 * PlanesSingle and PlanesDual, but the table itself does not tie them together. "single" and
 * "dual" appear under several keys, so a language can inflect them differently for planes, inputs
 * and measuring mode.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Rows and choices of the balancer's basic settings (planes, rotor picture, view side, rotation,
// trial mass, blades, inputs, channels, measuring mode, balancing masses).
#define BALANCER_BASIC_DLG_TEXTS(TEXT) \
    TEXT(Planes, L"Planes", L"number of balancing planes") \
    TEXT(PlanesSingle, L"single") \
    TEXT(PlanesDual, L"dual") \
    TEXT(Image, L"Image") \
    TEXT(ImageUndef, L"undef") \
    TEXT(ImageOverhungRotor, L"overhung rotor") \
    TEXT(ImageInsideRotor, L"inside rotor") \
    TEXT(ImageOutsideRotors, L"2 outside rotors") \
    TEXT(Look, L"Look") \
    TEXT(LookRight, L"right") \
    TEXT(LookLeft, L"left") \
    TEXT(Rotation, L"Rotation", L"direction of rotation") \
    TEXT(Rot, L"Rot.", L"abbreviation of Rotation, used in the rotor picture") \
    TEXT(RotationCW, L"CW") \
    TEXT(RotationCCW, L"CCW") \
    TEXT(RemoveTrial, L"Remove Trial") \
    TEXT(RemoveTrialYes, L"yes") \
    TEXT(RemoveTrialNo, L"no") \
    TEXT(Blades, L"Blades") \
    TEXT(BladesNone, L"not used") \
    TEXT(BladesEnterNumber, L"enter number") \
    TEXT(Inputs, L"Inputs") \
    TEXT(InputsSingle, L"single") \
    TEXT(InputsDual, L"dual") \
    TEXT(Channel, L"Channel") \
    TEXT(ChannelA, L"Channel A") \
    TEXT(ChannelB, L"Channel B") \
    TEXT(Measmode, L"Meas Mode") \
    TEXT(MeasmodeSingle, L"single") \
    TEXT(MeasmodeOnlineMeter, L"online meter") \
    TEXT(BalancingMasses, L"Balancing Masses") \
    TEXT(BalancingMassesAdd, L"add (mount)") \
    TEXT(BalancingMassesRemove, L"remove (drill)")

class BalancerBasicDlgSection : public LanguageSection {
public:
    BalancerBasicDlgSection()
        : LanguageSection(L"BalancerBasicDlg")
    {
        // The members are declared below but already constructed when this body runs, so addText
        // is given finished objects. A row with a third argument passes it on as the translators'
        // note.
        ORV_REGISTER_TEXTS(BALANCER_BASIC_DLG_TEXTS);
    }

    ORV_DECLARE_TEXTS(BALANCER_BASIC_DLG_TEXTS)
};

extern BalancerBasicDlgSection BalancerBasicDlgTexts;
