/*
 * Turns the parameter records into blocks and back with one pair of generic functions. A record's
 * `fields` list is run with a FieldWriter or a FieldReader as visitor, so both directions share
 * one order. The visitors remember the first failure and ignore later stream steps, which lets the
 * list run without checks of its own. The octave band arithmetic is here too.
 */
#include "core/measure/TypeParams.h"

#include "core/stream/Block.h"

namespace k6200 {

namespace {

// Keeps the template overloads below away from plain numbers, which have no write member, so these
// go to the overloads for their exact type.
template <typename Record>
concept NestedRecord = requires(const Record& record, Stream& stream)
{
    record.write(stream);
};

// Writes the listed fields in order; stops at the first failure.
class FieldWriter {
public:
    explicit FieldWriter(Stream& stream)
        : stream_(stream)
    {
    }

    void operator()(uint8_t value) { ok_ = ok_ && stream_.writeU8(value); }
    void operator()(uint32_t value) { ok_ = ok_ && stream_.writeU32(value); }
    void operator()(float value) { ok_ = ok_ && stream_.writeFloat(value); }
    void operator()(double value) { ok_ = ok_ && stream_.writeDouble(value); }
    template <NestedRecord Record> void operator()(const Record& record) { ok_ = ok_ && record.write(stream_); }
    // Keeps the place of an empty nested block, which takes 4 bytes for its size word.
    void reserved() { ok_ = ok_ && BlockWriter::writeEmptyBlock(stream_); }
    // Out-of-range codes are stored as 0 so that readers never see them.
    void bounded(uint32_t value, uint32_t bound) { (*this)(value < bound ? value : 0u); }

    bool ok() const { return ok_; }

private:
    Stream& stream_;
    bool ok_ = true;
};

// Reads the listed fields that lie inside the block; absent ones keep what they hold.
class FieldReader {
public:
    explicit FieldReader(BlockReader& reader)
        : reader_(reader)
    {
    }

    void operator()(uint8_t& value) { ok_ = ok_ && reader_.readU8(value); }
    void operator()(uint32_t& value) { ok_ = ok_ && reader_.readU32(value); }
    void operator()(float& value) { ok_ = ok_ && reader_.readFloat(value); }
    void operator()(double& value) { ok_ = ok_ && reader_.readDouble(value); }
    template <NestedRecord Record> void operator()(Record& record) { ok_ = ok_ && reader_.readRecord(record); }
    void reserved() { ok_ = ok_ && reader_.skipBlock(); }
    void bounded(uint32_t& value, uint32_t bound)
    {
        (*this)(value);
        // Checked even when the field was absent or the read failed; value then still holds its
        // earlier content. With a bound of 4, a stored 3 stays and a stored 4 becomes 0.
        if (value >= bound) {
            value = 0;
        }
    }

    bool ok() const { return ok_; }

private:
    BlockReader& reader_;
    bool ok_ = true;
};

} // namespace

Unit& speedMeasurementDefaultUnit()
{
    // One changeable object for the whole program: assigning through the returned reference
    // changes the unit of SpeedParams constructed afterwards, not of existing ones.
    static Unit unit { UnitRpm };
    return unit;
}

template <typename Record> bool TypeRecord<Record>::write(Stream& stream) const
{
    BlockWriter writer;
    if (!writer.begin(stream, Record::blockBytes)) {
        return false;
    }
    FieldWriter fieldWriter(stream);
    // The const cast target makes `fields` see constant members, which the writer's by-value
    // overloads accept.
    Record::fields(static_cast<const Record&>(*this), fieldWriter);
    return fieldWriter.ok() && writer.end();
}

template <typename Record> bool TypeRecord<Record>::read(Stream& stream)
{
    auto& record = static_cast<Record&>(*this);
    // Clears values left from an earlier use, so that fields absent from the block end up with
    // defaults.
    record = Record {};
    BlockReader reader;
    if (!reader.begin(stream)) {
        return false;
    }
    FieldReader fieldReader(reader);
    Record::fields(record, fieldReader);
    return fieldReader.ok() && reader.end();
}

// The bodies of write and read are visible only here, so a new record type needs its own line or
// its callers fail to link.
template struct TypeRecord<OverallParams>;
template struct TypeRecord<TimeParams>;
template struct TypeRecord<OrbitParams>;
template struct TypeRecord<SpectrumParams>;
template struct TypeRecord<CrossSpectrumParams>;
template struct TypeRecord<SpeedParams>;
template struct TypeRecord<ZeltParams>;
template struct TypeRecord<Zelt2Params>;
template struct TypeRecord<OrderParams>;
template struct TypeRecord<ApsParams>;
template struct TypeRecord<FrespParams>;
template struct TypeRecord<DemodOverallParams>;
template struct TypeRecord<DemodSpectrumParams>;
template struct TypeRecord<DemodTimeParams>;
template struct TypeRecord<DcParams>;
template struct TypeRecord<CenterlineParams>;
template struct TypeRecord<SmaxParams>;
template struct TypeRecord<BinaryParams>;
template struct TypeRecord<OctaveParams>;
template struct TypeRecord<EqLevelParams>;
template struct TypeRecord<CepstrumParams>;
template struct TypeRecord<MoravParams>;
template struct TypeRecord<PhaseShiftParams>;
template struct TypeRecord<RecordParams>;
template struct TypeRecord<FilteredOrbitParams>;

int OctaveParams::getBandsPerOctave() const
{
    switch (resolution) {
    case 1:
        return 3;
    case 2:
        return 12;
    case 3:
        return 24;
    // Covers code 0, whole octaves, and any code outside the known range.
    default:
        return 1;
    }
}

int OctaveParams::getBandCount() const
{
    // Over 11 octaves, resolution 0, 1, 2 and 3 give 11, 33, 132 and 264 bands.
    return getBandsPerOctave() * getOctaveCount();
}

} // namespace k6200
