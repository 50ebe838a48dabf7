/*
 * Turns a measurement node into the result buffer that fits it. The data type in the node's
 * definition is mapped to a kind, the kind to a concrete class, and the new object is then bound
 * to the node. A null result means that the node can have no buffer, so callers test for it.
 */
#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferBinary.h"
#include "core/buffer/DataBufferCeps.h"
#include "core/buffer/DataBufferFresp.h"
#include "core/buffer/DataBufferGaps.h"
#include "core/buffer/DataBufferMorav.h"
#include "core/buffer/DataBufferOctave.h"
#include "core/buffer/DataBufferOrbit.h"
#include "core/buffer/DataBufferOrders.h"
#include "core/buffer/DataBufferPhaseShift.h"
#include "core/buffer/DataBufferRecord.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/buffer/DataBufferTime.h"
#include "core/buffer/DataBufferUltrasound.h"
#include "core/buffer/DataBufferZelt.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/MeasValidation.h"
#include "core/measure/MeasurementKinds.h"
#include "core/project/TreeNode.h"

namespace k6200 {

namespace {

// The buffer returned here is not bound yet: its currentParams is still null, so nothing that
// reads the definition, dataType() included, may be called before bind.
std::unique_ptr<DataBuffer> makeKind(BufferKind kind)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point at a
    // new kind that has no case here.
    switch (kind) {
    case BufferKind::None:
        return nullptr;
    case BufferKind::Static:
        return std::make_unique<DataBufferStatic>();
    case BufferKind::Time:
        return std::make_unique<DataBufferTime>();
    case BufferKind::Orbit:
        return std::make_unique<DataBufferOrbit>();
    case BufferKind::Spec:
        return std::make_unique<DataBufferSpec>();
    case BufferKind::Zelt:
        return std::make_unique<DataBufferZelt>();
    case BufferKind::Orda:
        return std::make_unique<DataBufferOrda>();
    case BufferKind::Aps:
        return std::make_unique<DataBufferAps>();
    case BufferKind::Fresp:
        return std::make_unique<DataBufferFresp>();
    case BufferKind::Gaps:
        return std::make_unique<DataBufferGaps>();
    case BufferKind::Binary:
        return std::make_unique<DataBufferBinary>();
    case BufferKind::Octave:
        return std::make_unique<DataBufferOctave>();
    case BufferKind::Ceps:
        return std::make_unique<DataBufferCeps>();
    case BufferKind::Morav:
        return std::make_unique<DataBufferMorav>();
    case BufferKind::PhaseShift:
        return std::make_unique<DataBufferPhaseShift>();
    case BufferKind::Record:
        return std::make_unique<DataBufferRecord>();
    case BufferKind::Ultrasound:
        return std::make_unique<DataBufferUltrasound>();
    case BufferKind::FOrbit:
        return std::make_unique<DataBufferFOrbit>();
    }
    // Reached only by a value that matches no case; it is treated like None.
    return nullptr;
}

} // namespace

std::unique_ptr<DataBuffer> CreateDataBuffer(TreeNode* node)
{
    // The null test has to come first, and the kind test guards the unchecked use of
    // content.measurement() below.
    if (node == nullptr || node->kind() != NodeMeasurement) {
        return nullptr;
    }
    // A buffer sizes its result from the definition at once; a definition whose result size is
    // out of the limits (damaged in its file) gets no buffer, as a type without results.
    const MeasParams& params = node->content.measurement()->params;
    if (!resultSizeWithinLimits(params, measLimits())) {
        return nullptr;
    }
    std::unique_ptr<DataBuffer> buffer = makeKind(bufferKindOf(params.dataType()));
    if (buffer) {
        // Binding waits until the object is complete because it ends in reset, which calls the
        // kind's own init. The buffer keeps the bare node pointer and does not own the node, so
        // the node must stay alive while the buffer uses it.
        buffer->bind(node);
    }
    return buffer;
}

} // namespace k6200
