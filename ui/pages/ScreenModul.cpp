#include "ui/pages/ScreenModul.h"

#include <QPainter>

#include "text/sections/MenuTexts.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

void ScreenModul::onEnter()
{
    SoftKeyBar::normal().setKey(softkeys::F9Key, KeyPictureId::None, &MenuTexts.MainScreen, true);
    setFocus();
}

void ScreenModul::enterKeyboardMode()
{
    if (keyboardMode_) {
        return;
    }
    keyboardSwitcher_.activate();
    SoftKeyBar::keyboard().buildNumericKeyboard(true);
    keyboardMode_ = true;
}

void ScreenModul::leaveKeyboardMode()
{
    if (keyboardMode_) {
        keyboardSwitcher_.restore();
        keyboardMode_ = false;
    }
}

void ScreenModul::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(GuiResources::instance().colour(FixedColour::DialogBackground)));
}
