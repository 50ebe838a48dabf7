#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/lang/LocalizedText.h"
#include "ui/model/SoftKeyBar.h"

// The answers a message box offers: each flag puts one answer on one soft key and is what the
// box returns when that key ends it.
namespace answer {
inline constexpr uint32_t Cancel = 0x1;
inline constexpr uint32_t Back = 0x2;
inline constexpr uint32_t No = 0x4;
inline constexpr uint32_t Yes = 0x8;
inline constexpr uint32_t Continue = 0x10;
inline constexpr uint32_t Ok = 0x20;
inline constexpr uint32_t RunMeas = 0x80;
inline constexpr uint32_t StopMeas = 0x100;
inline constexpr uint32_t AlwaysContinue = 0x200;
inline constexpr uint32_t StandBy = 0x400;
inline constexpr uint32_t Skip = 0x800;
inline constexpr uint32_t Rewrite = 0x1000;
inline constexpr uint32_t Rename = 0x2000;
inline constexpr uint32_t MeasureAll = 0x4000;
inline constexpr uint32_t MeasureEmpty = 0x8000;
inline constexpr uint32_t ExportAll = 0x10000;
inline constexpr uint32_t ExportOne = 0x20000;
inline constexpr uint32_t Custom1 = 0x40000; // Right
inline constexpr uint32_t Custom2 = 0x80000; // Left
inline constexpr uint32_t Custom3 = 0x100000; // Enter

inline constexpr uint32_t OkCancel = Ok | Cancel;
inline constexpr uint32_t YesNo = Yes | No;
} // namespace answer

// The custom texts a caller may give: references to language texts, or none.
struct CustomAnswerTexts {
    const LocalizedText* custom1 = nullptr;
    const LocalizedText* custom2 = nullptr;
    const LocalizedText* custom3 = nullptr;
    const LocalizedText* rewrite = nullptr;
};

struct AnswerKey {
    uint32_t flag;
    int key; // softkeys::Key
    KeyPictureId picture;
    const LocalizedText* text;
};

// The keys the flags set, in the order they are set (a later flag on the same key labels it).
// Flags 0 count as OK alone.
std::vector<AnswerKey> answerKeys(uint32_t flags, const CustomAnswerTexts& custom);

// The answer a key gives: the last of the key's flags that is set, 0 when none is.
uint32_t answerForKey(uint32_t flags, uint32_t virtualKey);
