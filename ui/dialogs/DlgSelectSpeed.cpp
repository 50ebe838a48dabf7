/*
 * Extends the value list with a spectrum view drawn by a function registered from outside. Once
 * the base set-up has placed the list, the dialog either puts the view beside it or shrinks around
 * title and list.
 */
#include "ui/dialogs/DlgSelectSpeed.h"

#include <algorithm>

#include "text/format/NumberText.h"
#include "ui/resources/GuiResources.h"

namespace {

// A function-local static is built on first use, so the maker can be set during the start of other
// static objects.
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
    // Has to run first: both branches read the geometry of the filled list.
    DlgSelectValue::onInitDialog();
    if (spectrum_ && spectrumMaker()) {
        const QRect beside(QPoint(list_.geometry().right() + 3, list_.geometry().top()), QPoint(width() - 9, height() - 9));
        spectrumView_ = spectrumMaker()(this, spectrum_, beside);
    } else {
        // Without the spectrum beside it the dialog holds only the title and the list.
        const QRect list = list_.geometry();
        const PixelRect& area = GuiResources::instance().layout().pageArea;
        const int fitWidth = std::max(titleDisplay_.width(), list.width()) + 16;
        // QRect::bottom() is the last row inside, hence the + 1; the 8 is the margin. A list from
        // 31 to 130 gives a height of 139.
        const int fitHeight = list.bottom() + 1 + 8;
        setGeometry(area.left + area.width() / 2 - fitWidth / 2, area.top + area.height() / 2 - fitHeight / 2, fitWidth,
            fitHeight);
    }
    return true;
}
