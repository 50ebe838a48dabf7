/*
 * Puts error codes, device states and status words into the user's language. A buffer error
 * indexes a list of texts, a device state runs through comparisons, and a status word is tested
 * condition by condition until the first match. Two functions read status words, and they differ
 * in order and in what they report, so one word can give two different texts. The balancer's
 * complaints share one helper and differ only in the text they pass.
 */
#include "text/format/StatusText.h"

#include "core/config/DisplayFormats.h"
#include "core/result/ResultHeader.h"
#include "core/result/ResultStatus.h"
#include "core/util/AbsentValueText.h"
#include "core/util/Printf.h"
#include "text/format/ReturnedText.h"
#include "text/sections/BalancerErrorTexts.h"
#include "text/sections/BalancerTexts.h"
#include "text/sections/BufferErrorTexts.h"
#include "text/sections/DeviceMsgTexts.h"
#include "text/sections/ErrorTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/SignalSourceTexts.h"

namespace {

constexpr int32_t LastInitialisationState = 17;
constexpr int32_t MemoryState = 19;

std::wstring planeText(int32_t plane, const LocalizedText& complaint)
{
    // Plane indexes start at 0 but are shown from 1, so index 1 gives "Plane 2".
    return printfText(k6200::displayFormats::labelNumberText(), BalancerTexts.Plane.str(), plane + 1,
        complaint.str());
}

} // namespace

void writeBufferErrorText(std::wstring& out, const int32_t* code)
{
    if (code == nullptr) {
        out = AbsentValueText;
        return;
    }
    const auto& texts = BufferErrorTexts.texts;
    // The last text serves for each code outside the list, negative ones included, so a new text
    // has to go in before it.
    const bool known = *code >= 0 && static_cast<size_t>(*code) < texts.size();
    out = texts[known ? static_cast<size_t>(*code) : texts.size() - 1];
}

void writeDeviceStateText(std::wstring& out, int32_t state)
{
    // Covers negative states as well. State 18 lies between the two constants, matches neither,
    // and ends in the unknown error.
    if (state < LastInitialisationState) {
        out = printfText(L"%s (2)", DeviceMsgTexts.Init.str());
    } else if (state == LastInitialisationState) {
        out = printfText(L"%s (1)", DeviceMsgTexts.Init.str());
    } else if (state == MemoryState) {
        out = ErrorTexts.Memory;
    } else {
        out = ErrorTexts.Unknown;
    }
}

std::wstring deviceStateText(int32_t state)
{
    return returnedText(writeDeviceStateText, state);
}

std::wstring noUnitText()
{
    return printfText(std::wstring_view(DeviceMsgTexts.NoUnit), MenuTexts.Global.str(), SignalSourceTexts.SignalSource.str());
}

std::wstring resultFlagsText(uint32_t status)
{
    // Zero has to leave first, or it would reach the marker at the end, which stands for a
    // non-zero word that no test recognises.
    if (status == 0) {
        return {};
    }
    // The order of the tests is the priority: a word with both an ICP error and an overload gives
    // the ICP text alone.
    if (hasIcpError(status)) {
        return ErrorTexts.Icp;
    }
    if (hasOverload(status)) {
        return ErrorTexts.Overload;
    }
    if (hasHighSpeed(status)) {
        return ErrorTexts.HiSpeed;
    }
    if (hasLowSpeed(status)) {
        return ErrorTexts.LoSpeed;
    }
    if (hasUnstableAmplitude(status)) {
        return ErrorTexts.UnstableAmplitude;
    }
    if (hasUnstablePhase(status)) {
        return ErrorTexts.UnstablePhase;
    }
    if (hasUnstableSpeed(status)) {
        return ErrorTexts.UnstableSpeed;
    }
    return std::wstring(AbsentValueText);
}

void writeResultStatusText(std::wstring& out, const ResultHeader* header)
{
    if (header == nullptr) {
        // Speed is tested ahead of ICP and overload, the reverse of resultFlagsText. A word with
        // low speed and an ICP error gives a speed text here and the ICP text there.
        out = AbsentValueText;
    } else if (hasLowSpeed(header->status)) {
        // The flag alone does not tell a slow shaft from a still one; the stored speed does. A
        // speed of 0 gives the "no speed" text.
        out = header->speed > 0.0 ? ErrorTexts.LoSpeed : ErrorTexts.NoSpeed;
    } else if (hasHighSpeed(header->status)) {
        out = ErrorTexts.HiSpeed;
    } else if (hasIcpError(header->status)) {
        out = ErrorTexts.Icp;
    } else if (hasOverload(header->status)) {
        out = ErrorTexts.Overload;
    } else {
        // Clears what the caller's string held before. Unstable amplitude, phase or speed also end
        // here with an empty text, though resultFlagsText names them.
        out.clear();
    }
}

std::wstring resultStatusText(const ResultHeader* header)
{
    return returnedText(writeResultStatusText, header);
}

std::wstring planeSpeedChangeText(int32_t plane)
{
    return planeText(plane, BalancerErrorTexts.Speed);
}

std::wstring planeTrialNotDefinedText(int32_t plane)
{
    return planeText(plane, BalancerErrorTexts.TrialNotDefined);
}

std::wstring planeUnstablePhaseText(int32_t plane)
{
    return planeText(plane, BalancerErrorTexts.UnstablePhase);
}

std::wstring planeDynamicFactorErrorText(int32_t plane)
{
    return planeText(plane, BalancerErrorTexts.DynamicFactorError);
}
