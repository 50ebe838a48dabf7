/*
 * Turns an old single-file recording into a folder with a header, a data file and a preview file.
 * run() creates the folder under a work name, has convertInto() fill it, and swaps it with the old
 * file at the end. The old stream's position links the steps: readOldHeader() leaves it at the
 * data, seekFirstBlock() at the first valid head, and copyBlocks() reads on from there. decoder_
 * and preview_ are shared between the steps, and decoder_ must be set up before its block size is
 * asked for.
 */
#include "core/convert/RecConverter.h"

#include <algorithm>
#include <span>

#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/FreshEntry.h"
#include "core/files/PathText.h"
#include "core/project/Project.h"
#include "core/records/OldRecordHeader.h"
#include "core/records/RecordFolder.h"
#include "core/stream/StreamFile.h"
#include "core/util/FileModifiedTime.h"
#include "core/util/FileTime.h"
#include "frame/BlockHead.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

// Blocks read at a time while looking for the first valid head behind the old header.
constexpr uint32_t searchBlocks = 3;

} // namespace

RecConverter::RecConverter(std::wstring root, std::wstring name, ILongProcessListener* listener)
    : root_(std::move(root))
    , name_(std::move(name))
{
    listener_ = listener;
}

bool RecConverter::cancelled() const
{
    return listener_ != nullptr && listener_->cancel;
}

void RecConverter::addProgress(uint64_t bytes)
{
    if (listener_ != nullptr) {
        listener_->done += bytes;
        listener_->onProgress();
    }
}

int RecConverter::run()
{
    const int address = checkProjectAddress(root_, name_);
    if (address != InterfaceError::NoError) {
        return address;
    }
    FreshEntry work(pathJoin(root_, name_));
    if (work.makeFolder() != InterfaceError::NoError) {
        return InterfaceError::DirNotCreated;
    }
    if (listener_ != nullptr) {
        listener_->begin(fileSize(pathJoin(root_, name_)));
    }

    const int converted = convertInto(fileNameOf(work.path()));
    // Comes before the result check because copyBlocks() reports no error when cancelled. The
    // incomplete folder must not reach replace().
    if (cancelled()) {
        return InterfaceError::NoError;
    }
    if (converted != InterfaceError::NoError) {
        return converted;
    }
    const std::wstring backup = uniqueNumberedPath(root_, ensureSuffix(name_, L"_back"));
    if (backup.empty()) {
        return InterfaceError::Conversion;
    }
    return work.replace(backup);
}

int RecConverter::readOldHeader(StreamFile& old, RecorderHeader& header)
{
    uint32_t version = 0;
    if (!old.openRead(platform::fsPath(pathJoin(root_, name_))) || !old.readU32(version)) {
        return InterfaceError::Conversion;
    }
    const size_t headerBytes = oldRecordHeaderBytes(version);
    // A size of 0 marks a version that can't be converted. The choice of converter below depends
    // on this test, as its last branch takes whatever is neither 2 nor 3.
    if (headerBytes == 0) {
        return InterfaceError::Conversion;
    }
    std::vector<uint8_t> bytes(headerBytes);
    // Back to the start, since the header size includes the version word just read.
    if (!old.seek(0) || !old.read(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        return InterfaceError::Conversion;
    }
    const std::span<const uint8_t> view(bytes);
    const bool converted = version == 2 ? convertRecordHeaderV2(view, header)
        : version == 3                  ? convertRecordHeaderV3(view, header)
                                        : convertRecordHeaderV4(view, header);
    if (!converted) {
        return InterfaceError::Conversion;
    }
    // Set after the header conversion, so that the file's modification time is what remains as
    // start time for version 2.
    if (version == 2) {
        header.format.startTime = fileModifiedTime(platform::fsPath(pathJoin(root_, name_)));
    }
    // The data offset is looked up separately from the header size, so the stream is positioned
    // explicitly and not left where the header read ended.
    const int64_t dataOffset = oldRecordDataOffset(version);
    if (!old.seek(dataOffset)) {
        return InterfaceError::Conversion;
    }
    addProgress(static_cast<uint64_t>(dataOffset));
    return InterfaceError::NoError;
}

int RecConverter::convertInto(const std::wstring& workName)
{
    StreamFile old;
    RecorderHeader header;
    if (readOldHeader(old, header) != InterfaceError::NoError
        || writeHeaderFile(root_, workName, header) != InterfaceError::NoError) {
        return InterfaceError::Conversion;
    }
    const std::wstring work = pathJoin(root_, workName);
    StreamFile data;
    StreamFile preview;
    if (!data.openCreate(platform::fsPath(pathJoin(work, recordDataFile)))
        || !preview.openCreate(platform::fsPath(pathJoin(work, recordPreviewFile)))) {
        return InterfaceError::Conversion;
    }

    // The old files keep the head in front of each block. The preview follows the pulses as
    // they were stored, without the decoder's tacho delay.
    FrameFormat frame = header.format.frameFormat();
    frame.adcDelay = 0;
    if (!decoder_.setup(frame, true, true)) {
        return InterfaceError::Conversion;
    }
    // A recording without a valid head is no failure: it becomes a folder with a header and empty
    // data and preview files.
    if (!seekFirstBlock(old, static_cast<uint32_t>(decoder_.blockSize()))) {
        return InterfaceError::NoError;
    }
    const int copied = copyBlocks(old, data, preview, header.format);
    // A write error may surface only on closing, so both results count before the folder can
    // replace the old file.
    if (copied == InterfaceError::NoError && !(data.close() && preview.close())) {
        return InterfaceError::Write;
    }
    return copied;
}

// Tests each byte offset, as the first head need not lie on a block boundary. With a 3000-byte
// window and, say, a 16-byte head, offsets 0 to 2984 are tested and the next window starts at
// 2985, so none is skipped or tested twice.
bool RecConverter::seekFirstBlock(StreamFile& old, uint32_t blockSize)
{
    const uint32_t windowSize = searchBlocks * blockSize;
    std::vector<uint8_t> window(windowSize);
    int64_t windowStart = old.tell();
    const int64_t fileLength = old.length();
    // Guarantees that at least one whole head is available, so the window moves on by 1 byte or
    // more and the loop ends.
    while (windowStart + static_cast<int64_t>(BlockHead::Size) <= fileLength) {
        const auto available = static_cast<uint32_t>(std::min<int64_t>(windowSize, fileLength - windowStart));
        if (!old.seek(windowStart) || !old.read(window.data(), available)) {
            return false;
        }
        for (uint32_t offset = 0; offset + BlockHead::Size <= available; ++offset) {
            if (isFrameHeadValid(window.data() + offset)) {
                return old.seek(windowStart + offset);
            }
        }
        // The next window overlaps the last bytes, so a head across the boundary is still found.
        windowStart += available - (BlockHead::Size - 1);
    }
    return false;
}

int RecConverter::copyBlocks(StreamFile& old, StreamFile& data, StreamFile& preview, const RecordFormat& format)
{
    const auto blockSize = static_cast<uint32_t>(decoder_.blockSize());
    std::vector<uint8_t> block(blockSize);
    // The size must match what fillPreview() stores: one float for the tacho, one per DC channel,
    // two per AC channel. Tacho, one DC and two AC channels make 1 + 1 + 4 = 6 floats, or 24
    // bytes.
    preview_.assign(format.getPreviewRecordSize() / sizeof(float), 0.0f);
    const auto previewBytes = static_cast<uint32_t>(preview_.size() * sizeof(float));
    // A block that can't be read in full or has no valid head ends the copy normally; there is no
    // new search behind it.
    while (!cancelled() && old.read(block.data(), blockSize) && isFrameHeadValid(block.data())) {
        // Decoding serves the preview alone and must come before fillPreview(), which reads the
        // decoder's result. The block itself is written as it was read, head included.
        decoder_.DecodeFrame(block.data(), block.size());
        fillPreview(format);
        if (!data.write(block.data(), blockSize)) {
            return data.error();
        }
        if (previewBytes > 0 && !preview.write(preview_.data(), previewBytes)) {
            return preview.error();
        }
        addProgress(blockSize);
    }
    return InterfaceError::NoError;
}

// The order of the values is the layout of a preview record: tacho, then DC channels, then AC
// channels, with disabled ones leaving no gap. Tacho and AC values need at least one sample in the
// block.
void RecConverter::fillPreview(const RecordFormat& format)
{
    DecodedBlock decoded;
    decoder_.fillView(decoded);
    auto out = preview_.begin();
    if (format.getTachoEnabled()) {
        *out++ = static_cast<float>(decoded.speed[decoded.N - 1]);
    }
    for (int channel = 0; channel < 4; ++channel) {
        if (format.isDcEnabled(channel)) {
            // A raw value of 2.5 with offset 0.5 and sensitivity 0.1 is stored as 20.
            const SensorDC& sensor = format.dcSensors[channel];
            *out++ = static_cast<float>((decoded.dc[channel] - sensor.offset) / sensor.sensitivity);
        }
    }
    for (int channel = 0; channel < 4; ++channel) {
        if (format.isAcEnabled(channel)) {
            // Each AC channel is reduced to its lowest and highest sample of the block, in that
            // order and without scaling here.
            const auto [low, high]
                = std::minmax_element(decoded.samples[channel], decoded.samples[channel] + decoded.N);
            *out++ = static_cast<float>(*low);
            *out++ = static_cast<float>(*high);
        }
    }
}

} // namespace k6200
