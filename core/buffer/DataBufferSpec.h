#pragma once

// Spectra (DataTypes 4 and 13): n amplitudes and n phases (degrees) per result, a work array for
// the spectrum processors, and the state of the spectrum's second graph. The processors hand the
// phases over as the lines' vectors and the phases are worked out only when read: few results are
// ever read in phase, and the angles of every result cost more than its transform.

#include <utility>
#include <vector>

#include "core/buffer/DataBuffer.h"

namespace k6200 {

struct SpectrumPeak {
    uint32_t line = 0;
    double amplitude = 0.0;
};

class DataBufferSpec : public DataBuffer {
public:
    void resize(uint32_t n) override;
    uint32_t getDataSize(uint32_t n) const override { return 16 * n; }
    // Older results carry amplitudes only.
    bool isStoredSizeValid(uint32_t n, uint32_t dataSize) const override { return 16 * n == dataSize || 8 * n == dataSize; }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    // A reference spectrum.
    bool loadReference(std::wstring_view folder) override;
    uint32_t writeData(Stream& stream) override;
    bool readStoredData(uint32_t i) override;
    void updateDerived() override;
    void copyViewSettings(const DataBuffer& other) override;

    double* getMainArray() override { return amplitude.data(); }
    double* getGraphArray() override { return amplitude.data(); }
    uint32_t getGraphLength() const override { return presentedLength(); }
    bool hasArrays() const override { return true; }
    uint32_t getExportLength() const override { return presentedLength(); }
    double getXStart() const override { return currentHeader->xStart; }
    const double* getExportColumn1() override { return amplitude.data(); }
    const double* getExportColumn2() override { return phases(); }
    std::string exportXName() const override { return columnNameText("frequency", "Hz", false); }
    std::string exportColumn1Name() const override { return columnName("amplitude", getUnit(0), true); }
    std::string exportColumn2Name() const override { return columnNameText("phase", "\xB0", false); }

    // The current result's phases as the vectors they are the angles of: n re, im pairs, of any
    // common scale.
    void setPhaseVectors(const double* vectors, uint32_t n);
    // Where a writer puts the current result's n vectors itself (n at most capacity).
    double* phaseVectorsFor(uint32_t n);
    // The phases in degrees, with vectors handed over worked out first.
    const double* phases() const { return array(phaseArray); }
    double* writablePhases() { return writableArray(phaseArray); }
    // Whether vectors handed over wait to be worked out: nothing has read the phases since.
    bool phasesPending() const { return pendingPhases_ != 0; }

    // Sum of the squared amplitudes of lines first..last (up to the last line of the result),
    // divided by the noise bandwidth of the definition's window.
    double getBandEnergy(uint32_t first, uint32_t last) const;
    double getTotalEnergy() const;
    // The count largest local maxima, largest first; unused places stay {0, 0}.
    void findPeaks(SpectrumPeak* peaks, uint32_t count) const;

    uint32_t capacity = 0;
    uint32_t dataLength = 0;
    uint32_t workLength = 0;
    std::vector<double> amplitude;
    // Always at least workLength long; it has a capacity of its own, since a zoom spectrum's
    // work length can grow while its line count does not.
    std::vector<double> work;
    double maximum = 0.0;
    double scale = 1.0;
    uint8_t zoom = 0;
    double zoomDivisor = 1.0;
    ViewState secondViewState;

protected:
    // Turns vectors handed over into phases.
    void settleArray(size_t i) const override;

private:
    // The phases follow the amplitudes among the arrays.
    static constexpr size_t phaseArray = 1;
    // Worked out on a read, which leaves the result as it was.
    mutable std::vector<double> phase_;
    std::vector<double> phaseVectors_;
    mutable uint32_t pendingPhases_ = 0; // lines whose phases are still vectors
};

} // namespace k6200
