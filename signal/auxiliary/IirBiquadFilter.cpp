/*
 * Looks up a filter record for a cutoff rescaled to 65536 Hz, loads its taps into a cascade and
 * runs samples through it with the record's gains. Every design starts with release, so a failed
 * lookup leaves a pass-through filter and not the one designed before. The coefficient folder is
 * shared by the whole process and guarded by a mutex.
 */
#include "signal/auxiliary/IirBiquadFilter.h"

#include <algorithm>
#include <mutex>

#include "core/paths/PathTable.h"
#include "platform/FsPath.h"
#include "signal/filter/CoefficientFile.h"

namespace {

constexpr double designRate = 65536.0;

std::mutex folderLock;
std::filesystem::path folder;

} // namespace

void IirBiquadFilter::setCoefficientFolder(const std::filesystem::path& path)
{
    std::lock_guard guard(folderLock);
    folder = path;
}

std::filesystem::path IirBiquadFilter::coefficientFolder()
{
    {
        // The inner block gives the lock back before the path table is asked.
        std::lock_guard guard(folderLock);
        if (!folder.empty()) {
            return folder;
        }
    }
    return platform::fsPath(k6200::PathTable::current().coefficientFolder);
}

bool IirBiquadFilter::load(const char* file, double fc)
{
    const CoefficientFile::LookupRules rules { true, true, true };
    const auto record = CoefficientFile::lookup(coefficientFolder() / file, fc, rules);
    // The gains and ready_ are set only after the taps were accepted, so a refused record changes
    // nothing that process uses.
    if (!record || !cascade_.setTaps(record->taps.data(), 5)) {
        return false;
    }
    inputGain_ = record->inputGain;
    outputGain_ = record->outputGain;
    ready_ = true;
    return true;
}

bool IirBiquadFilter::designLowPass(double rate, double cutoff)
{
    release();
    // The negated form also refuses NaN, for which every comparison is false. Testing the cutoff
    // first keeps zero out of the division.
    if (!(cutoff > 0.0 && rate / cutoff > 2.5)) {
        return false;
    }
    // A cutoff of 1000 Hz at a rate of 32768 Hz is looked up as 2000 Hz.
    return load("LP.txt", designRate / rate * cutoff);
}

bool IirBiquadFilter::designHighPass(double rate, double cutoff, int32_t order, double singleFactor, double doubleFactor)
{
    release();
    order_ = order;
    if (!(rate > 0.0)) {
        return false;
    }
    const char* file = order == 1 ? "IHP.txt" : order == 2 ? "IIHP.txt" : "HP.txt";
    const bool loaded = load(file, designRate / rate * cutoff);
    const double rateRatio = designRate / rate;
    if (order == 1) {
        integrationFactor_ = singleFactor;
        // At 32768 Hz with a factor of 2 the record's gain grows by 2 x 2 = 4.
        outputGain_ *= singleFactor * rateRatio;
    } else if (order == 2) {
        integrationFactor_ = doubleFactor;
        outputGain_ *= rateRatio * rateRatio * doubleFactor;
    }
    return loaded;
}

void IirBiquadFilter::process(const double* in, double* out, int32_t length)
{
    if (length <= 0) {
        return;
    }
    if (!ready_) {
        if (in != out) {
            std::copy(in, in + length, out);
        }
        return;
    }
    cascade_.process(in, out, static_cast<uint32_t>(length), inputGain_, outputGain_);
}

void IirBiquadFilter::release()
{
    cascade_ = BiquadCascade();
    order_ = 0;
    integrationFactor_ = 1.0;
    inputGain_ = 1.0;
    outputGain_ = 1.0;
    ready_ = false;
}
