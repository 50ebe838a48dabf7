#pragma once

// A new online script from a client. It is written beside the script and checked by the reader
// before it takes the script's place in one rename; the script it replaces is kept as
// "script.tmp". When the two projects differ in their name, or a measurement of the same key
// changed its type or unit, the regulator folder is emptied once the new script is in place, as
// the regulators' history no longer fits; a script in place that is a link is not read for this.
// The watchdog is restarted so the engine and the measurement list take the new script.

#include <cstdint>
#include <string>

#include "online/script/OnlineScript.h"

namespace r2616 {

class ServerCore;
struct ServerPaths;

// The first difference that clears the regulator folder ("different project names", "different
// type", "different units"), or empty when there is none.
std::wstring projectDifference(const k6200::OnlineScript& previous, const k6200::OnlineScript& next);

// SRV_OK or SRV_ERR_FAILED; logs with the connection's number.
int32_t uploadProject(ServerCore& core, int32_t connection, const uint8_t* bytes, size_t count);

// An upload that a stop cut short, found at the start: completed when it reads as a script, dropped
// otherwise; either way the script in place is whole. A history that a stop kept after the new
// script took its place is cleared.
void finishUpload(const ServerPaths& paths);

} // namespace r2616
