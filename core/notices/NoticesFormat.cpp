#include "core/notices/NoticesFormat.h"

#include "core/textfile/StringUtils.h"
#include "platform/WideText.h"

namespace noticesFormat {

std::string fileErrorText(int errorNumber)
{
    return platform::toUtf8(formatSystemError(errorNumber));
}

} // namespace noticesFormat
