#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads the fields of one semicolon-separated text line in place. The line is the caller's,
// zero-terminated, and stays theirs: readDouble turns decimal commas into points in it, so
// tables written with either decimal mark read alike. A ";" ends a field, the line's end the last.
class SemicolonTokenizer {
public:
    void init(wchar_t* line);
    void rewind();

    // Moves past the next ";", or to the line's end when there is none; returns where it stood.
    wchar_t* skipField();
    // Replaces every "," of the current field by ".".
    void commaToPoint();
    // Moves just past the next double quote of the current field; false, standing at the field's
    // end, when the field has none.
    bool findQuote();

    // The number at the start of the field (0 when there is none), then on to the next field.
    // False only at the line's end.
    bool readDouble(double& out);
    bool readInt(int32_t& out);
    // The text between the field's first two double quotes (anything before the first is passed
    // over). False at the line's end, without two quotes, or when the text with a terminator would
    // need more than capacity characters.
    bool readQuoted(std::wstring& out, size_t capacity);

private:
    bool atLineEnd() const { return *pos == L'\0'; }
    // The current field's end: its ";" or the line's terminator.
    wchar_t* fieldEnd() const;

    wchar_t* start = nullptr;
    wchar_t* pos = nullptr;
};
