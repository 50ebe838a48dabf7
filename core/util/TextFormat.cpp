/*
 * Copies texts into buffers of fixed capacity, cutting them to leave room for the terminator.
 */
#include "core/util/TextFormat.h"

#include <algorithm>

void copyTextBounded(char* destination, std::size_t n, const char* source)
{
    // For n = 0 the unsigned n - 1 would wrap to the largest size.
    if (n == 0) {
        return;
    }
    std::size_t length = 0;
    while (length < n - 1 && source[length] != '\0') {
        destination[length] = source[length];
        ++length;
    }
    destination[length] = '\0';
}

void copyWideTextBounded(wchar_t* destination, std::size_t n, std::wstring_view source)
{
    if (n == 0) {
        return;
    }
    // With n = 4, "hello" becomes "hel".
    std::size_t length = std::min(n - 1, source.size());
    std::copy_n(source.begin(), length, destination);
    destination[length] = L'\0';
}
