/*
 * Turns the underscore-separated numbers of an entry name into display text. splitNumbers does the
 * strict parsing, and the count of numbers alone then decides the form: 6 or 12, or one more with
 * a trailing count. On a refusal the caller's text is left as it was.
 */
#include "module/analyser/model/TrendEntryText.h"

#include <vector>

#include "core/util/Printf.h"
#include "text/format/DateText.h"

namespace k6200 {

namespace {

// The numbers between the underscores; false when a part is empty or not all digits.
bool splitNumbers(std::wstring_view name, std::vector<int32_t>& numbers)
{
    size_t start = 0;
    for (;;) {
        const size_t end = name.find(L'_', start);
        const std::wstring_view part = name.substr(start, end == std::wstring_view::npos ? end : end - start);
        // A leading, trailing or doubled underscore gives an empty part. Four digits at most keep
        // the value at 9999 or below, so the int32_t cannot overflow.
        if (part.empty() || part.size() > 4) {
            return false;
        }
        int32_t value = 0;
        for (wchar_t c : part) {
            if (c < L'0' || c > L'9') {
                return false;
            }
            value = value * 10 + (c - L'0');
        }
        numbers.push_back(value);
        if (end == std::wstring_view::npos) {
            return true;
        }
        start = end + 1;
    }
}

std::wstring stampText(const int32_t* n)
{
    return dateTimeText(n[0], n[1], n[2], n[3], n[4], n[5]);
}

} // namespace

bool trendEntryText(std::wstring_view name, std::wstring& text)
{
    std::vector<int32_t> numbers;
    if (!splitNumbers(name, numbers)) {
        return false;
    }
    // A second entry begun in the same second carries a count behind its stamp.
    const bool counted = numbers.size() == 7 || numbers.size() == 13;
    // Thirteen numbers, for example, are twelve for the two stamps and a last one shown as " [2]".
    const size_t stamps = counted ? numbers.size() - 1 : numbers.size();
    if (stamps == 6) {
        text = stampText(numbers.data());
    } else if (stamps == 12) {
        // The start is stored second, at index 6, but is shown first.
        text = printfText(std::wstring_view(L"%s (%s)"), stampText(numbers.data() + 6), stampText(numbers.data()));
    } else {
        return false;
    }
    if (counted) {
        text += printfText(std::wstring_view(L" [%d]"), numbers.back());
    }
    return true;
}

} // namespace k6200
