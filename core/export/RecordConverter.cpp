/*
 * Converts the records named in a list one after another, each into its own WAV file in the target
 * folder. For each record, convert checks settings and size, writes the header, finds the block
 * layout from the first block, settles the scale and then writes the samples. Automatic scaling
 * needs an extra pass over the data, findPeak, before writeSamples; both passes get their values
 * from sampleValues, so the peak is measured on what is written. The settings, the exported
 * channels, the peak and the scale are members that convert sets anew for each record. The new
 * file takes its final name only after the last block.
 */
#include "core/export/RecordConverter.h"

#include <algorithm>
#include <cmath>

#include "core/export/WavHeader.h"
#include "core/files/FileQueries.h"
#include "core/files/FreshEntry.h"
#include "core/files/PathText.h"
#include "core/records/ProjectRecorder.h"
#include "core/records/RecordFolder.h"
#include "core/stream/StreamFile.h"
#include "frame/BlockHead.h"
#include "frame/Sample24.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

// Export units of one stored count: a stored sample at full scale stands for 13.8 (x 1000).
constexpr double valuePerCount = 0.0016450883919105997;
// In the unit of the range setting, thus a thousandth of the export units: a range of 1.38 gives a
// scale of 10, which brings an input of 1380 export units to 13800, full scale.
constexpr double fullScaleLevel = 13.8;
// Automatic scaling puts the largest value at this level, about 87 % of full scale.
constexpr double automaticLevel = 12000.0;
// A WAV header holds its sizes in 32 bits, so header and data together must stay below 4 GiB.
constexpr uint64_t wavFileLimit = uint64_t { 1 } << 32;

} // namespace

// The list of names is kept as a pointer, so it must outlive run().
RecordConverter::RecordConverter(std::wstring root, std::wstring target, const std::vector<std::wstring>* names,
    ILongProcessListener* listener)
    : root_(std::move(root))
    , target_(std::move(target))
    , names_(names)
{
    listener_ = listener;
}

bool RecordConverter::cancelled() const
{
    return listener_ != nullptr && listener_->cancel;
}

// Must stay the opposite of the first two scaling branches in convert, as run() uses it to foresee
// the extra pass. A range type of 0 with a range of 0 also counts as automatic.
bool RecordConverter::automaticScaling() const
{
    return !(settings_.rangeType == 0 && settings_.rangeValue > 0.0) && settings_.rangeType != 1;
}

int RecordConverter::run()
{
    if (names_ == nullptr) {
        return InterfaceError::Unknown;
    }
    settings_ = ModuleSettings::live().wavExport;
    if (listener_ != nullptr) {
        uint64_t total = 0;
        for (const std::wstring& name : *names_) {
            total += fileSize(pathJoin(pathJoin(root_, name), recordDataFile));
        }
        // Progress counts the bytes read, and automatic scaling reads each block twice: once for
        // the peak and once for writing.
        listener_->begin(automaticScaling() ? 2 * total : total);
    }

    // Stays the result when every record is skipped as empty or the list has no names.
    int result = InterfaceError::Unknown;
    for (const std::wstring& name : *names_) {
        if (fileSize(pathJoin(pathJoin(root_, name), recordDataFile)) == 0) {
            continue;
        }
        result = convert(name);
        // Asked before the result, so a cancel gives NoError even if convert has failed meanwhile.
        // Files of records finished earlier stay.
        if (cancelled()) {
            return InterfaceError::NoError;
        }
        if (result != InterfaceError::NoError) {
            return result;
        }
    }
    return result;
}

int RecordConverter::convert(const std::wstring& name)
{
    ProjectRecorder record;
    const int opened = record.open(root_, name);
    if (opened != 0) {
        return opened;
    }
    // Read again for each record, so a change of the settings during a long run takes effect from
    // the next record on.
    settings_ = ModuleSettings::live().wavExport;
    // The settings are checked where they are read and entered; these would give NaN samples.
    if (settings_.gains.size() < exported_.size() || !isAllowedWavRange(settings_.rangeValue)
        || !std::all_of(settings_.gains.begin(), settings_.gains.end(), isAllowedWavGain)) {
        return InterfaceError::BadArg;
    }
    const RecordFormat& format = record.getHeader().format;

    Layout layout;
    for (int32_t channel = 0; channel < 4; ++channel) {
        // A gain of 0 takes the channel out of the file altogether; it does not become a silent
        // track.
        exported_[channel] = format.isAcEnabled(channel) && settings_.gains[channel] != 0.0;
    }
    const auto exportedCount = static_cast<int32_t>(std::count(exported_.begin(), exported_.end(), true));
    layout.outputChannels = settings_.mixer ? 1 : exportedCount;
    // Without any channel to write the file would have no samples at all.
    if (exportedCount == 0) {
        return InterfaceError::Conversion;
    }
    layout.blockCount = record.getBlockCount();
    // A "data" file shorter than the header's block is damage, and its size bounds what is read.
    if (layout.blockCount == 0) {
        return InterfaceError::Conversion;
    }
    // Three bytes for each output sample: 2 channels with 1024 samples per block give 6144 bytes.
    // writeSamples sizes its buffer by this number but fills it frame by frame, so
    // getSamplesPerBlock() has to equal the frames per block times SubSamplesPerFrame.
    layout.outputBytesPerBlock = static_cast<uint32_t>(layout.outputChannels) * format.getSamplesPerBlock() * 3;
    const uint64_t dataBytes = uint64_t { layout.outputBytesPerBlock } * static_cast<uint64_t>(layout.blockCount);
    // Calculated in 64 bits so that a long record cannot wrap round to a small size; the limit
    // also makes the cast to 32 bits for the header lossless.
    if (dataBytes + kWavHeaderBytes >= wavFileLimit || !hasFreeSpace(dataBytes + kWavHeaderBytes, target_)) {
        return InterfaceError::NoSpace;
    }

    // An earlier export of the record stays until this one is whole.
    FreshEntry wav(pathJoin(target_, name + L".wav"));
    StreamFile file;
    file.openCreate(platform::fsPath(wav.path()));
    // The header can be written first with its final data size, because the number of blocks is
    // already known.
    writeWavHeader(file, static_cast<uint16_t>(layout.outputChannels), format.getSampleRate(), 3,
        static_cast<uint32_t>(dataBytes));
    if (file.error() != InterfaceError::NoError) {
        return file.error();
    }
    const int dataOpened = record.openDataForReading();
    if (dataOpened != 0) {
        return dataOpened;
    }

    // One buffer of a whole stored block serves placeHead and both passes.
    std::vector<uint8_t> block(record.getBlockSize());
    const int placed = placeHead(record, layout, block);
    if (placed != InterfaceError::NoError) {
        return placed;
    }

    // Without this reset, a louder record converted earlier would set the scale of this one.
    peak_ = 0.0;
    if (settings_.rangeType == 0 && settings_.rangeValue > 0.0) {
        scale_ = fullScaleLevel / settings_.rangeValue;
    } else if (settings_.rangeType == 1) {
        scale_ = 1.0;
    } else {
        const int searched = findPeak(record, layout, block);
        // A cancelled search returns NoError too, so the cancel has to be asked for separately;
        // otherwise the scale would rest on part of the record.
        if (searched != InterfaceError::NoError || cancelled()) {
            return searched;
        }
        // A silent record has no level to scale to; it keeps the stored one.
        scale_ = peak_ > 0.0 ? automaticLevel / peak_ : 1.0;
    }
    const int written = writeSamples(record, layout, block, file);
    // On a cancel the file is incomplete, and leaving here keeps it from replacing the earlier
    // export.
    if (written != InterfaceError::NoError || cancelled()) {
        return written;
    }
    file.close();
    return wav.replace();
}

// Reads the first block, which moves the data position; findPeak and writeSamples therefore go
// back to block 0 themselves.
int RecordConverter::placeHead(ProjectRecorder& record, Layout& layout, std::vector<uint8_t>& block)
{
    const int read = record.readData(block.data(), static_cast<uint32_t>(block.size()));
    if (read != 0) {
        return read;
    }
    // The size is tested first because the head at the block's end is addressed by subtracting its
    // size. A head is accepted at either end of the block.
    if (block.size() < BlockHead::Size
        || (!isFrameHeadValid(block.data() + block.size() - BlockHead::Size) && !isFrameHeadValid(block.data()))) {
        return InterfaceError::Conversion;
    }
    // The frames must fill exactly the block beside its head.
    const RecordFormat& format = record.getHeader().format;
    if (format.trailerSize != BlockHead::Size
        || !layout.block.setup(format.frameFormat(), isHeadFirstBlock(block.data(), block.size()))
        || static_cast<size_t>(layout.block.blockSize()) != block.size()) {
        return InterfaceError::Conversion;
    }
    return InterfaceError::NoError;
}

// Works in two steps: the stored slots are first sorted by channel number, then the exported
// channels are packed without gaps. With channels 0 and 2 exported, they land in values[0] and
// values[1]. A channel without a slot counts as 0.
void RecordConverter::sampleValues(const BlockLayout& layout, const uint8_t* subSample, std::array<double, 4>& values) const
{
    std::array<double, 4> channelValue {};
    for (size_t slot = 0; slot < layout.slotChannels().size(); ++slot) {
        const int channel = layout.slotChannels()[slot];
        // A gain of 2 and a stored count of 1000 give about 3.29.
        channelValue[channel] = settings_.gains[channel] * readSample24(subSample + 3 * slot) * valuePerCount;
    }
    values.fill(0.0);
    size_t out = 0;
    for (int32_t channel = 0; channel < 4; ++channel) {
        if (!exported_[channel]) {
            continue;
        }
        if (settings_.mixer) {
            // The mix is a plain sum, not a mean, so several loud channels together can go beyond
            // full scale; encode then clips them.
            values[0] += channelValue[channel];
        } else {
            values[out++] = channelValue[channel];
        }
    }
}

// Raises peak_ to the largest absolute output value, taken after the gains and the mixing but
// before scaling. The caller sets peak_ to 0 beforehand.
int RecordConverter::findPeak(ProjectRecorder& record, const Layout& layout, std::vector<uint8_t>& block)
{
    record.seekDataToBlock(0);
    const BlockLayout& blocks = layout.block;
    std::array<double, 4> values {};
    for (int64_t b = 0; b < layout.blockCount && !cancelled(); ++b) {
        const int read = record.readData(block.data(), static_cast<uint32_t>(block.size()));
        if (read != 0) {
            return read;
        }
        // The head's place was settled from the first block; a later block without a valid head
        // there ends the conversion as damaged.
        if (!isFrameHeadValid(block.data() + blocks.headOffset())) {
            return InterfaceError::Conversion;
        }
        for (int32_t frame = 0; frame < blocks.framesPerBlock(); ++frame) {
            const uint8_t* subSample = blocks.frameAt(block.data(), frame);
            for (int sub = 0; sub < SubSamplesPerFrame; ++sub, subSample += blocks.subSampleSize()) {
                sampleValues(blocks, subSample, values);
                for (int32_t c = 0; c < layout.outputChannels; ++c) {
                    peak_ = std::max(peak_, std::fabs(values[c]));
                }
            }
        }
        if (listener_ != nullptr) {
            // Counts the stored bytes read, the same measure as the total given in run().
            listener_->done += block.size();
            listener_->onProgress();
        }
    }
    return InterfaceError::NoError;
}

int RecordConverter::writeSamples(ProjectRecorder& record, const Layout& layout, std::vector<uint8_t>& block, StreamFile& file)
{
    record.seekDataToBlock(0);
    const BlockLayout& blocks = layout.block;
    std::vector<uint8_t> output(layout.outputBytesPerBlock);
    std::array<double, 4> values {};
    for (int64_t b = 0; b < layout.blockCount && !cancelled(); ++b) {
        const int read = record.readData(block.data(), static_cast<uint32_t>(block.size()));
        if (read != 0) {
            return read;
        }
        if (!isFrameHeadValid(block.data() + blocks.headOffset())) {
            return InterfaceError::Conversion;
        }
        uint8_t* out = output.data();
        for (int32_t frame = 0; frame < blocks.framesPerBlock(); ++frame) {
            const uint8_t* subSample = blocks.frameAt(block.data(), frame);
            for (int sub = 0; sub < SubSamplesPerFrame; ++sub, subSample += blocks.subSampleSize()) {
                sampleValues(blocks, subSample, values);
                // The channels of one point in time follow each other, three bytes each, which is
                // the interleaved order of PCM data.
                for (int32_t c = 0; c < layout.outputChannels; ++c, out += 3) {
                    encode(scale_ * values[c], out);
                }
            }
        }
        if (!file.write(output.data(), layout.outputBytesPerBlock)) {
            return file.error();
        }
        if (listener_ != nullptr) {
            listener_->done += block.size();
            listener_->onProgress();
        }
    }
    return InterfaceError::NoError;
}

// Turns a scaled value back into a count by dividing by valuePerCount: 3.29 gives about 1999.9 and
// is stored as 2000. clipped_ is not reset between records, so it tells about the whole run.
void RecordConverter::encode(double value, uint8_t* out)
{
    const double q = value / valuePerCount;
    int32_t count = 0;
    // The limits are tested before the cast, since casting a double outside the range of int32_t
    // is undefined. The negative side reaches one count further, as in two's complement.
    if (q >= Sample24Max) {
        count = Sample24Max;
        clipped_ = true;
    } else if (q <= -Sample24Max - 1) {
        count = -Sample24Max - 1;
        clipped_ = true;
    } else {
        count = static_cast<int32_t>(std::round(q));
    }
    writeSample24(out, count);
}

} // namespace k6200
