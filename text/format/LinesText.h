#pragma once

#include <string>
#include <vector>

// A copy of a zero-terminated wide string; empty for a null pointer.
std::wstring wideCText(const wchar_t* text);

// The texts joined by line feeds (none after the last); AbsentValueText without a list.
void writeLinesText(const std::vector<std::wstring>* lines, std::wstring& out);
std::wstring linesText(const std::vector<std::wstring>* lines);
