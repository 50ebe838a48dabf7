#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/notices/Notice.h"

// Writes a notices file in the JSON form. The file is replaced whole, so a failed or interrupted
// write leaves the notices that were there.
class NoticesWriter {
public:
    enum State : int32_t { NoError = 0, FileError = 1 };

    bool write(std::wstring_view path, const NoticeList& list);
    State state() const { return state_; }
    // The system's message of a file error, else "no error".
    std::string errorText() const;

private:
    State state_ = NoError;
    int errorNumber_ = 0;
};
