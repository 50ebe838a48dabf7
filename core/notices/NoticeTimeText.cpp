#include "core/notices/NoticeTimeText.h"

#include <charconv>
#include <cstdint>
#include <iterator>

#include <fmt/format.h>

namespace {

// Reads numbers and literals the way scanf reads "%d", a literal character and "%s", without the
// C library's undefined behaviour on numbers that do not fit.
class LineScanner {
public:
    explicit LineScanner(std::string_view text)
        : rest_(text)
    {
    }

    // White space first, then an optional sign and digits.
    bool number(int32_t& value)
    {
        skipSpace();
        std::string_view text = rest_;
        bool negative = false;
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            negative = text.front() == '-';
            text.remove_prefix(1);
        }
        if (text.empty() || text.front() < '0' || text.front() > '9') {
            return false;
        }
        int64_t magnitude = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
        const int64_t read = negative ? -magnitude : magnitude;
        if (error != std::errc() || read < INT32_MIN || read > INT32_MAX) {
            return false;
        }
        value = static_cast<int32_t>(read);
        rest_ = text.substr(static_cast<size_t>(end - text.data()));
        return true;
    }

    bool literal(char c)
    {
        if (rest_.empty() || rest_.front() != c) {
            return false;
        }
        rest_.remove_prefix(1);
        return true;
    }

    // White space first, then everything up to the next white space; false when nothing is left.
    bool word(std::string_view& value)
    {
        skipSpace();
        size_t end = 0;
        while (end < rest_.size() && !isSpace(rest_[end])) {
            ++end;
        }
        value = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return !value.empty();
    }

    // Past the next occurrence of c; false when there is none.
    bool skipPast(char c)
    {
        const size_t at = rest_.find(c);
        if (at == std::string_view::npos) {
            rest_ = {};
            return false;
        }
        rest_.remove_prefix(at + 1);
        return true;
    }

private:
    static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    void skipSpace()
    {
        while (!rest_.empty() && isSpace(rest_.front())) {
            rest_.remove_prefix(1);
        }
    }

    std::string_view rest_;
};

// Three numbers joined by `separator`, then white space and hour:minute:second.
bool dateAndClock(LineScanner& scanner, char separator, int32_t& a, int32_t& b, int32_t& c, NoticeTime& time)
{
    return scanner.number(a) && scanner.literal(separator) && scanner.number(b) && scanner.literal(separator)
        && scanner.number(c) && scanner.number(time.hour) && scanner.literal(':') && scanner.number(time.minute)
        && scanner.literal(':') && scanner.number(time.second);
}

constexpr int32_t earliestYear = 1600;

} // namespace

std::string formatNoticeTime(const NoticeTime& t)
{
    return fmt::format("{:04}-{:02}-{:02}-{:02}-{:02}-{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

NoticeTime parseNoticeTime(std::string_view text)
{
    NoticeTime time { 2000, 1, 1, 0, 0, 0 };
    int32_t* const fields[] = { &time.year, &time.month, &time.day, &time.hour, &time.minute, &time.second };
    LineScanner scanner(text);
    for (size_t i = 0; i < std::size(fields); ++i) {
        if ((i > 0 && !scanner.skipPast('-')) || !scanner.number(*fields[i])) {
            break;
        }
    }
    return time;
}

bool parseLegacyTime(std::string_view line, NoticeTime& time)
{
    {
        NoticeTime t {};
        LineScanner scanner(line);
        if (dateAndClock(scanner, '.', t.day, t.month, t.year, t)) {
            time = t;
            return true;
        }
    }
    {
        NoticeTime t {};
        LineScanner scanner(line);
        if (dateAndClock(scanner, '/', t.year, t.month, t.day, t) && t.year > earliestYear) {
            time = t;
            return true;
        }
    }
    NoticeTime t {};
    LineScanner scanner(line);
    std::string_view meridiem;
    if (dateAndClock(scanner, '/', t.month, t.day, t.year, t) && scanner.word(meridiem) && t.year > earliestYear) {
        // Noon is 12 p.m. and midnight 12 a.m.; the other hours of "p.m." lie 12 hours on.
        if (meridiem == "p.m." && t.hour < 12) {
            t.hour += 12;
        } else if (meridiem == "a.m." && t.hour == 12) {
            t.hour = 0;
        }
        time = t;
        return true;
    }
    return false;
}
