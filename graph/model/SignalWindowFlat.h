#pragma once

// A spectrogram: each spectrum a row of cells coloured by level, with a colour bar and its dB
// scale left of the Y labels.

#include <span>
#include <vector>

#include "graph/model/SignalWindow2D.h"

class SignalWindowFlat : public SignalWindow2D {
public:
    SignalWindowFlat();

    int leftMargin(const TextMeasure& measure) const override;
    void layout(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes);

    // Rows of spectra bottom up, one per Y value (ascending), coloured from `range` dB below the
    // reference (colour 0) to the reference (colour 255); then the colour bar, at most
    // `barLengthLimit` rows long, with its scale and "[dB]" below it.
    void drawSpectrogram(Canvas& canvas, std::span<const std::vector<double>> spectra, const double* yValues,
        double reference, double range, int start, int end, int barLengthLimit);

    // The colour of a level: 0 at -range dB and below (and for values not above 0), 255 at the top.
    static int colourIndex(double value, double reference, double range);

    int colourBarWidth = 0;
    GraphAxis colourAxis;

private:
    int barWidth() const { return frameRect.width() / 15; }
    static int labelBand(const TextMeasure& measure);
};
