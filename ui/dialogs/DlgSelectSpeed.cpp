#include "ui/dialogs/DlgSelectSpeed.h"

#include <algorithm>

#include "text/format/NumberText.h"
#include "text/sections/CommonTexts.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

constexpr int speedDigits = 4;

DlgSelectSpeed::SpectrumMaker& spectrumMaker()
{
    static DlgSelectSpeed::SpectrumMaker maker;
    return maker;
}

} // namespace

void DlgSelectSpeed::setSpectrumMaker(SpectrumMaker maker)
{
    spectrumMaker() = std::move(maker);
}

DlgSelectSpeed::DlgSelectSpeed(std::wstring title, std::vector<double> speeds, k6200::DataBuffer* spectrum)
    : title_(std::move(title))
    , speeds_(std::move(speeds))
    , spectrum_(spectrum)
{
}

DlgSelectSpeed::~DlgSelectSpeed() = default;

bool DlgSelectSpeed::onInitDialog()
{
    const GuiResources& resources = GuiResources::instance();
    setFramePen(resources.colour(FixedColour::Highlight), 3);
    const PixelRect& area = resources.layout().pageArea;
    const int width = area.width() * 3 / 4;
    const int height = area.height() * 3 / 4;
    setGeometry(area.left + area.width() / 2 - width / 2, area.top + area.height() / 2 - height / 2, width, height);

    std::wstring title = title_;
    const QSize titleSize = wrapText(resources.font(GuiFont::Dialog), title, width - 16);
    titleDisplay_.create(title, this, resources.font(GuiFont::Dialog), 0, resources.colour(FixedColour::DialogBackground),
        QRect(QPoint(8, 8), titleSize), MyStaticDisplay::leftNoWrap);

    const QRect limits(8, titleSize.height() + 11, width - 16, height - titleSize.height() - 19);
    list_.create(limits, QRect(limits.topLeft(), QSize(limits.width(), 0)), this, nullptr, 0);
    for (size_t i = 0; i < speeds_.size(); ++i) {
        list_.addTextItem(speedText(speeds_[i], speedDigits, true), static_cast<int32_t>(i));
    }
    list_.addTextItem(CommonTexts.ManualEntry, static_cast<int32_t>(speeds_.size()));
    list_.select(0);
    list_.fitToItems();
    list_.show();
    if (spectrum_ && spectrumMaker()) {
        const QRect beside(QPoint(list_.geometry().right() + 3, list_.geometry().top()), QPoint(width - 9, height - 9));
        spectrumView_ = spectrumMaker()(this, spectrum_, beside);
    } else {
        // Without the spectrum beside it the dialog holds only the title and the list.
        const QRect list = list_.geometry();
        const int fitWidth = std::max(titleSize.width(), list.width()) + 16;
        const int fitHeight = list.bottom() + 1 + 8;
        setGeometry(area.left + area.width() / 2 - fitWidth / 2, area.top + area.height() / 2 - fitHeight / 2, fitWidth,
            fitHeight);
    }

    SoftKeyBar::keyboard().setArrowsOkCancel(false, false, true, true);
    return true;
}

bool DlgSelectSpeed::preTranslateKey(KeyMessage& key)
{
    if (key.down && !isEnding() && SoftKeyBar::IsKeyEnabled(SoftKeyBar::keyboard(), key.virtualKey)) {
        if (key.virtualKey == vk::Up) {
            list_.selectPrevious();
            return true;
        }
        if (key.virtualKey == vk::Down) {
            list_.selectNext();
            return true;
        }
    }
    return MyDialog::preTranslateKey(key);
}
