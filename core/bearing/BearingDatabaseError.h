#pragma once

#include <cstdint>

// Codes a BearingDatabase leaves in its error; their texts are the keys "E1" to "E9" of the
// language section "BearingDatabaseError".
namespace BearingDatabaseError {
enum : int32_t {
    Unknown = 0,
    NotFound = 1, // a file could not be opened or created
    ReadFailed = 2,
    WriteFailed = 3,
    InvalidFile = 4, // not a bearing database
    IncompatibleFile = 5, // another version
    DamagedFile = 6,
    Verification = 7,
    VerificationReading = 8, // the file written does not read back the same
};
} // namespace BearingDatabaseError
