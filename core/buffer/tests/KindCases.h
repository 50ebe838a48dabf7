/*
 * Supplies table tests with a row for each listed data type and with recognisable contents for a
 * result buffer. A row pairs the type with the class expected for it and the size of its data
 * section, so a test can create a buffer, compare its dynamic type and check what it writes.
 * fillResult works through the buffer's general array access and needs the header's data length to
 * be set beforehand.
 */
#pragma once

// Every buffer kind with its type, for table tests over all kinds, and a result pattern that
// fills every value a kind writes.

#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferBinary.h"
#include "core/buffer/DataBufferCeps.h"
#include "core/buffer/DataBufferFresp.h"
#include "core/buffer/DataBufferGaps.h"
#include "core/buffer/DataBufferMorav.h"
#include "core/buffer/DataBufferOctave.h"
#include "core/buffer/DataBufferOrbit.h"
#include "core/buffer/DataBufferOrders.h"
#include "core/buffer/DataBufferPhaseShift.h"
#include "core/buffer/DataBufferRecord.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/buffer/DataBufferTime.h"
#include "core/buffer/DataBufferUltrasound.h"
#include "core/buffer/DataBufferZelt.h"

namespace buffer_testing {

using namespace k6200;

struct KindCase {
    DataType type;
    const std::type_info& kind;
    // Data section bytes for 11 values per channel.
    uint32_t dataSize11;
};

// The sizes follow from the layout at 11 values: 99 is 11 doubles plus 11 bytes, 187 is 11 x (2
// doubles + 1 byte), and 112 is 11 + 3 doubles.
inline const KindCase kKinds[] = {
    { DataTypeWideband, typeid(DataBufferStatic), 8 },
    { DataTypeTime, typeid(DataBufferTime), 99 },
    { DataTypeOrbit, typeid(DataBufferOrbit), 187 },
    { DataTypeSpec, typeid(DataBufferSpec), 176 },
    { DataTypeSpeed, typeid(DataBufferStatic), 8 },
    { DataTypeZelt, typeid(DataBufferZelt), 187 },
    { DataTypeOrda, typeid(DataBufferOrda), 176 },
    { DataTypeAps, typeid(DataBufferAps), 16 },
    { DataTypeFresp, typeid(DataBufferFresp), 264 },
    { DataTypeDemodWideband, typeid(DataBufferStatic), 8 },
    { DataTypeDemodSpec, typeid(DataBufferSpec), 176 },
    { DataTypeDemodTime, typeid(DataBufferTime), 99 },
    { DataTypeDc, typeid(DataBufferStatic), 8 },
    { DataTypeCenterLine, typeid(DataBufferGaps), 16 },
    { DataTypeSmax, typeid(DataBufferStatic), 8 },
    { DataTypeBinaryInput, typeid(DataBufferBinary), 1 },
    { DataTypeOctaveSpectrum, typeid(DataBufferOctave), 112 },
    { DataTypeSoundLevel, typeid(DataBufferStatic), 8 },
    { DataTypeEqSoundLevel, typeid(DataBufferStatic), 8 },
    { DataTypeCepstrum, typeid(DataBufferCeps), 88 },
    { DataTypeMorav, typeid(DataBufferMorav), 79 },
    { DataTypePhaseShift, typeid(DataBufferPhaseShift), 24 },
    { DataTypeRecord, typeid(DataBufferRecord), 0 },
    { DataTypeIrTemperature, typeid(DataBufferStatic), 8 },
    { DataTypeUltrasound, typeid(DataBufferUltrasound), 16 },
    { DataTypeFilteredOrbit, typeid(DataBufferFOrbit), 352 },
};

// Test names must be unique and alphanumeric; the type's number gives that as long as no type has
// two rows.
inline std::string kindCaseName(const ::testing::TestParamInfo<KindCase>& info)
{
    return "Type" + std::to_string(info.param.type);
}

// Fills every value the kind writes with a pattern of its own.
inline void fillResult(DataBuffer& buffer)
{
    const uint32_t n = buffer.header.dataLength;
    // Sizing comes before any array pointer is fetched, so the loops below write into arrays of
    // the right length.
    buffer.resize(n);
    // Octave arrays hold three values more than n, order kinds have a fixed count whatever n is,
    // and single-value kinds hold one. The cast covers classes derived from DataBufferOrders,
    // while typeid matches the exact class.
    const uint32_t perArray = typeid(buffer) == typeid(DataBufferOctave) ? n + 3
        : dynamic_cast<DataBufferOrders*>(&buffer) != nullptr            ? DataBufferOrders::orderCount
        : buffer.isValueKind() || typeid(buffer) == typeid(DataBufferAps) || typeid(buffer) == typeid(DataBufferGaps)
        ? 1
        : n;
    // The count runs on across arrays, so swapped arrays show up: with n = 11 the second starts at
    // 6.75. Steps of 0.5 are exact in binary.
    double next = 1.25;
    for (size_t a = 0; a < buffer.arrayCount(); ++a) {
        double* array = buffer.writableArray(a);
        for (uint32_t i = 0; i < perArray; ++i) {
            array[i] = next;
            next += 0.5;
        }
    }
    uint8_t flag = 1;
    for (uint8_t* array : buffer.byteArrays()) {
        for (uint32_t i = 0; i < n; ++i) {
            // Bytes cycle through 1, 2, 0 and stay within 0 to 2.
            array[i] = flag++ % 3;
        }
    }
    for (uint8_t* block : buffer.blocks()) {
        for (uint32_t i = 0; i < DataBufferMorav::blockBytes; ++i) {
            block[i] = static_cast<uint8_t>(i * 7);
        }
    }
    if (auto* binary = dynamic_cast<DataBufferBinary*>(&buffer)) {
        // Set last, so 5 stands whatever the loops wrote.
        binary->value = 5;
    }
}

} // namespace buffer_testing
