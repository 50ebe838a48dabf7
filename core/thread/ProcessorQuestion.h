#pragma once

#include <cstdint>
#include <string>

// What a job asks the user. Jobs carry the facts; the user interface words them
// (text/format/ProcessorQuestionText.h).
struct ProcessorQuestion {
    enum class Kind : uint8_t {
        Text, // text as it stands
        StorageError, // the text of code, a storage error (core/stream/InterfaceError.h)
        TargetExists, // the target named text exists already
        CannotCopy, // the target named text could not be copied, for the storage error code
        CannotRewrite, // the target named text could not be overwritten, for the storage error code
    };

    Kind kind = Kind::Text;
    std::wstring text;
    int32_t code = 0;
};
