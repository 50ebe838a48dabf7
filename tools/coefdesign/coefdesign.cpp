// Designs the IIR filters the signal chain reads and writes them out:
//  - "LP.txt": 10th-order Butterworth low-passes (five biquads, unity gain at 0 Hz);
//  - "HP.txt": 6th-order Butterworth high-passes (three biquads, unity gain at fs / 2), the two
//    remaining biquads pass the signal;
//  - "IHP.txt", "IIHP.txt": the same high-passes followed by one or two integrators. Each integrator
//    replaces one zero at z = 1 of the high-pass by a zero at z = -1/7 and carries the gain
//    7 T / 8 (T = 1 / 65536 s) in the output gain: a blend of the rectangular and trapezoidal
//    rules whose magnitude stays within 2 % of 1 / (2 pi f) up to 0.35 fs (3 % at 0.4 fs, where
//    the trapezoidal rule alone is 60 % low). Its phase leads by 3/8 of a sample, which a
//    first-order all-pass in one of the spare biquads takes back: the phase stays within 1 degree
//    of -90 up to 0.15 fs and within 5 degrees up to 0.25 fs. The filter stage multiplies the
//    output gain by 65536 / fs per integration, so the result is in units of the input times
//    seconds (or seconds squared).
//  - the octave band-pass tables: Butterworth band-passes from a 5th-order prototype (five
//    biquads b = (g, 0, -g), a = (1, a1, a2)) with the band edges fc * 2^(+-1/(2n)) pre-warped to
//    -3 dB, each biquad scaled to unity gain at the centre frequency.
// All designs are for 65536 Hz sampling and map the analogue prototype through the bilinear
// transform. Every number is written in fixed notation, which is all the coefficient reader takes.
//
// Usage: coefdesign <coefficient folder> <octave band table source>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;
constexpr double designRate = 65536.0;
constexpr double pi = std::numbers::pi;

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
};

struct Design {
    std::array<Biquad, 5> sections;
    double inputGain = 1.0;
    double outputGain = 1.0;
};

// Left-half-plane poles of the Butterworth low-pass prototype of the given order (cutoff 1 rad/s).
std::vector<Complex> prototypePoles(int order)
{
    std::vector<Complex> poles;
    for (int k = 0; k < order; ++k) {
        poles.push_back(std::polar(1.0, pi * (2.0 * k + order + 1) / (2.0 * order)));
    }
    return poles;
}

// Bilinear transform with the pre-warp folded in: s = (1 - 1/z) / (1 + 1/z).
Complex toDigital(Complex s)
{
    return (1.0 + s) / (1.0 - s);
}

double prewarp(double frequency)
{
    return std::tan(pi * frequency / designRate);
}

// Denominator of a biquad from one pole of a conjugate pair.
void setPoles(Biquad& section, Complex z)
{
    section.a0 = 1.0;
    section.a1 = -2.0 * z.real();
    section.a2 = std::norm(z);
}

Complex response(const Biquad& s, double frequency)
{
    const Complex zInverse = std::polar(1.0, -2.0 * pi * frequency / designRate);
    return (s.b0 + s.b1 * zInverse + s.b2 * zInverse * zInverse)
        / (s.a0 + s.a1 * zInverse + s.a2 * zInverse * zInverse);
}

// Upper-half-plane poles of the prototype mapped by `map`, sorted for a stable file.
template <class Map> std::vector<Complex> upperDigitalPoles(int order, Map map)
{
    std::vector<Complex> poles;
    for (Complex p : prototypePoles(order)) {
        for (Complex s : map(p)) {
            if (s.imag() > 1e-12) {
                poles.push_back(toDigital(s));
            }
        }
    }
    std::sort(poles.begin(), poles.end(), [](Complex x, Complex y) { return std::arg(x) < std::arg(y); });
    return poles;
}

Design lowPass(double cutoff)
{
    const double w = prewarp(cutoff);
    const auto poles = upperDigitalPoles(10, [w](Complex p) { return std::vector<Complex> { p * w }; });
    Design design;
    for (size_t k = 0; k < poles.size(); ++k) {
        Biquad& s = design.sections[k];
        setPoles(s, poles[k]);
        const double gain = (1.0 + s.a1 + s.a2) / 4.0;
        s.b0 = gain;
        s.b1 = 2.0 * gain;
        s.b2 = gain;
    }
    return design;
}

// The high-pass, and with integrations > 0 the integrating high-pass.
Design highPass(double cutoff, int integrations)
{
    const double w = prewarp(cutoff);
    const auto poles = upperDigitalPoles(6, [w](Complex p) { return std::vector<Complex> { w / p }; });
    Design design;
    for (size_t k = 0; k < poles.size(); ++k) {
        Biquad& s = design.sections[k];
        setPoles(s, poles[k]);
        const double gain = (1.0 - s.a1 + s.a2) / 4.0;
        if (static_cast<int>(k) < integrations) {
            // (1 - 1/z)^2 becomes (1 - 1/z)(1 + 1/(7z)): one zero at 1 cancels the integrator's pole.
            s.b0 = gain;
            s.b1 = -gain * 6.0 / 7.0;
            s.b2 = -gain / 7.0;
        } else {
            s.b0 = gain;
            s.b1 = -2.0 * gain;
            s.b2 = gain;
        }
    }
    // All-pass (alpha + 1/z) / (1 + alpha / z): a low-frequency delay of (1 - alpha) / (1 + alpha) = 3/8.
    constexpr double alpha = (1.0 - 0.375) / (1.0 + 0.375);
    for (int k = 0; k < integrations; ++k) {
        design.sections[poles.size() + k] = { alpha, 1.0, 0.0, 1.0, alpha, 0.0 };
    }
    design.outputGain = std::pow(7.0 / (8.0 * designRate), integrations);
    return design;
}

Design bandPass(double centre, int bandsPerOctave)
{
    const double edge = std::pow(2.0, 1.0 / (2.0 * bandsPerOctave));
    const double low = prewarp(centre / edge);
    const double high = prewarp(centre * edge);
    const double width = high - low;
    const double centreSquared = low * high;
    // Low-pass to band-pass: s -> (s^2 + w0^2) / (B s); each prototype pole gives two.
    const auto poles = upperDigitalPoles(5, [&](Complex p) {
        const Complex root = std::sqrt(p * p * width * width - 4.0 * centreSquared);
        return std::vector<Complex> { (p * width + root) / 2.0, (p * width - root) / 2.0 };
    });
    Design design;
    for (size_t k = 0; k < poles.size(); ++k) {
        Biquad& s = design.sections[k];
        setPoles(s, poles[k]);
        s.b0 = 1.0;
        s.b1 = 0.0;
        s.b2 = -1.0;
        const double gain = 1.0 / std::abs(response(s, centre));
        s.b0 = gain;
        s.b2 = -gain;
    }
    return design;
}

// Fixed notation with about 17 significant digits, so small values keep their precision.
std::string fixed(double value)
{
    const double magnitude = std::fabs(value);
    int decimals = 17;
    if (magnitude > 0.0) {
        decimals = std::clamp(16 - static_cast<int>(std::floor(std::log10(magnitude))), 1, 40);
    }
    std::string text = fmt::format("{:.{}f}", value, decimals);
    while (text.back() == '0' && text[text.size() - 2] != '.') {
        text.pop_back();
    }
    return text;
}

// Cutoffs in Hz at 65536 Hz sampling: the round values a user sets (1, 2, 2.5 and 5 times a power
// of ten) at every rate of the rate table (scaled by 65536 / rate) and at 196608 Hz, filled up to
// a 1/6-octave grid so any other cutoff finds a record within 6 %.
std::vector<float> cutoffGrid(double lowest, double highest)
{
    std::set<float> grid;
    const auto add = [&](double value) {
        if (value >= lowest * 0.999 && value <= highest * 1.001) {
            grid.insert(static_cast<float>(value));
        }
    };
    for (double decade = 0.01; decade <= 100000.0; decade *= 10.0) {
        for (double mantissa : { 1.0, 2.0, 2.5, 5.0 }) {
            const float user = static_cast<float>(mantissa * decade);
            for (int halvings = 0; halvings <= 11; ++halvings) {
                // As the filter stage computes it: f * (65536 / fsc) in single precision.
                const float rate = static_cast<float>(65536 >> halvings);
                add(user * (65536.0f / rate));
            }
            add(user * (65536.0f / 196608.0f));
        }
    }
    for (double value = 1000.0; value >= lowest; value /= std::pow(2.0, 1.0 / 6.0)) {
        add(value);
    }
    for (double value = 1000.0; value <= highest; value *= std::pow(2.0, 1.0 / 6.0)) {
        add(value);
    }
    std::vector<float> sorted;
    for (float value : grid) {
        const bool crowded = !sorted.empty() && value / sorted.back() < 1.005f;
        if (!crowded) {
            sorted.push_back(value);
        }
    }
    return sorted;
}

std::string cutoffText(float cutoff)
{
    std::string text = fmt::format("{:.6f}", cutoff);
    while (text.back() == '0' && text[text.size() - 2] != '.') {
        text.pop_back();
    }
    return text;
}

template <class Designer>
bool writeCoefficientFile(const std::string& path, const std::vector<float>& cutoffs, Designer designer)
{
    std::ofstream out(path, std::ios::binary);
    for (float cutoff : cutoffs) {
        const Design design = designer(cutoff);
        out << cutoffText(cutoff) << '\n';
        for (const Biquad& s : design.sections) {
            out << fixed(s.b0) << "; " << fixed(s.b1) << "; " << fixed(s.b2) << "; " << fixed(s.a0) << "; "
                << fixed(s.a1) << "; " << fixed(s.a2) << '\n';
        }
        out << "scale:\n" << fixed(design.inputGain) << '\n' << fixed(design.outputGain) << '\n';
    }
    return static_cast<bool>(out);
}

bool writeBandTables(const std::string& path)
{
    struct Bank {
        int bands;
        const char* name;
        std::vector<double> centres; // lowest first
    };
    const std::vector<Bank> banks = {
        { 1, "oneBand", { 16000 } },
        { 3, "threeBands", { 12699.2, 16000, 20158.7 } },
        { 12, "twelveBands",
            { 11645.2, 12337.7, 13071.3, 13848.6, 14672.1, 15544.5, 16468.8, 17448.1, 18485.6, 19584.9, 20749.4,
                21983.3 } },
        { 24, "twentyFourBands",
            { 11478.3, 11814.6, 12160.8, 12517.1, 12883.9, 13261.5, 13650.0, 14050.0, 14461.7, 14885.5, 15321.7,
                15770.6, 16232.7, 16708.4, 17198.0, 17701.9, 18220.6, 18754.5, 19304.1, 19869.7, 20452.0, 21051.2,
                21668.1, 22303 } },
    };
    std::ofstream out(path, std::ios::binary);
    out << "// Written by tools/coefdesign; change the design there and run it again.\n"
           "#include \"core/measure/OctaveBandTables.h\"\n\n"
           "namespace {\n\n"
           "using OctaveBandTables::Record;\n";
    for (const Bank& bank : banks) {
        out << "\nconstexpr Record " << bank.name << "[] = {\n";
        for (double centre : bank.centres) {
            const Design design = bandPass(centre, bank.bands);
            out << "    { " << fmt::format("{:.1f}", centre) << ",\n";
            for (const Biquad& s : design.sections) {
                out << "        " << fixed(s.b0) << ", " << fixed(s.b1) << ", " << fixed(s.b2) << ", " << fixed(s.a0)
                    << ", " << fixed(s.a1) << ", " << fixed(s.a2) << ",\n";
            }
            out << "    },\n";
        }
        out << "};\n";
    }
    out << "\n} // namespace\n\n"
           "namespace OctaveBandTables {\n\n"
           "std::span<const Record> forBands(int bandsPerOctave)\n"
           "{\n"
           "    switch (bandsPerOctave) {\n";
    for (const Bank& bank : banks) {
        out << "    case " << bank.bands << ":\n        return " << bank.name << ";\n";
    }
    out << "    default:\n        return {};\n    }\n}\n\n} // namespace OctaveBandTables\n";
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: coefdesign <coefficient folder> <octave band table source>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Low-passes are asked for below rate / 2.5, so never above 26214 Hz at 65536 Hz.
    const auto lowPassCutoffs = cutoffGrid(1.0, 26214.0);
    const auto highPassCutoffs = cutoffGrid(0.1, 30000.0);
    const bool written = writeCoefficientFile(folder + "/LP.txt", lowPassCutoffs, lowPass)
        && writeCoefficientFile(folder + "/HP.txt", highPassCutoffs, [](double f) { return highPass(f, 0); })
        && writeCoefficientFile(folder + "/IHP.txt", highPassCutoffs, [](double f) { return highPass(f, 1); })
        && writeCoefficientFile(folder + "/IIHP.txt", highPassCutoffs, [](double f) { return highPass(f, 2); })
        && writeBandTables(argv[2]);
    if (!written) {
        std::fprintf(stderr, "coefdesign: cannot write the output files\n");
        return 1;
    }
    return 0;
}
