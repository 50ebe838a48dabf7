#pragma once

// Texts of a measuring channel's ISO machine class and bearing. A missing variable or a code
// without a text gives "???".

#include <string>

#include "text/format/BoundCode.h"

namespace k6200 {
struct BearingSetting;
}

// The machine group: undefined (0) or 1 to 4.
void writeIsoGroupText(std::wstring& out, BoundCode group);
std::wstring isoGroupText(BoundCode group);
void writeFoundationText(std::wstring& out, BoundCode foundation);
std::wstring foundationText(BoundCode foundation);
// The packed class of a result header: "Group2, Flexible", or "not used" without a group.
void writeIsoClassText(std::wstring& out, const uint8_t* packedClass);
std::wstring isoClassText(const uint8_t* packedClass);
// Where the bearing comes from: the database, the user's geometry, or none.
void writeBearingSourceText(std::wstring& out, BoundCode source);
// Outer (1) or inner race (any other value) rotates.
std::wstring rotatingRaceText(BoundCode outerRotates);
// The database bearing's name; "user" or "undef" for the other sources.
void writeBearingNameText(std::wstring& out, const k6200::BearingSetting* bearing);
std::wstring bearingNameText(const k6200::BearingSetting* bearing);
