#pragma once

#include <string>
#include <string_view>

namespace platform {

// The end of a name cut to fit a limit of the system: "~" and 16 hex digits of a hash of the whole
// name, so that names that start alike stay apart once cut.
std::string nameHash(std::string_view wholeName);

} // namespace platform
