#pragma once

// The server's read of an online script file, with its older fields. A symbolic link in the
// file's place is refused, with the log line "<who>: Link refused - <file>": it could lead anywhere,
// and what it names is not a script the server was given.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "online/script/OnlineScript.h"

namespace r2616 {

// The load's code (0 success); a refused link gives InterfaceError::InvalidPath and no records.
int32_t loadServerScript(k6200::OnlineScript& script, const std::filesystem::path& file, std::string_view who);

} // namespace r2616
