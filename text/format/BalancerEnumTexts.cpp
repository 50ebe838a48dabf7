#include "text/format/BalancerEnumTexts.h"

#include "core/util/AbsentValueText.h"
#include "core/util/Printf.h"
#include "text/format/CodeTable.h"
#include "text/format/ReturnedText.h"
#include "text/sections/BalancerBasicDlgTexts.h"
#include "text/sections/BalancerTexts.h"

namespace {

const BalancerBasicDlgSection& texts = BalancerBasicDlgTexts;

std::wstring lookedUp(BoundCode code, std::span<const CodeText> table)
{
    return returnedText(writeCodeText, code, table);
}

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
    return blades.value() >= 3 ? printfText(L"%d", blades.value()) : texts.BladesNone.str();
}

void writeRemoveTrialText(std::wstring& out, BoundCode removeTrial)
{
    static const CodeText table[] = {
        { 0, &texts.RemoveTrialYes },
        { 1, &texts.RemoveTrialNo },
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
        { 1, &texts.PlanesSingle },
        { 2, &texts.PlanesDual },
    };
    return lookedUp(&planes, table);
}

void writeRotorArrangementText(std::wstring& out, BoundCode arrangement)
{
    static const CodeText table[] = {
        { 0, &texts.ImageInsideRotor },
        { 1, &texts.ImageOverhungRotor },
        { 2, &texts.ImageInsideRotor },
        { 3, &texts.ImageOutsideRotors },
        { 4, &texts.ImageUndef },
        { 5, &texts.ImageUndef },
        { 6, &texts.ImageOverhungRotor },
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
        { 0, &texts.LookRight },
        { 1, &texts.LookLeft },
    };
    return lookedUp(side, table);
}

std::wstring rotationText(BoundCode rotation)
{
    static const CodeText table[] = {
        { 0, &texts.RotationCW },
        { 1, &texts.RotationCCW },
    };
    return lookedUp(rotation, table);
}

std::wstring inputsText(BoundCode singleInput)
{
    return flagText(singleInput, texts.InputsSingle, texts.InputsDual);
}

void writeMeasModeText(std::wstring& out, BoundCode mode)
{
    static const CodeText table[] = {
        { 0, &texts.MeasmodeOnlineMeter },
        { 1, &texts.MeasmodeSingle },
    };
    writeCodeText(out, mode, table);
}

std::wstring measModeText(BoundCode mode)
{
    return returnedText(writeMeasModeText, mode);
}

std::wstring balancingMassesText(BoundCode remove)
{
    return flagText(remove, texts.BalancingMassesRemove, texts.BalancingMassesAdd);
}

std::wstring balancerRunText(int32_t run, bool trim)
{
    return printfText(L"%s %d", (trim ? BalancerTexts.Trim : BalancerTexts.Run).str(), run);
}
