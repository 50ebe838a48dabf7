/*
 * Turns the codes of the balancer's settings into display texts, nearly all from the
 * BalancerBasicDlgTexts section. Codes with listed meanings have a static table that is handed to
 * a shared lookup; two-way flags go through flagText instead. Where a setting has both a write
 * function and a returning one, the table sits in the write function and the other calls it
 * through returnedText, so the two cannot differ.
 */
#include "text/format/BalancerEnumTexts.h"

#include "core/util/AbsentValueText.h"
#include "core/util/Printf.h"
#include "text/format/CodeTable.h"
#include "text/format/ReturnedText.h"
#include "text/sections/BalancerBasicDlgTexts.h"
#include "text/sections/BalancerTexts.h"

namespace {

const BalancerBasicDlgSection& balancerTexts = BalancerBasicDlgTexts;

// Any value other than 0 counts as set, so 2 gives the same text as 1. Only a missing flag gives
// AbsentValueText.
std::wstring flagText(BoundCode flag, const LocalizedText& set, const LocalizedText& clear)
{
    if (!flag.present()) {
        return std::wstring(AbsentValueText);
    }
    return flag.value() != 0 ? set : clear;
}

} // namespace

std::wstring bladeCountText(BoundCode blades)
{
    if (!blades.present()) {
        return std::wstring(AbsentValueText);
    }
    // 3 gives "3"; 2, 0 and negative values give the text for no blades.
    return blades.value() >= 3 ? printfText(L"%d", blades.value()) : balancerTexts.BladesNone.str();
}

void writeRemoveTrialText(std::wstring& out, BoundCode removeTrial)
{
    // Code 0 means yes and 1 means no, the reverse of a usual flag, so flagText would need its two
    // texts swapped here.
    static const CodeText table[] = {
        { 0, &balancerTexts.RemoveTrialYes },
        { 1, &balancerTexts.RemoveTrialNo },
    };
    writeCodeText(out, removeTrial, table);
}

std::wstring removeTrialText(BoundCode removeTrial)
{
    return returnedText(writeRemoveTrialText, removeTrial);
}

std::wstring planesText(int32_t planes)
{
    static const CodeText table[] = {
        { 1, &balancerTexts.PlanesSingle },
        { 2, &balancerTexts.PlanesDual },
    };
    // planes is a plain number that is always there, so its address is passed where the other
    // functions pass a BoundCode.
    return lookedUpCodeText(&planes, table);
}

void writeRotorArrangementText(std::wstring& out, BoundCode arrangement)
{
    static const CodeText table[] = {
        { 0, &balancerTexts.ImageInsideRotor },
        { 1, &balancerTexts.ImageOverhungRotor },
        { 2, &balancerTexts.ImageInsideRotor },
        { 3, &balancerTexts.ImageOutsideRotors },
        { 4, &balancerTexts.ImageUndef },
        { 5, &balancerTexts.ImageUndef },
        { 6, &balancerTexts.ImageOverhungRotor },
    };
    writeCodeText(out, arrangement, table);
}

std::wstring rotorArrangementText(BoundCode arrangement)
{
    return returnedText(writeRotorArrangementText, arrangement);
}

std::wstring lookSideText(BoundCode side)
{
    static const CodeText table[] = {
        { 0, &balancerTexts.LookRight },
        { 1, &balancerTexts.LookLeft },
    };
    return lookedUpCodeText(side, table);
}

std::wstring rotationText(BoundCode rotation)
{
    static const CodeText table[] = {
        { 0, &balancerTexts.RotationCW },
        { 1, &balancerTexts.RotationCCW },
    };
    return lookedUpCodeText(rotation, table);
}

std::wstring inputsText(BoundCode singleInput)
{
    // The code is a flag, not a number of inputs: 1 gives the text for a single input, 0 the one
    // for two.
    return flagText(singleInput, balancerTexts.InputsSingle, balancerTexts.InputsDual);
}

void writeMeasModeText(std::wstring& out, BoundCode mode)
{
    static const CodeText table[] = {
        { 0, &balancerTexts.MeasmodeOnlineMeter },
        { 1, &balancerTexts.MeasmodeSingle },
    };
    writeCodeText(out, mode, table);
}

std::wstring measModeText(BoundCode mode)
{
    return returnedText(writeMeasModeText, mode);
}

std::wstring balancingMassesText(BoundCode remove)
{
    return flagText(remove, balancerTexts.BalancingMassesRemove, balancerTexts.BalancingMassesAdd);
}

std::wstring balancerRunText(int32_t run, bool trim)
{
    // The word comes from BalancerTexts, not from the dialog section used above. The number is
    // printed as given, with nothing added: run 0 shows 0.
    return printfText(L"%s %d", (trim ? BalancerTexts.Trim : BalancerTexts.Run).str(), run);
}
