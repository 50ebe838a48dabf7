#pragma once

// The buttons of a question (Processor::ask, the message dialog): each button is one flag of the
// flags passed, and the answer is the flag of the button chosen.
namespace questionButtons {

inline constexpr int Cancel = 0x1;
inline constexpr int Back = 0x2;
inline constexpr int No = 0x4;
inline constexpr int Yes = 0x8;
inline constexpr int Ok = 0x20;
inline constexpr int Skip = 0x800;
inline constexpr int Rewrite = 0x1000;
inline constexpr int Rename = 0x2000;

} // namespace questionButtons
