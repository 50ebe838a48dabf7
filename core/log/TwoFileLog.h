#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

// Two file names used in turn: when the file being written reaches the limit, writing moves to the
// other name and that file starts empty, so at most two files' worth of recent lines is kept.
class TwoFileLog {
public:
    TwoFileLog(std::wstring firstName, std::wstring secondName, int64_t limit);

    const std::wstring& currentName() const { return current_; }
    const std::wstring& firstName() const { return first_; }
    const std::wstring& secondName() const { return second_; }
    int64_t limit() const { return limit_; }

    bool isFull(int64_t position) const { return position >= limit_; }
    // Makes the other name current and returns it; the owner reopens its file there, emptied.
    const std::wstring& toggle();

    // For owners writing through a stream: true, with the other name current, when the stream's
    // position has reached the limit; false for a failed stream.
    bool switchIfFull(std::ostream& stream);

private:
    std::wstring first_;
    std::wstring second_;
    std::wstring current_;
    int64_t limit_;
    bool nextIsSecond_ = true;
};
