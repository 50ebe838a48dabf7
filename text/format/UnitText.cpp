/*
 * Writes units and the captions that contain them. A unit's 8-bit text is decoded with its code
 * page, and labels, sensor captions and messages build on the result. Both families of axis labels
 * run through one function and differ only in the routine that names the detector. Some captions
 * also read live state, such as the DC input's mode, so they have to be built again when it
 * changes.
 */
#include "text/format/UnitText.h"

#include "core/instrument/InstrumentState.h"
#include "core/units/DisplayUnits.h"
#include "core/units/Unit.h"
#include "core/util/AbsentValueText.h"
#include "core/util/CodePageText.h"
#include "core/util/Printf.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/NumberText.h"
#include "text/format/ReturnedText.h"
#include "text/lang/FillText.h"
#include "text/sections/GlobalDlgTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/RecordDlgTexts.h"
#include "text/sections/SensorDlgTexts.h"
#include "text/sections/TrigDlgTexts.h"

namespace {

using WriteDetection = void (*)(std::wstring&, BoundCode);

// Decides in a fixed order: hidden gives nothing, decibels come next and drop the detector, and a
// plain label follows only if there is a unit. `text` replaces the unit's wording but not the unit
// itself, so a text without a unit gives "dB" on a decibel axis and an empty label otherwise.
void writeLabel(std::wstring& out, const k6200::Unit* unit, BoundCode detection, BoundCode axisScale, bool hidden,
    bool decibel, bool showReference, const wchar_t* text, WriteDetection writeDetection)
{
    out.clear();
    if (hidden) {
        return;
    }
    // The null test keeps unitText from putting its missing-unit marker into the label.
    std::wstring label = text ? std::wstring(text) : unit ? unitText(unit) : std::wstring();
    // Scale code 2 asks for decibels just as the flag does; a missing scale leaves the choice to
    // the flag.
    if (decibel || (axisScale.present() && axisScale.value() == 2)) {
        if (unit && showReference) {
            out = printfText(L"dB/%s%s", numberText(unit->decibelReference(), 3, true, true, true), label);
        } else {
            out = L"dB";
        }
        return;
    }
    if (!unit) {
        return;
    }
    // A missing detection leaves the bare unit, without the blank that would separate a detector
    // name.
    if (detection.present()) {
        std::wstring detector;
        writeDetection(detector, detection);
        out = printfText(L"%s %s", label, detector);
    } else {
        out = label;
    }
}

} // namespace

void writeUnitText(std::wstring& out, const k6200::Unit* unit)
{
    // A null unit and a unit with an empty text are different cases: the first gives the absent
    // marker, the second NoValueText below.
    if (unit == nullptr) {
        out = AbsentValueText;
        return;
    }
    // The unit table's texts are written in the system code page whatever the language; only a
    // user's text carries its own.
    out = fromMultiByteText(unit->text(), unit->isUser() ? unit->codePage : SystemAnsiCodePage);
    if (out.empty()) {
        out = NoValueText;
    } else if (out.front() >= L'0' && out.front() <= L'9') {
        // The blank keeps a unit that starts with a digit apart from a number written right before
        // it, as decibelReferenceText does: "1" and "2x" would otherwise read "12x".
        out.insert(out.begin(), L' ');
    }
}

std::wstring unitText(const k6200::Unit* unit)
{
    return returnedText(writeUnitText, unit);
}

void writeUserUnitText(std::wstring& out, const k6200::Unit* unit)
{
    // Reads the user's characters whatever kind the unit is, and in the unit's own code page. An
    // empty text stays empty and no blank is put before a digit, unlike in writeUnitText.
    out = unit ? fromMultiByteText(unit->userChars(), unit->codePage) : std::wstring(AbsentValueText);
}

std::wstring userUnitText(const k6200::Unit* unit)
{
    return returnedText(writeUserUnitText, unit);
}

std::wstring unitTableNameText(const int32_t* type)
{
    if (type == nullptr) {
        return std::wstring(AbsentValueText);
    }
    // A table text, so it is decoded in the system code page, as writeUnitText does for units that
    // are not the user's.
    return fromMultiByteText(k6200::unitTableEntry(*type).text, SystemAnsiCodePage);
}

std::wstring decibelReferenceText(const k6200::Unit* unit)
{
    // Gives nothing rather than the marker, which unitText would append for a null unit.
    if (unit == nullptr) {
        return {};
    }
    // Uses the same number format as the decibel label, so the reference reads alike in both
    // places.
    return numberText(unit->decibelReference(), 3, true, true, true) + unitText(unit);
}

void writeUnitLabel(std::wstring& out, const k6200::Unit* unit, BoundCode detection, BoundCode axisScale, bool hidden,
    bool decibel, bool showReference, const wchar_t* text)
{
    // Differs from writeUnitLabelOfKind in the last argument alone; a change to the label's rules
    // belongs in writeLabel.
    writeLabel(out, unit, detection, axisScale, hidden, decibel, showReference, text, writeDetectionText);
}

std::wstring unitLabelText(const k6200::Unit* unit, BoundCode detection, BoundCode axisScale, bool hidden,
    bool decibel, bool showReference, const wchar_t* text)
{
    return returnedText(writeUnitLabel, unit, detection, axisScale, hidden, decibel, showReference, text);
}

void writeUnitLabelOfKind(std::wstring& out, const k6200::Unit* unit, BoundCode detection, BoundCode axisScale,
    bool hidden, bool decibel, bool showReference, const wchar_t* text)
{
    writeLabel(out, unit, detection, axisScale, hidden, decibel, showReference, text, writeDetectionKindText);
}

std::wstring unitLabelOfKindText(const k6200::Unit* unit, BoundCode detection, BoundCode axisScale, bool hidden,
    bool decibel, bool showReference, const wchar_t* text)
{
    return returnedText(writeUnitLabelOfKind, unit, detection, axisScale, hidden, decibel, showReference, text);
}

std::wstring sensitivityLabel(const wchar_t* unitText)
{
    // The parameter hides the function unitText here, so the caller passes a finished text. Null
    // shows as a dash: "[mV/-]".
    return printfText(L"%s[mV/%s]", SensorDlgTexts.Sensitivity.str(), unitText ? unitText : L"-");
}

std::wstring dcSensitivityLabel(const wchar_t* unitText)
{
    // The mode changes just the electrical part of the caption: "[mV/g]" becomes "[mA/g]".
    if (!k6200::InstrumentState::instance().dcInputInMilliamps) {
        return sensitivityLabel(unitText);
    }
    return printfText(L"%s[mA/%s]", SensorDlgTexts.Sensitivity.str(), unitText ? unitText : L"-");
}

std::wstring dcOffsetLabel()
{
    // Reads the same flag as dcSensitivityLabel, so both DC captions name the same electrical
    // unit.
    const bool current = k6200::InstrumentState::instance().dcInputInMilliamps;
    return printfText(current ? L"%s[mA]" : L"%s[mV]", SensorDlgTexts.Offset.str());
}

std::wstring speedChangeLabel()
{
    return fillText(TrigDlgTexts.RunupSpeed, k6200::speedUnitName());
}

std::wstring samplingFrequencyLabel()
{
    return fillText(RecordDlgTexts.Fs, k6200::frequencyUnitName());
}

std::wstring powerFrequencyLabel(const wchar_t* unitText)
{
    // Without a unit the brackets stay empty, where the sensitivity captions show a dash.
    return printfText(L"%s[%s]", GlobalDlgTexts.PowerFrequency.str(), unitText ? unitText : L"");
}

std::wstring amplitudeTriggerLevelLabel(const k6200::Unit* unit)
{
    // A missing unit is caught here to show NoValueText, since unitText would give the absent
    // marker.
    return printfText(L"%s[%s]", TrigDlgTexts.TresholdLevel.str(), unit ? unitText(unit) : std::wstring(NoValueText));
}

std::wstring unitNotAvailableText(uint32_t measurementType, const k6200::Unit* unit)
{
    return fillText(MessagesTexts.InAdmissibleUnit, dataTypeText(&measurementType), unitText(unit));
}

std::wstring unitUnrelatedText(
    uint32_t measurementType, const k6200::Unit* unit, const k6200::Unit* sensorUnit, const uint8_t* channel)
{
    // Channels are shown from 1, so index 0 gives 1. A null channel gives 0, a number no real
    // channel can have.
    return fillText(MessagesTexts.UnrelatedUnits, dataTypeText(&measurementType), unitText(unit),
        unitText(sensorUnit), channel ? *channel + 1 : 0);
}
