#pragma once

// A node's reference: one stored result that new results are shown against. Its file
// "Ref_%05d.bin" holds one result-file record with its data and is written by the PC database
// program; the instrument only reads it.

#include <string_view>

#include "core/measure/MeasParams.h"
#include "core/result/ResultHeader.h"

namespace k6200 {

class Stream;

class Reference {
public:
    virtual ~Reference() = default;
    virtual void clear() = 0;

    // Reads header, definition, the sensors (passed over) and the data from the stream's
    // position. nodeParams stand in for a definition the file does not carry; without either
    // the read fails. Any failure clears the reference and returns false.
    bool read(Stream& stream, const MeasParams* nodeParams);

    ResultHeader header;
    MeasParams params;

protected:
    Reference() = default;
    Reference(const Reference&) = default;
    Reference& operator=(const Reference&) = default;

    // The data after the header and its records, as many values as the header says.
    virtual bool readData(Stream& stream) = 0;

private:
    bool readRecord(Stream& stream, const MeasParams* nodeParams);
    bool skipSensor(Stream& stream) const;
};

// Reads a reference file into the reference; false when the file is missing or unreadable.
bool readReferenceFile(Reference& reference, std::wstring_view file, const MeasParams* nodeParams);

} // namespace k6200
