#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class Processor;

namespace k6200 {
class FreshEntry;
class FreshEntrySet;
} // namespace k6200

// What the export jobs share: how a failure is shown and how a job ends.

// The message dialog's buttons for an export failure.
inline constexpr int kExportErrorButtons = 33;

// Shows the text through the job's question dialog and waits until it is acknowledged.
void reportExportFailure(Processor& job, std::wstring text);
// The same with the text of an interface error code, worded by the user interface.
void reportExportError(Processor& job, int32_t code);
// Gives a written export its name in place of an earlier one (see FreshEntry); false, with the
// error shown, when that fails.
bool placeExport(Processor& job, k6200::FreshEntry& written);
// The same for files that take their names as one result (see FreshEntrySet).
bool placeExport(Processor& job, k6200::FreshEntrySet& written);
// Lets the progress dialog show the finished state before the job ends.
void pauseBeforeJobEnd(std::chrono::milliseconds length = std::chrono::milliseconds(500));
