#pragma once

// Sum of x[i]^2 over first .. last; first and last are clamped into the count lines in place.
double lineEnergy(const double* spectrum, int count, int& first, int& last);
// The line nearest to frequency f when line 0 lies at f0: trunc((f - f0) / df + 0.5).
int lineOf(double f, double f0, double df);

// Energies of lines, bands and harmonics of a spectrum it does not own.
class BandEnergy {
public:
    // Energies are divided by scale; line i lies at f0 + i * df.
    void init(const double* spectrum, int count, double scale, double f0, double df);

    int lineOf(double f) const { return ::lineOf(f, f0_, df_); }
    double energy(int first, int last) const;
    double total() const;
    // Energy of lines L - halfWidth .. L + halfWidth around each harmonic of f inside the spectrum,
    // from the first harmonic at or below f0 on; 0 for unusable f0, df, f or halfWidth.
    double harmonics(double f, int halfWidth) const;

    struct Profile {
        double total = 0.0;
        double first = 0.0; // lines around f
        double second = 0.0; // lines around 2f
        double thirdToSeventh = 0.0; // lines around 3f .. 7f together
    };
    // Each harmonic band is its line +- 2.
    Profile profile(double f) const;

private:
    bool usable(double f) const { return f0_ >= 0.0 && df_ > 0.0 && f > 0.0; }

    const double* spectrum_ = nullptr;
    int count_ = 0;
    double scale_ = 1.0;
    double f0_ = 0.0;
    double df_ = 0.0;
};
