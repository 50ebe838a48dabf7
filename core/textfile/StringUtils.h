#pragma once

#include <string>
#include <string_view>
#include <vector>

// Appends every non-empty piece between separators; any character of `separators` separates.
void splitText(std::wstring_view text, std::wstring_view separators, std::vector<std::wstring>& list);
// The pieces between line feeds (as splitText), each trimmed of white space at both ends, so
// carriage returns go; a line of blanks only becomes an empty piece.
void splitLines(std::wstring_view text, std::vector<std::wstring>& list);
// Ascending, ignoring the case of A to Z only; texts that compare equal keep their order.
void sortStringList(std::vector<std::wstring>& list);
// Lower-cases the first `count` characters (all of a shorter text).
void lowerFirst(std::wstring& text, size_t count);
// A copy for one-line displays: every line break (LF, CR LF or a lone CR) becomes one blank.
std::wstring newlinesToSpaces(std::wstring_view text);
// Cuts the text before its first "."; unchanged without a dot or when the dot comes first.
void cutAtFirstDot(std::wstring& text);
// The system's message for an error number, without trailing white space.
std::wstring formatSystemError(int code);
// Appends "," (not to an empty text) and the number.
void appendCsvInt(std::wstring& text, int n);
// 1 + the number of line feeds.
int lineCount(std::wstring_view text);
