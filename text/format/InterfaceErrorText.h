#pragma once

#include <cstdint>
#include <string>

// The user's-language text of a storage error code (core/stream/InterfaceError.h). A code the table
// does not know, negative or from 31 on, gives the text of InterfaceError::Unknown.
void writeInterfaceErrorText(int32_t code, std::wstring& out);
std::wstring interfaceErrorText(int32_t code);
