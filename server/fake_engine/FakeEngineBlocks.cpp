/*
 * Builds fixed records with the same bytes on every call, so a test can compare what the server
 * sends with what was published. Each starts out zeroed, and fields are then stored at fixed
 * offsets; the cell's header and data are filled with counting patterns instead, in which a
 * shifted or shortened copy shows.
 */
#include "server/fake_engine/FakeEngineBlocks.h"

#include "core/stream/LittleEndian.h"

namespace fake_engine {

std::array<uint8_t, 33> cardRecord(int32_t card)
{
    std::array<uint8_t, 33> record {};
    k6200::storeU32LE(record.data(), 33);
    record[4] = static_cast<uint8_t>(card + 1); // a time stamp of sorts
    // Card 0 measures with ICP errors on channels 1 and 3, a DC overload on 2 and waits for its trigger.
    if (card == 0) {
        record[16] = 1;
        record[18] = 1;
        record[20] = 1;
        record[29] = 1;
    } else {
        // The same code at byte 12 that EngineStatus gives a card it cannot read.
        k6200::storeU32LE(record.data() + 12, 1);
    }
    return record;
}

std::array<uint8_t, 16> multiplexerRecord()
{
    std::array<uint8_t, 16> record {};
    k6200::storeU32LE(record.data() + 4, 1);
    k6200::storeU32LE(record.data() + 12, 3);
    return record;
}

std::vector<uint8_t> onlineBoardRecord()
{
    std::vector<uint8_t> record(3728);
    k6200::storeU32LE(record.data() + 4, 4); // relays
    k6200::storeU32LE(record.data() + 8, 2); // loops
    k6200::storeU32LE(record.data() + 12, 1); // input modules
    for (int relay = 0; relay < 4; ++relay) {
        // Entries of 12 bytes from 16 on: relay 3 starts at 52.
        uint8_t* r = record.data() + 16 + 12 * relay;
        k6200::storeU32LE(r, 1);
        k6200::storeU32LE(r + 8, relay % 2 == 0 ? 1 : 2);
    }
    for (int loop = 0; loop < 2; ++loop) {
        // Entries of 16 bytes, at 1552 and 1568, with the values 4.0 and 12.25.
        uint8_t* l = record.data() + 1552 + 16 * loop;
        k6200::storeU32LE(l, 1);
        k6200::storeDoubleLE(l + 8, 4.0 + 8.25 * loop);
    }
    uint8_t* module = record.data() + 3600;
    k6200::storeU32LE(module, 1);
    k6200::storeU32LE(module + 8, 0x05);
    k6200::storeU32LE(module + 12, 0x00AB);
    return record;
}

std::array<uint8_t, 131> cellHeader()
{
    std::array<uint8_t, 131> header {};
    for (size_t i = 0; i < header.size(); ++i) {
        // Wraps at 256: index 36 gives 253 and index 37 gives 4.
        header[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    return header;
}

std::vector<uint8_t> cellData()
{
    std::vector<uint8_t> data(400);
    for (size_t i = 0; i < data.size(); ++i) {
        // Falls from 255 to 5, then starts again at index 251.
        data[i] = static_cast<uint8_t>(255 - i % 251);
    }
    return data;
}

} // namespace fake_engine
