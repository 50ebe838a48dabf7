/*
 * Stacks the expert picture, the orders trend, the spectrum and the verdict in one window, all fed
 * from the expert's single buffer. The graphs are attached once to the buffer or to one of its
 * parts, while the verdict text is built from it whenever it is shown. A timer refresh updates the
 * graphs and a full refresh reloads them; both then fit the spectrum to the current speed.
 */
#include "module/faultexpert/page/WndMorav.h"

#include <algorithm>
#include <cmath>

#include "graph/CGraphDisplay.h"
#include "graph/CGraphMorav.h"
#include "graph/CGraphSpectrum.h"
#include "graph/CGraphStaticOrda.h"
#include "module/faultexpert/model/MoravDecisions.h"
#include "module/faultexpert/model/MoravExpert.h"
#include "signal/morav/MoravReadout.h"
#include "ui/model/PageMetrics.h"
#include "ui/resources/GuiResources.h"

namespace {

constexpr int verdictLines = 4;

} // namespace

WndMorav::WndMorav(MoravExpert& expert, QWidget* parent)
    : RunView(parent)
    , expert_(expert)
{
    k6200::DataBufferMorav& buffer = expert_.buffer();
    picture_ = new CGraphMorav();
    picture_->Attach(this, &buffer);
    orders_ = new CGraphStaticOrda();
    orders_->Attach(this, &buffer.parts.buffer(k6200::DataBufferMorav::OneTimes));
    spectrum_ = new CGraphSpectrum();
    spectrum_->Attach(this, &buffer.parts.buffer(k6200::DataBufferMorav::Spectrum));
    verdict_ = new CGraphDisplay(this);
    verdict_->font = GuiResources::instance().font(GuiFont::SmallDialog);
    // A verdict is read in full: the scheme's strongest text colour, not the pale one of labels.
    verdict_->textColour = GuiResources::instance().scheme()[ColourScheme::TextSelected];
    verdict_->alignment = Qt::AlignLeft | Qt::AlignTop;
}

const std::wstring& WndMorav::verdictText() const { return verdict_->text(); }

void WndMorav::resizeEvent(QResizeEvent*)
{
    const int h = PageMetrics::current().graphHeights[0];
    const int w = width();
    int top = 0;
    picture_->showAt(QRect(0, top, w, 3 * h + 1), 0);
    top += 3 * h + 1;
    // The trend gets a strip only with a tacho speed; otherwise top stays put and the spectrum
    // gains that height.
    if (expert_.tachoSpeed) {
        orders_->showAt(QRect(0, top, w, h), 1);
        top += h;
    } else {
        orders_->hide(1);
    }
    const int verdictHeight = verdict_->heightForLines(verdictLines);
    // The verdict sits at the bottom but is never pushed above top. With top 301, height 350 and a
    // verdict of 80 it starts at 301, and the spectrum's height of -31 is clamped to 0.
    verdict_->setGeometry(0, std::max(top, height() - verdictHeight), w, verdictHeight);
    spectrum_->showAt(QRect(0, top, w, std::max(0, height() - verdictHeight - top)), 2);
}

void WndMorav::refreshAll()
{
    picture_->Reload();
    spectrum_->Reload();
    orders_->Reload();
    zoomSpectrum();
    showVerdict();
    update();
}

void WndMorav::refresh()
{
    picture_->refresh();
    spectrum_->refresh();
    orders_->refresh();
    zoomSpectrum();
    // Until a result exists the verdict shown before stays.
    if (expert_.buffer().hasResult) {
        showVerdict();
    }
}

void WndMorav::zoomSpectrum()
{
    const std::optional<double> range = moravDecisions::spectrumRange(expert_.speedHz());
    ViewWindow& view = spectrum_->view();
    // Without a range the view stays as it is, and the resolution check keeps the division below
    // valid.
    if (!range || view.resolution() <= 0.0) {
        return;
    }
    const int32_t end = std::min(view.fullEnd(), static_cast<int32_t>(std::lround(*range / view.resolution())));
    // This runs on each timer refresh, so the graph is reloaded only when the range really
    // changes.
    if (view.start() != 0 || view.end() != end) {
        view.start() = 0;
        view.end() = end;
        spectrum_->Reload();
    }
}

void WndMorav::showVerdict()
{
    verdict_->setTextIfChanged(MoravReadout(expert_.buffer()).verdict());
}
