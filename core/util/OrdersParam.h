#pragma once

#include <cstdint>

#include "core/stream/Stream.h"

// The orders setting of order analysis and the filtered orbit, stored as a 6-byte block:
// u32 size 6, u8 half-order flag, u8 highest order.
struct OrdersParam {
    uint8_t halfOrder = 0;
    uint8_t orderCount = 10;

    bool operator==(const OrdersParam& other) const = default;

    uint32_t blockSize() const { return 6; }
    bool write(k6200::Stream& stream) const;
    // Starts from the default, so fields missing from an older block keep it.
    bool read(k6200::Stream& stream);
};
