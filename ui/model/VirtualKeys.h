#pragma once

#include <cstdint>

// Key codes of the instrument's keypad as the pages and dialogs dispatch them. The 15 function
// keys around the screen are the keyboard's F-keys, Tab, Esc, Enter and the arrows.
namespace vk {

inline constexpr uint32_t Back = 0x08;
inline constexpr uint32_t Tab = 0x09;
inline constexpr uint32_t Return = 0x0D;
inline constexpr uint32_t Escape = 0x1B;
inline constexpr uint32_t Space = 0x20;
inline constexpr uint32_t Left = 0x25;
inline constexpr uint32_t Up = 0x26;
inline constexpr uint32_t Right = 0x27;
inline constexpr uint32_t Down = 0x28;
inline constexpr uint32_t Delete = 0x2E;
inline constexpr uint32_t F1 = 0x70;
inline constexpr uint32_t F2 = 0x71;
inline constexpr uint32_t F3 = 0x72;
inline constexpr uint32_t F4 = 0x73;
inline constexpr uint32_t F5 = 0x74;
inline constexpr uint32_t F6 = 0x75;
inline constexpr uint32_t F7 = 0x76;
inline constexpr uint32_t F8 = 0x77;
inline constexpr uint32_t F9 = 0x78;
inline constexpr uint32_t F10 = 0x79;
inline constexpr uint32_t F15 = 0x7E;

inline constexpr bool isArrowKey(uint32_t key)
{
    return key >= Left && key <= Down;
}

// Flag word of a key message: set on the auto-repeats of a held key.
inline constexpr uint32_t repeatFlag = 0x40000000;

} // namespace vk
