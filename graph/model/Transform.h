#pragma once

// Value-to-pixel mappings of one axis. An axis owns its mappings and makes new ones whenever its
// range, span, unit or scale changes; the drawing loops only read them.

// The most a pixel may lie outside the screen: far values still give a finite pixel.
inline constexpr int pixelLimit = 100000;

class Transform {
public:
    virtual ~Transform() = default;

    virtual bool isMonotonic() const { return true; }
    // An index that cannot be shown (index 0 on a decibel axis of sample indexes).
    virtual bool isInvalidIndex(int) const { return false; }
    // The no-value marker and beyond, and on decibel axes every value at or below 0.
    virtual bool isInvalidValue(double x) const;
    virtual double toPixelF(double x) const = 0;
    virtual double fromPixel(int p) const = 0;
    virtual double fromPixelF(double p) const = 0;
    // Limited to -pixelLimit..pixelLimit, truncated toward zero after adding a half.
    virtual int toPixel(double x) const = 0;
};

class TransformLin : public Transform {
public:
    // Sends x1 to p1 and x2 to p2; equal values send every value to p1.
    void setMapping(double x1, double x2, double p1, double p2);
    // Maps x to factor * (x + shift).
    void setFactorOffset(double factor, double shift);

    double toPixelF(double x) const override { return slope_ * x + pixelOffset_; }
    // A flat mapping (slope 0) has no inverse: every pixel gives back the value it was made from.
    double fromPixel(int p) const override;
    double fromPixelF(double p) const override;
    int toPixel(double x) const override { return limitedPixel(slope_ * x + roundedOffset_); }

    double slope() const { return slope_; }
    double pixelOffset() const { return pixelOffset_; }

    static int limitedPixel(double r)
    {
        if (!(r >= -pixelLimit)) { // also a NaN
            return -pixelLimit;
        }
        if (r > pixelLimit) {
            return pixelLimit;
        }
        return static_cast<int>(r);
    }

private:
    double slope_ = 0.0;
    double pixelOffset_ = 0.0;
    double roundedOffset_ = 0.5;
    double flatValue_ = 0.0;
};

// Phase angles: a negative angle is shown one turn up (once: below -360 it stays negative). The
// inverse does not fold.
class TransformLinPhase : public TransformLin {
public:
    bool isMonotonic() const override { return false; }
    double toPixelF(double x) const override { return TransformLin::toPixelF(folded(x)); }
    int toPixel(double x) const override { return TransformLin::toPixel(folded(x)); }

private:
    static double folded(double x) { return x < 0.0 ? x + 360.0 : x; }
};

// Decibels, 20 log10((x + valueOffset) / reference), mapped linearly onto pixels.
class TransformLog : public Transform {
public:
    void setMapping(double x1, double x2, double p1, double p2, double reference, double valueOffset);
    // A converter to decibels: toPixelF gives the decibels themselves and fromPixelF takes them back.
    void setReference(double reference, double valueOffset);

    bool isInvalidIndex(int v) const override { return v <= 0; }
    bool isInvalidValue(double x) const override;
    // The no-value marker for values at or below 0.
    double toPixelF(double x) const override;
    double fromPixel(int p) const override;
    double fromPixelF(double p) const override;
    // Values at or below 0 give the pixel a hundred spans beyond the low end, not limited.
    int toPixel(double x) const override;

    double decibels(double x) const;

private:
    TransformLin inner_;
    double scaledSlope_ = 20.0;
    double roundedOffset_ = 0.5;
    double reference_ = 1.0;
    double valueOffset_ = 0.0;
    double belowRangePixel_ = 0.0;
};
