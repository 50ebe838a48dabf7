/*
 * Stores the orders setting as one size-prefixed block; the first step that fails ends the &&
 * chain and makes the function return false.
 */
#include "core/util/OrdersParam.h"

#include "core/stream/Block.h"

bool OrdersParam::write(k6200::Stream& stream) const
{
    k6200::BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU8(halfOrder) && stream.writeU8(orderCount) && writer.end();
}

bool OrdersParam::read(k6200::Stream& stream)
{
    *this = OrdersParam {};
    k6200::BlockReader reader;
    return reader.begin(stream) && reader.readU8(halfOrder) && reader.readU8(orderCount) && reader.end();
}
