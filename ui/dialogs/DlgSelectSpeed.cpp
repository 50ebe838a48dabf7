#include "ui/dialogs/DlgSelectSpeed.h"

#include "text/format/NumberText.h"

namespace {

DlgSelectSpeed::SpectrumMaker& spectrumMaker()
{
    static DlgSelectSpeed::SpectrumMaker maker;
    return maker;
}

} // namespace

std::wstring SpeedToStr::operator()(double speed) const
{
    return speedText(speed, digits, trim != 0);
}

void DlgSelectSpeed::setSpectrumMaker(SpectrumMaker maker)
{
    spectrumMaker() = std::move(maker);
}

DlgSelectSpeed::DlgSelectSpeed(
    Speeds::const_iterator first, Speeds::const_iterator end, SpeedToStr converter, std::wstring title, k6200::DataBuffer* spectrum)
    : DlgSelectValue(first, end, converter, std::move(title))
    , spectrum_(spectrum)
{
}

DlgSelectSpeed::~DlgSelectSpeed() = default;

bool DlgSelectSpeed::onInitDialog()
{
    DlgSelectValue::onInitDialog();
    if (spectrum_ && spectrumMaker()) {
        const QRect beside(QPoint(list_.geometry().right() + 3, list_.geometry().top()), QPoint(width() - 9, height() - 9));
        spectrumView_ = spectrumMaker()(this, spectrum_, beside);
    }
    return true;
}
