/*
 * Turns an error number into message text: EINVAL, EISDIR and EFBIG get the wording for a refused
 * file, the others the system's message.
 */
#include "core/notices/NoticesFormat.h"

#include <cerrno>

#include "core/textfile/StringUtils.h"
#include "platform/RegularFile.h"
#include "platform/WideText.h"

namespace noticesFormat {

std::string fileErrorText(int errorNumber)
{
    switch (errorNumber) {
    case EINVAL:
    case EISDIR:
    case EFBIG:
        return platform::readFailureText(errorNumber, maxFileBytes);
    default:
        return platform::toUtf8(formatSystemError(errorNumber));
    }
}

} // namespace noticesFormat
