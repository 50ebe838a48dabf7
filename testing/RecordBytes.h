#pragma once

// Writes a record into memory or reads one from given bytes, for block layout tests.

#include <cstdint>
#include <vector>

#include "core/stream/Stream.h"

namespace testing_support {

// The bytes that record.write produces; empty when the write fails.
template <typename Record> std::vector<uint8_t> writtenBytes(Record&& record, uint32_t capacity = 4096)
{
    std::vector<uint8_t> buffer(capacity);
    k6200::StreamMem stream;
    stream.attach(buffer.data(), capacity);
    if (!record.write(stream)) {
        return {};
    }
    buffer.resize(static_cast<size_t>(stream.tell()));
    return buffer;
}

// Reads one record from the bytes; position gets where the stream stands afterwards.
template <typename Record> bool readFromBytes(Record& record, std::vector<uint8_t> bytes, int64_t* position = nullptr)
{
    k6200::StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bool ok = record.read(stream);
    if (position) {
        *position = stream.tell();
    }
    return ok;
}

} // namespace testing_support
