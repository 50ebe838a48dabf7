#pragma once

#include <functional>
#include <string>
#include <string_view>

// Wrapping and shortening texts to a width, measured by the caller in the font it draws with.
using LineWidth = std::function<int(std::wstring_view line)>;

// Breaks the text at blanks (or, without one, where a line gets too wide) so that its lines fit
// maxWidth; a text that fits already is left as it is. Existing line breaks stay.
void wrapText(std::wstring& text, int maxWidth, const LineWidth& width);

// Shortens a path-like text until fits() accepts it: the pieces before each '/' become "..." one by
// one from the left, then the tail is cut by 6 characters and "..." appended; a text shorter than
// minLength is not cut.
void shortenPath(std::wstring& text, const std::function<bool(std::wstring_view)>& fits, size_t minLength);

// The text shortened to maxWidth as shortenPath does it (no cut below 6 characters); an empty text
// or a width below 10 is returned as it is.
std::wstring fitTextToWidth(std::wstring text, int maxWidth, const LineWidth& width);
