#pragma once

// Texts of result-buffer errors, measuring-device states, the status word of a stored result and
// the balancer's complaints about one plane. The storage error codes have theirs in
// InterfaceErrorText.h.

#include <cstdint>
#include <string>

struct ResultHeader;

// The set-up check's code (0 no error); a code from 11 on, or below 0, is the unknown error.
void writeBufferErrorText(std::wstring& out, const int32_t* code);
// 17 and below: initialisation ("(1)" and "(2)"); 19 the memory error; 18 and from 20 on the
// unknown error.
void writeDeviceStateText(std::wstring& out, int32_t state);
std::wstring deviceStateText(int32_t state);
// No measuring unit answers: the message that names the way to a demo source.
std::wstring noUnitText();
// The first fault of a status word: ICP, overload, high or low speed, unstable amplitude, phase or
// speed; empty for 0, "???" for a word without any of them.
std::wstring resultFlagsText(uint32_t status);
// What a stored result suffered: low (or no) speed, high speed, ICP error or overload; empty when
// none.
void writeResultStatusText(std::wstring& out, const ResultHeader* header);
std::wstring resultStatusText(const ResultHeader* header);

// "Plane 2:The phase is unstable." for the plane index (0 first).
std::wstring planeSpeedChangeText(int32_t plane);
std::wstring planeTrialNotDefinedText(int32_t plane);
std::wstring planeUnstablePhaseText(int32_t plane);
std::wstring planeDynamicFactorErrorText(int32_t plane);
