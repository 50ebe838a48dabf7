#pragma once

#include "signal/processor/DataProcessor.h"

#include <memory>
#include <vector>

// A kind built from inner processors of other kinds that measure into inner buffers of its own
// buffer. The inner processors are begun together with the composite (not by the measuring
// module), so they stay in step; each inner buffer is read under its own lock.
class CompositeProcessor : public DataProcessor {
public:
    void releaseBuffers() override { }
    void updateProgress() override;
    // The files of the inner processors' designs.
    void nameCoefficientFiles(std::vector<const char*>& files) const override;

protected:
    // Starts every inner processor on the same filter bank and begins its first result.
    bool startInners(int argument);
    // After a result: the gate re-arms (when done or when every result waits for a trigger), the
    // inner gates take over an open gate and every inner processor begins its next result.
    void rearmInners();

    std::vector<std::unique_ptr<DataProcessor>> inners_;
};

// Two inner processors side by side: their results are combined when both are complete.
class InnerPairProcessor : public CompositeProcessor {
public:
    bool setup(int argument) override;
    void processBlock() override;
    uint32_t valueCount() const override { return 2; }

protected:
    virtual void computeResult() = 0;
};
