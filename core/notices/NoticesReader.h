#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/notices/Notice.h"

// Reads a notices file: the JSON form { "notes": [ { "text": ..., "time": ... }, ... ] }, or the
// older UTF-16LE text form (byte-order mark FF FE) whose date lines open a notice each.
class NoticesReader {
public:
    enum State : int32_t { NoError = 0, FileError = 1, SyntaxError = 2 };

    // Appends the file's notices to the list; on failure the list is left as it was.
    bool read(std::wstring_view path, NoticeList& list);
    State state() const { return state_; }
    // The system's message of a file error, the parser's messages of a syntax error, else "no error".
    std::string errorText() const;

private:
    bool failFile(int errorNumber);
    bool failSyntax(std::string messages);

    State state_ = NoError;
    int errorNumber_ = 0;
    std::string syntaxMessages_;
};
