#include "graph/GraphFactory.h"

#include "core/measure/DataType.h"
#include "graph/CGraphSpectrum.h"
#include "ui/dialogs/DlgSelectSpeed.h"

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
    // Until the spectrum views kind exists the trend view shows the plain spectrum at the position.
    factory.add(k6200::DataTypeSpec, true, spectrum);
    factory.add(k6200::DataTypeDemodSpec, true, spectrum);
}
