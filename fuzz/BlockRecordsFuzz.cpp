// The size-prefixed block records that result files, scripts and online cells are made of: the
// first byte picks the record, the rest is read as a sequence of them. A record that reads must
// write back bytes that read again as the same record.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/measure/MeasParams.h"
#include "core/measure/SensorAC.h"
#include "core/measure/SensorDC.h"
#include "core/measure/SensorTacho.h"
#include "core/measure/WindowParam.h"
#include "core/result/AlarmCondition.h"
#include "core/result/OnlineScriptMeasurement.h"
#include "core/result/ResultHeader.h"
#include "core/stream/Stream.h"
#include "core/units/Unit.h"
#include "core/util/OrdersParam.h"
#include "fuzz/FuzzTarget.h"
#include "testing/RecordBytes.h"

namespace {

// Takes the size from the record's own blockSize() where the type has one, otherwise from its
// constant byteSize. The choice is made at compile time, so a type needs only one of the two.
template <typename Record> uint32_t bytesNeeded(const Record& record)
{
    if constexpr (requires { record.blockSize(); }) {
        return record.blockSize();
    } else {
        return Record::byteSize;
    }
}

// Writes the record into a buffer of its declared size and aborts when the byte count differs, so
// callers always get exactly bytesNeeded() bytes.
template <typename Record> std::vector<uint8_t> bytesOf(const Record& record)
{
    const uint32_t size = bytesNeeded(record);
    std::vector<uint8_t> bytes = testing_support::writtenBytes(record, size);
    if (bytes.size() != size) {
        std::fprintf(stderr, "a record that was read does not write as many bytes as it says\n");
        std::abort();
    }
    return bytes;
}

template <typename Record> void readSequence(k6200::Stream& stream)
{
    for (;;) {
        const int64_t start = stream.tell();
        Record record;
        // A read that succeeds without moving the stream forward also ends the sequence, otherwise
        // this loop would never finish.
        if (!record.read(stream) || stream.tell() <= start) {
            return;
        }
        // Record types without a write() that takes a stream are only read.
        if constexpr (requires { record.write(stream); }) {
            const std::vector<uint8_t> once = bytesOf(record);
            Record copy;
            // Compares the two written forms, not the input, so a read may normalise what it takes
            // in. It also spares the records an equality operator.
            if (!testing_support::readFromBytes(copy, once) || bytesOf(copy) != once) {
                std::fprintf(stderr, "a record does not read back as it was written\n");
                std::abort();
            }
        }
    }
}

void run(fuzz::Input input)
{
    if (input.empty()) {
        return;
    }
    // Leaves out the byte that picks the record; an input of one byte gives an empty stream.
    std::vector<uint8_t> bytes(input.begin() + 1, input.end());
    k6200::StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The remainder gives every byte value a record: 0, 10 and 250 pick MeasParams, while 9 and 19
    // reach the default.
    switch (input[0] % 10) {
    case 0:
        return readSequence<k6200::MeasParams>(stream);
    case 1:
        return readSequence<k6200::SensorAC>(stream);
    case 2:
        return readSequence<k6200::SensorDC>(stream);
    case 3:
        return readSequence<k6200::SensorTacho>(stream);
    case 4:
        return readSequence<k6200::Unit>(stream);
    case 5:
        return readSequence<OrdersParam>(stream);
    case 6:
        return readSequence<k6200::WindowParam>(stream);
    case 7:
        return readSequence<ResultHeader>(stream);
    case 8:
        return readSequence<AlarmCondition>(stream);
    default:
        return readSequence<OnlineScriptMeasurement>(stream);
    }
}

const fuzz::Registration registration("BlockRecords", run);

} // namespace
