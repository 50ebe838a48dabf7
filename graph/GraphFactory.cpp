#include "graph/GraphFactory.h"

#include "core/measure/DataType.h"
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

GraphFactory& GraphFactory::instance()
{
    static GraphFactory factory;
    return factory;
}

void GraphFactory::add(int measurementType, bool views, Maker maker)
{
    makers_[{ measurementType, views }] = std::move(maker);
}

std::unique_ptr<CGraph> GraphFactory::create(int measurementType, bool views) const
{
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
        return std::unique_ptr<QWidget>(std::move(graph));
    });
    const auto spectrum = [] { return std::make_unique<CGraphSpectrum>(); };
    factory.add(k6200::DataTypeSpec, false, spectrum);
    factory.add(k6200::DataTypeCrossSpec, false, spectrum);
    factory.add(k6200::DataTypeCrossSpec, true, spectrum);
    factory.add(k6200::DataTypeDemodSpec, false, spectrum);
    const auto time = [] { return std::make_unique<CGraphTime>(); };
    for (const bool views : { false, true }) {
        factory.add(k6200::DataTypeTime, views, time);
        factory.add(k6200::DataTypeDemodTime, views, time);
    }
    const auto wideband = [] { return std::make_unique<CGraphStaticWideband>(); };
    for (const k6200::DataType type : { k6200::DataTypeWideband, k6200::DataTypeSpeed, k6200::DataTypeDemodWideband,
             k6200::DataTypeDc, k6200::DataTypeSmax, k6200::DataTypeSoundLevel, k6200::DataTypeEqSoundLevel,
             k6200::DataTypeIrTemperature }) {
        factory.add(type, false, wideband);
        factory.add(type, true, wideband);
    }
    const auto ultrasound = [] { return std::make_unique<CGraphStaticUltrasound>(); };
    factory.add(k6200::DataTypeUltrasound, false, ultrasound);
    factory.add(k6200::DataTypeUltrasound, true, ultrasound);
    const auto phaseShift = [] { return std::make_unique<CGraphStaticPhaseShift>(); };
    factory.add(k6200::DataTypePhaseShift, false, phaseShift);
    factory.add(k6200::DataTypePhaseShift, true, phaseShift);
    const auto octave = [] { return std::make_unique<CGraphOctave>(); };
    factory.add(k6200::DataTypeOctaveSpectrum, false, octave);
    factory.add(k6200::DataTypeOctaveSpectrum, true, octave);
    const auto orbit = [] { return std::make_unique<CGraphOrbit>(); };
    factory.add(k6200::DataTypeOrbit, false, orbit);
    factory.add(k6200::DataTypeOrbit, true, orbit);
    const auto filteredOrbit = [] { return std::make_unique<CGraphStaticFOrbit>(); };
    factory.add(k6200::DataTypeFilteredOrbit, false, filteredOrbit);
    factory.add(k6200::DataTypeFilteredOrbit, true, filteredOrbit);
    const auto fresp = [] { return std::make_unique<CGraphFresp>(); };
    factory.add(k6200::DataTypeFresp, false, fresp);
    factory.add(k6200::DataTypeFresp, true, fresp);
    const auto cepstrum = [] { return std::make_unique<CGraphCepstrum>(); };
    factory.add(k6200::DataTypeCepstrum, false, cepstrum);
    factory.add(k6200::DataTypeCepstrum, true, cepstrum);
    const auto zelt = [] { return std::make_unique<CGraphZELT>(); };
    for (const k6200::DataType type : { k6200::DataTypeZelt, k6200::DataTypeZelt2 }) {
        factory.add(type, false, zelt);
        factory.add(type, true, zelt);
    }
    const auto orders = [] { return std::make_unique<CGraphStaticOrda>(); };
    for (const k6200::DataType type : { k6200::DataTypeOrda, k6200::DataTypeAps }) {
        factory.add(type, false, orders);
        factory.add(type, true, orders);
    }
    const auto gaps = [] { return std::make_unique<CGraphStaticGaps>(); };
    factory.add(k6200::DataTypeCenterLine, false, gaps);
    factory.add(k6200::DataTypeCenterLine, true, gaps);
    const auto binary = [] { return std::make_unique<CGraphBinary>(); };
    factory.add(k6200::DataTypeBinaryInput, false, binary);
    factory.add(k6200::DataTypeBinaryInput, true, binary);
    const auto spectrumViews = [] { return std::make_unique<CGraphSpectrumViews>(); };
    factory.add(k6200::DataTypeSpec, true, spectrumViews);
    factory.add(k6200::DataTypeDemodSpec, true, spectrumViews);
    const auto record = [] { return std::make_unique<CGraphRecord>(); };
    factory.add(k6200::DataTypeRecord, false, record);
    factory.add(k6200::DataTypeRecord, true, record);
    const auto morav = [] { return std::make_unique<CGraphMorav>(); };
    factory.add(k6200::DataTypeMorav, false, morav);
    factory.add(k6200::DataTypeMorav, true, morav);
}
