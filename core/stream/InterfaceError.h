#pragma once

#include <cstdint>

// Result codes of the storage layer: 0 is success, every other value names one kind of failure.
// Their texts live in the language section "InterfaceError".
namespace InterfaceError {
enum : int32_t {
    NoError = 0,
    SystError = 1,
    Eof = 2,
    BadVersion = 3,
    BadVersionConvertable = 4,
    BadArg = 5,
    UnknownLevel = 6,
    UnknownDatacell = 7,
    UnknownSpecWindow = 8,
    ItemExists = 9,
    InvalidItem = 10,
    InvalidPath = 11,
    InvalidName = 12,
    Unknown = 13,
    DirNotCreated = 14,
    DirNotDeleted = 15,
    ParrentNotFound = 16,
    ParrentBadLevel = 17,
    FileNotSpecified = 18,
    ValidityError = 19,
    StructSizeError = 20,
    EmptyProject = 21,
    Conversion = 22,
    NoSpace = 23,
    Write = 24,
    Read = 25,
    FileDescriptor = 26,
    CompatibilityError = 27,
    InvalidArgument = 28,
    NoData = 29,
    CorruptedData = 30,
    Count = 31,
};
} // namespace InterfaceError
