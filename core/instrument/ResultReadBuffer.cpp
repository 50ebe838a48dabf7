/*
 * Reads one stored result's data section into a buffer kept between calls. After a failed read,
 * size and entry already describe the new entry, so callers must go by the return value.
 */
#include "core/instrument/ResultReadBuffer.h"

#include "core/result/ResultEntry.h"
#include "core/stream/Stream.h"

namespace k6200 {

bool ResultReadBuffer::load(const ResultEntry* entry, Stream& stream)
{
    entry_ = entry;
    if (entry == nullptr) {
        return false;
    }
    const uint32_t stored = entry->header.dataSize;
    if (stored > bytes_.size()) {
        bytes_.resize(stored);
    }
    size_ = static_cast<int32_t>(stored);
    return stream.seek(static_cast<int64_t>(entry->dataPosition)) && stream.read(bytes_.data(), stored);
}

} // namespace k6200
