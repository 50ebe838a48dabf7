/*
 * Hands out two file names in turn; the owner of the file does the closing and reopening.
 */
#include "core/log/TwoFileLog.h"

#include <ostream>
#include <utility>

TwoFileLog::TwoFileLog(std::wstring firstName, std::wstring secondName, int64_t limit)
    : first_(std::move(firstName))
    , second_(std::move(secondName))
    , current_(first_)
    , limit_(limit)
{
}

const std::wstring& TwoFileLog::toggle()
{
    // The first name is current at the start, so successive calls give second, first, second.
    current_ = nextIsSecond_ ? second_ : first_;
    nextIsSecond_ = !nextIsSecond_;
    return current_;
}

bool TwoFileLog::switchIfFull(std::ostream& stream)
{
    if (stream.fail()) {
        return false;
    }
    const std::streamoff position = stream.tellp();
    // tellp gives -1 on failure.
    if (position < 0 || !isFull(position)) {
        return false;
    }
    toggle();
    return true;
}
