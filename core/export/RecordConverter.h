#pragma once

// Exports records as 24-bit PCM WAV files, one per record, with per-channel gains, optional
// mixing of all channels into one and one of three level scalings (the "Wav Export" settings).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/ModuleSettings.h"
#include "core/thread/LongProcess.h"
#include "frame/BlockLayout.h"

namespace k6200 {

class ProjectRecorder;
class StreamFile;

class RecordConverter : public LongProcess {
public:
    RecordConverter(std::wstring root, std::wstring target, const std::vector<std::wstring>* names,
        ILongProcessListener* listener);

    // 0 (also after a cancel), 13 when no record held data, 22 for a damaged record (also one whose
    // "data" holds no whole block), 23 when the file would not fit, 5 for gains or a range that
    // would scale to no number, or the failing stream's code.
    int run() override;
    // Some output sample was beyond full scale and was clipped.
    bool clipped() const { return clipped_; }

private:
    // How a record's blocks are laid out and what goes into the file.
    struct Layout {
        BlockLayout block;
        int64_t blockCount = 0;
        int32_t outputChannels = 0;
        uint32_t outputBytesPerBlock = 0;
    };

    int convert(const std::wstring& name);
    bool cancelled() const;
    bool automaticScaling() const;
    // Finds the head in the first block and lays out the blocks accordingly.
    int placeHead(ProjectRecorder& record, Layout& layout, std::vector<uint8_t>& block);
    int findPeak(ProjectRecorder& record, const Layout& layout, std::vector<uint8_t>& block);
    int writeSamples(ProjectRecorder& record, const Layout& layout, std::vector<uint8_t>& block, StreamFile& file);
    // The output values of one sub-sample, in the export's units, before scaling.
    void sampleValues(const BlockLayout& layout, const uint8_t* subSample, std::array<double, 4>& values) const;
    void encode(double value, uint8_t* out);

    std::wstring root_;
    std::wstring target_;
    const std::vector<std::wstring>* names_;
    bool clipped_ = false;
    double peak_ = 0.0;
    double scale_ = 1.0;
    WavExportSettings settings_;
    std::array<bool, 4> exported_ {};
};

} // namespace k6200
