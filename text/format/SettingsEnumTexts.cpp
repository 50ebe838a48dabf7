/*
 * Turns the codes of settings, flags, counts and modules into texts. Most functions hold a small
 * table and hand it with the code to a shared lookup; a row points to a language text or, with a
 * null pointer, carries a fixed or caller-given text. The static tables keep addresses of language
 * texts and not copies of them. Flags and counts are decided by comparison, since their values are
 * not a closed list. Where a setting has both a writing and a returning form, the second runs the
 * first on a new string, so the two cannot differ.
 */
#include "text/format/SettingsEnumTexts.h"

#include <algorithm>

#include "core/util/AbsentValueText.h"
#include "core/util/Printf.h"
#include "text/format/CodeTable.h"
#include "text/format/ReturnedText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/GlobalDlgTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/RecordDlgTexts.h"
#include "text/sections/RunupGlobalsTexts.h"
#include "text/sections/RunupGlobalsTimeUnitsTexts.h"
#include "text/sections/SubtypesTexts.h"
#include "text/sections/TrigDlgTexts.h"

namespace {

// The number itself from `from` on, else the text of the small values.
std::wstring numberOrText(BoundCode value, int64_t from, const LocalizedText& text)
{
    // A missing variable is told apart from a small value: it shows the marker and not the
    // fallback text.
    if (!value.present()) {
        return std::wstring(AbsentValueText);
    }
    // With `from` at 1, a value of 1 gives "1", while 0 and negative values give the fallback
    // text.
    return value.value() >= from ? printfText(L"%d", value.value()) : text.str();
}

// A module's text as a one-word name: line breaks and blanks become '_'.
std::wstring asModuleName(std::wstring text)
{
    // The order matters: line breaks become blanks first, so the second pass catches both. Nothing
    // is merged, so two blanks in a row give two underscores.
    std::replace(text.begin(), text.end(), L'\n', L' ');
    std::replace(text.begin(), text.end(), L' ', L'_');
    return text;
}

} // namespace

void writeTriggerModeText(std::wstring& out, BoundCode mode)
{
    static const CodeText table[] = {
        { 0, &TrigDlgTexts.TrigmodeSingle },
        { 1, &TrigDlgTexts.TrigmodeRetrig },
    };
    writeCodeText(out, mode, table);
}

void writeTriggerSourceText(std::wstring& out, BoundCode source)
{
    // The numbers are the codes held by the setting, so a new source needs a new code and must not
    // renumber the others.
    static const CodeText table[] = {
        { 0, &TrigDlgTexts.TriggerFreerun },
        { 1, &TrigDlgTexts.TriggerExternal },
        { 2, &TrigDlgTexts.TriggerManual },
        { 3, &TrigDlgTexts.TriggerAmplitude },
        { 4, &TrigDlgTexts.TriggerTacho },
        { 5, &TrigDlgTexts.TriggerManualSequential },
    };
    writeCodeText(out, source, table);
}

std::wstring triggerSourceText(BoundCode source)
{
    return returnedText(writeTriggerSourceText, source);
}

void writeRunupModeText(std::wstring& out, BoundCode mode)
{
    static const CodeText table[] = {
        { 0, &TrigDlgTexts.RunupModeAsap },
        { 1, &TrigDlgTexts.RunupModeManual },
        { 2, &TrigDlgTexts.RunupModeSpeed },
        { 3, &TrigDlgTexts.RunupModeTime },
        { 4, &TrigDlgTexts.RunupModeTimeOrSpeed },
    };
    writeCodeText(out, mode, table);
}

void writeTrigEdgeText(std::wstring& out, BoundCode edge)
{
    static const CodeText table[] = {
        { 0, &TrigDlgTexts.ExternalTrigEdgeRising },
        { 1, &TrigDlgTexts.ExternalTrigEdgeFalling },
    };
    writeCodeText(out, edge, table);
}

void writeRecTriggerText(std::wstring& out, BoundCode mode)
{
    // Recorder codes are not those of writeTriggerSourceText: amplitude is 2 here and 3 there, and
    // 2 there means manual. The two tables cannot stand in for each other.
    static const CodeText table[] = {
        { 0, &RecordDlgTexts.RecTriggerFreerun },
        { 1, &RecordDlgTexts.RecTriggerExternal },
        { 2, &RecordDlgTexts.RecTriggerAmplitude },
    };
    writeCodeText(out, mode, table);
}

std::wstring routeStartButtonText(BoundCode button)
{
    static const CodeText table[] = {
        { 0, &GlobalDlgTexts.RouteSTARTButtonStart },
        { 1, &GlobalDlgTexts.RouteSTARTButtonStartNext },
    };
    return lookedUpCodeText(button, table);
}

void writeUnitsSystemText(std::wstring& out, BoundCode system)
{
    static const CodeText table[] = {
        { 0, &GlobalDlgTexts.UnitsMetric },
        { 1, &GlobalDlgTexts.UnitsImperial },
        { 2, &GlobalDlgTexts.UnitsBoth },
    };
    writeCodeText(out, system, table);
}

void writeColorSchemeText(std::wstring& out, BoundCode scheme, std::wstring_view customName)
{
    // Not static, unlike the other tables here: row 2 holds the caller's name, and a static table
    // would keep the view from the first call, which may no longer be valid by the next one.
    const CodeText table[] = {
        { 0, &GlobalDlgTexts.ColorSchemeBlack },
        { 1, &GlobalDlgTexts.ColorSchemeWhite },
        { 2, nullptr, customName },
    };
    writeCodeText(out, scheme, table);
}

std::wstring colorSchemeText(BoundCode scheme, std::wstring_view customName)
{
    return returnedText(writeColorSchemeText, scheme, customName);
}

void writeRecAnalysisStartText(std::wstring& out, BoundCode start)
{
    static const CodeText table[] = {
        { 0, &GlobalDlgTexts.RecAnalysisStartContinue },
        { 1, &GlobalDlgTexts.RecAnalysisStartBegin },
        { 2, &GlobalDlgTexts.RecAnalysisStartAgain },
        { 3, &GlobalDlgTexts.RecAnalysisStartAsk },
    };
    writeCodeText(out, start, table);
}

std::wstring buttonTextColorText(uint32_t colour)
{
    // Rows are matched by their code and not by their position, which lets 0xFFFFFF stand in the
    // second row.
    static const CodeText table[] = {
        { 0, &GlobalDlgTexts.ButtonTextColorBlack },
        { 0xFFFFFF, &GlobalDlgTexts.ButtonTextColorWhite },
    };
    // The lookup takes the address of the parameter, which lives until the finished string is
    // returned.
    return lookedUpCodeText(&colour, table);
}

std::wstring phaseRangeText(BoundCode range)
{
    // Both ranges read the same in every language, so the rows carry literals and a null pointer
    // in place of a language text.
    static const CodeText table[] = {
        { 0, nullptr, L"-180°;180°" },
        { 1, nullptr, L"0°;360°" },
    };
    return lookedUpCodeText(range, table);
}

std::wstring trendLengthText(BoundCode minutes)
{
    // A negative length counts as automatic too, as the test is for 1 or more; 30 gives "30".
    return numberOrText(minutes, 1, RunupGlobalsTexts.TrendLengthMinutesAuto);
}

std::wstring lengthOrUndefText(BoundCode length)
{
    // Same threshold as the trend length, with another text for values below 1.
    return numberOrText(length, 1, RunupGlobalsTexts.LengthUndef);
}

void writeTimeUnitText(std::wstring& out, BoundCode unit)
{
    static const CodeText table[] = {
        { 0, &RunupGlobalsTimeUnitsTexts.Days },
        { 1, &RunupGlobalsTimeUnitsTexts.Hours },
        { 2, &RunupGlobalsTimeUnitsTexts.Minutes },
    };
    writeCodeText(out, unit, table);
}

std::wstring trendTimeAxisText(BoundCode axis)
{
    static const CodeText table[] = {
        { 0, &RunupGlobalsTexts.TrendTimeAxeRelative },
        { 1, &RunupGlobalsTexts.TrendTimeAxeRealTime },
    };
    return lookedUpCodeText(axis, table);
}

// Compared directly and not looked up in a table, because a table would know just the codes it
// lists, while 2 or -1 must also read as on.
void writeOnOffText(std::wstring& out, BoundCode flag)
{
    // Without this test a missing flag could not be told from one that is off.
    if (!flag.present()) {
        out = AbsentValueText;
        return;
    }
    out = flag.value() != 0 ? CommonTexts.On : CommonTexts.Off;
}

std::wstring onOffText(BoundCode flag)
{
    return returnedText(writeOnOffText, flag);
}

void writeYesNoText(std::wstring& out, BoundCode flag)
{
    // As in writeOnOffText, a missing flag gives the marker and not "no".
    if (!flag.present()) {
        out = AbsentValueText;
        return;
    }
    out = flag.value() != 0 ? CommonTexts.Yes : CommonTexts.No;
}

std::wstring yesNoText(BoundCode flag)
{
    return returnedText(writeYesNoText, flag);
}

void writeCountOrOffText(std::wstring& out, BoundCode count)
{
    // The threshold is 2, where the lengths above use 1, so a count of 1 gives the "off" text and
    // 2 gives "2". A missing count still gives the marker.
    out = numberOrText(count, 2, CommonTexts.Off);
}

std::wstring subtypeText(int32_t subtype)
{
    // From 2 to 13 the same four measurements repeat in steps of four: BEARING is 3, 7 and 11. The
    // last group has two members, so the step fails there: 11 + 4 is 15, which is OVERALL_SPEC.
    // Codes cannot be computed from a group and a member throughout.
    static const CodeText table[] = {
        { 0, &SubtypesTexts.GENERAL },
        { 1, &SubtypesTexts.SPEED },
        { 2, &SubtypesTexts.ISO_RMS },
        { 3, &SubtypesTexts.BEARING_RMS },
        { 4, &SubtypesTexts.LBEARING_RMS },
        { 5, &SubtypesTexts.OVERALL_RMS },
        { 6, &SubtypesTexts.ISO_0P },
        { 7, &SubtypesTexts.BEARING_0P },
        { 8, &SubtypesTexts.LBEARING_0P },
        { 9, &SubtypesTexts.OVERALL_0P },
        { 10, &SubtypesTexts.ISO_TIME },
        { 11, &SubtypesTexts.BEARING_TIME },
        { 12, &SubtypesTexts.LBEARING_TIME },
        { 13, &SubtypesTexts.OVERALL_TIME },
        { 14, &SubtypesTexts.ISO_SPEC },
        { 15, &SubtypesTexts.OVERALL_SPEC },
    };
    return lookedUpCodeText(&subtype, table);
}

std::wstring moduleTitleText(int32_t module)
{
    // The numbers must match the table in moduleNameText; a new module needs a row in both. Row 0
    // takes its text from the menu's section and the others from the modules' section.
    static const CodeText table[] = {
        { 0, &MenuTexts.MainScreen },
        { 1, &ModulsTexts.Analyzer },
        { 2, &ModulsTexts.Route },
        { 3, &ModulsTexts.Runup },
        { 4, &ModulsTexts.Balancer },
        { 5, &ModulsTexts.Recorder },
        { 6, &ModulsTexts.Stethoscope },
        { 7, &ModulsTexts.Lubri },
        { 8, &ModulsTexts.MORAV },
        { 9, &ModulsTexts.Octave },
        { 10, &ModulsTexts.Calibration },
        { 11, &ModulsTexts.BumpTest },
        { 12, &ModulsTexts.Wex },
        { 13, &ModulsTexts.Tests },
        { 14, &ModulsTexts.Ultrasound },
    };
    // Searches for the row itself because an unknown number has to give an empty string here,
    // where the other tables' lookup gives the marker.
    const CodeText* row = findCode(&module, table);
    // The title follows the language, so it can contain blanks and line breaks that have to be
    // replaced.
    return row ? asModuleName(std::wstring(codeText(*row))) : std::wstring();
}

std::wstring moduleNameText(int32_t module)
{
    // Fixed literals that do not change with the language, unlike the titles, which makes them the
    // form to use where a name has to stay the same. They contain no blanks, so asModuleName is
    // not needed.
    static const CodeText table[] = {
        { 0, nullptr, L"mainscreen" },
        { 1, nullptr, L"analyzer" },
        { 2, nullptr, L"route" },
        { 3, nullptr, L"runup" },
        { 4, nullptr, L"balancer" },
        { 5, nullptr, L"recorder" },
        { 6, nullptr, L"stethoscope" },
        { 7, nullptr, L"lubri" },
        { 8, nullptr, L"morav" },
        { 9, nullptr, L"octave" },
        { 10, nullptr, L"calib" },
        { 11, nullptr, L"bumptest" },
        { 12, nullptr, L"wex" },
        { 13, nullptr, L"tests" },
        { 14, nullptr, L"ultrasound" },
    };
    const CodeText* row = findCode(&module, table);
    return row ? std::wstring(codeText(*row)) : std::wstring();
}

std::wstring noticesMarkText(bool hasNotices)
{
    const std::wstring& notices = MenuProjectTexts.Notices;
    // front() is undefined on an empty string, so a language without this text shows no mark at
    // all.
    if (!hasNotices || notices.empty()) {
        return {};
    }
    // Takes the first character of the translated word, so the letter changes with the language.
    return printfText(L"(%c)", notices.front());
}
