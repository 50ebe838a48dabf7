#pragma once

#include <cstdint>

#include "platform/MessageTarget.h"

// The private messages between the windows of the shell and from workers to them.
namespace shellmsg {

using platform::WM_APP;

// From a list to its owner: wParam 1 Enter, 2 Esc, 3 Left, 4 Right, 6 F3; lParam the list's id.
inline constexpr uint32_t WM_LIST_KEY = WM_APP + 5;
// From a selection list to its page: wParam 1 Enter, 2 Esc, 3 Left, 4 Right, 5 a mouse press on an
// item; lParam the list kind.
inline constexpr uint32_t WM_SELECT_KEY = WM_APP + 6;
// A measuring run's devices ended.
inline constexpr uint32_t WM_MEAS_THREAD_ENDED = WM_APP + 8;
// Open the module page of lParam; 0 the launcher, and from the launcher the end of the program.
inline constexpr uint32_t WM_OPEN_MODULE = WM_APP + 10;
// From an entry field to its parent: lParam 0 focus gained, 1 lost.
inline constexpr uint32_t WM_ENTRY_FOCUS = WM_APP + 11;
// The battery is low (wParam 1): the page stops its measurement.
inline constexpr uint32_t WM_BATTERY_LOW = WM_APP + 18;
// The system asks to end the session: ask whether to power off.
inline constexpr uint32_t WM_END_SESSION_QUERY = WM_APP + 20;
inline constexpr uint32_t WM_LONG_PROCESS_DONE = WM_APP + 25;
// The user did something; it has no further effect.
inline constexpr uint32_t WM_USER_ACTIVITY = WM_APP + 27;
// A long operation's progress changed (wParam the percent).
inline constexpr uint32_t WM_LONG_PROCESS_PROGRESS = WM_APP + 29;

} // namespace shellmsg
