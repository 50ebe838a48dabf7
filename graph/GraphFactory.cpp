/*
 * Maps a measurement type and a view flag to a function that makes the matching graph.
 * registerGraphKinds walks the range of types, turns each into a graph kind, and stores a maker
 * under the pair of type and flag. create later looks up that pair and calls the maker, so it
 * returns null until registration has run. The same call also gives the speed selection dialog its
 * spectrum maker, which bypasses the registry.
 */
#include "graph/GraphFactory.h"

#include "core/measure/MeasurementKinds.h"
#include "graph/CGraphBinary.h"
#include "graph/CGraphCepstrum.h"
#include "graph/CGraphFresp.h"
#include "graph/CGraphMorav.h"
#include "graph/CGraphOctave.h"
#include "graph/CGraphOrbit.h"
#include "graph/CGraphRecord.h"
#include "graph/CGraphSpectrum.h"
#include "ui/dialogs/DlgSelectSpeed.h"
#include "graph/CGraphSpectrumViews.h"
#include "graph/CGraphStaticFOrbit.h"
#include "graph/CGraphStaticGaps.h"
#include "graph/CGraphStaticOrda.h"
#include "graph/CGraphStaticPhaseShift.h"
#include "graph/CGraphStaticUltrasound.h"
#include "graph/CGraphStaticWideband.h"
#include "graph/CGraphTime.h"
#include "graph/CGraphZELT.h"

namespace {

// Graph must be default-constructible and convertible by pointer to CGraph, since std::function
// converts the returned unique_ptr. No graph is built until the maker is called.
template <typename Graph> GraphFactory::Maker makerOf()
{
    return [] { return std::make_unique<Graph>(); };
}

// The graph of the kind in the live view (views false) or the trend view; null for None.
GraphFactory::Maker makerOf(k6200::GraphKind kind, bool views)
{
    using G = k6200::GraphKind;
    switch (kind) {
    case G::Value:
        return makerOf<CGraphStaticWideband>();
    case G::Time:
        return makerOf<CGraphTime>();
    case G::Orbit:
        return makerOf<CGraphOrbit>();
    case G::Spectrum:
        return makerOf<CGraphSpectrum>();
    case G::SpectrumWithViews:
        // This is the one kind for which the view flag changes the class; the others give the same
        // maker for both views.
        return views ? makerOf<CGraphSpectrumViews>() : makerOf<CGraphSpectrum>();
    case G::Zelt:
        return makerOf<CGraphZELT>();
    case G::Orders:
        return makerOf<CGraphStaticOrda>();
    case G::Fresp:
        return makerOf<CGraphFresp>();
    case G::Gaps:
        return makerOf<CGraphStaticGaps>();
    case G::Binary:
        return makerOf<CGraphBinary>();
    case G::Octave:
        return makerOf<CGraphOctave>();
    case G::Ceps:
        return makerOf<CGraphCepstrum>();
    case G::Morav:
        return makerOf<CGraphMorav>();
    case G::PhaseShift:
        return makerOf<CGraphStaticPhaseShift>();
    case G::Record:
        return makerOf<CGraphRecord>();
    case G::Ultrasound:
        return makerOf<CGraphStaticUltrasound>();
    case G::FOrbit:
        return makerOf<CGraphStaticFOrbit>();
    case G::None:
        break;
    }
    // An empty std::function tests as false, which is how registerGraphKinds recognises a type
    // without a graph.
    return {};
}

} // namespace

GraphFactory& GraphFactory::instance()
{
    static GraphFactory factory;
    return factory;
}

void GraphFactory::add(int measurementType, bool views, Maker maker)
{
    // Adding the same type and flag again replaces the earlier maker.
    makers_[{ measurementType, views }] = std::move(maker);
}

std::unique_ptr<CGraph> GraphFactory::create(int measurementType, bool views) const
{
    // find leaves the map unchanged on a miss, where operator[] would insert an empty maker and
    // could not be used in a const method.
    const auto kind = makers_.find({ measurementType, views });
    return kind == makers_.end() ? nullptr : kind->second();
}

void registerGraphKinds(GraphFactory& factory)
{
    // The speed selection shows the spectrum the speeds were found in, bare beside its list.
    DlgSelectSpeed::setSpectrumMaker([](QWidget* parent, k6200::DataBuffer* buffer, const QRect& rect) {
        auto graph = std::make_unique<CGraphSpectrum>();
        graph->setBareDisplay();
        graph->Attach(parent, buffer);
        graph->showAt(rect, 0);
        graph->Reload();
        // Ownership passes to the caller as a plain QWidget, although the graph was also attached
        // to the parent.
        return std::unique_ptr<QWidget>(std::move(graph));
    });
    // Both ends of the range are included, and each type gets up to two entries, one per view
    // flag.
    for (uint32_t type = k6200::dataTypeFirst; type <= k6200::dataTypeLast; ++type) {
        for (const bool views : { false, true }) {
            // Empty makers are left out because calling one in create would throw
            // std::bad_function_call instead of giving null.
            if (GraphFactory::Maker maker = makerOf(k6200::graphKindOf(type), views)) {
                factory.add(static_cast<int>(type), views, std::move(maker));
            }
        }
    }
}
