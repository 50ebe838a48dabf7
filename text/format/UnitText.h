#pragma once

// Texts of physical units, unit labels of axes and rows, and the messages about units a
// measurement cannot take.

#include <cstdint>
#include <string>

#include "text/format/BoundCode.h"

namespace k6200 {
struct Unit;
}

// The unit as shown: "mm/s", " 2g" (a text that begins with a digit gets a blank in front), "-"
// for an empty text; "???" without a unit.
void writeUnitText(std::wstring& out, const k6200::Unit* unit);
std::wstring unitText(const k6200::Unit* unit);
// A user unit's own text.
void writeUserUnitText(std::wstring& out, const k6200::Unit* unit);
std::wstring userUnitText(const k6200::Unit* unit);
// The unit table's name of a unit type; a type outside the table is "not unit".
std::wstring unitTableNameText(const int32_t* type);
// The decibel reference in the unit ("1e-06mm/s"); empty without a unit.
std::wstring decibelReferenceText(const k6200::Unit* unit);

// The label of a value axis or row: the text given, or else the unit's text, followed by the
// detection ("mm/s 0-P"); "dB" (with showReference "dB/" and the reference) when asked for dB or
// when the axis scale is the decibel scale (2); empty when hidden or without a unit.
void writeUnitLabel(std::wstring& out, const k6200::Unit* unit, BoundCode detection, BoundCode axisScale, bool hidden,
    bool decibel, bool showReference, const wchar_t* text);
std::wstring unitLabelText(const k6200::Unit* unit, BoundCode detection, BoundCode axisScale, bool hidden,
    bool decibel, bool showReference, const wchar_t* text);
// The same with the detector of a measurement definition ("True 0-P").
void writeUnitLabelOfKind(std::wstring& out, const k6200::Unit* unit, BoundCode detection, BoundCode axisScale,
    bool hidden, bool decibel, bool showReference, const wchar_t* text);
std::wstring unitLabelOfKindText(const k6200::Unit* unit, BoundCode detection, BoundCode axisScale, bool hidden,
    bool decibel, bool showReference, const wchar_t* text);

// Row labels with a unit.
std::wstring sensitivityLabel(const wchar_t* unitText);
// In mA per unit when the DC inputs measure current.
std::wstring dcSensitivityLabel(const wchar_t* unitText);
std::wstring dcOffsetLabel();
std::wstring speedChangeLabel();
std::wstring samplingFrequencyLabel();
std::wstring powerFrequencyLabel(const wchar_t* unitText);
std::wstring amplitudeTriggerLevelLabel(const k6200::Unit* unit);

// "overall in mm/s is not available", and the same for a unit the sensor's unit cannot give.
std::wstring unitNotAvailableText(uint32_t measurementType, const k6200::Unit* unit);
std::wstring unitUnrelatedText(
    uint32_t measurementType, const k6200::Unit* unit, const k6200::Unit* sensorUnit, const uint8_t* channel);
