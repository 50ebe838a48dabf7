#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class Processor;

// What the export jobs share: how a failure is shown and how a job ends.

// The message dialog's buttons for an export failure.
inline constexpr int kExportErrorButtons = 33;

// Shows the text through the job's question dialog and waits until it is acknowledged.
void reportExportFailure(Processor& job, std::wstring text);
// The same with the text of an interface error code, worded by the user interface.
void reportExportError(Processor& job, int32_t code);
// Lets the progress dialog show the finished state before the job ends.
void pauseBeforeJobEnd(std::chrono::milliseconds length = std::chrono::milliseconds(500));
