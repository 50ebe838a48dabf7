/*
 * Lays out and runs a modal prompt for one entry. The set-up measures the wrapped title and hint
 * first, because the frame size and the place of the field follow from them, then sets the caret
 * and builds the soft keys for digits or letters. The typed text lives in the entry field until
 * onOk() copies it to text_, so text(), number() and parsedNumber() give the starting text until
 * then.
 */
#include "ui/dialogs/CTextEditDlg.h"

#include "ui/model/EnteredNumber.h"
#include "ui/model/PageMetrics.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/MainWindow.h"

CTextEditDlg::CTextEditDlg(std::wstring_view title, std::wstring_view text, int maxLength,
    std::wstring_view forbiddenChars, bool numeric, std::wstring_view hint)
    : title_(title)
    , hint_(hint)
    , text_(text)
    , maxLength_(maxLength)
    , forbidden_(forbiddenChars)
    , numeric_(numeric)
{
}

std::optional<double> CTextEditDlg::parsedNumber() const
{
    return parseEnteredNumber(text_);
}

bool CTextEditDlg::onInitDialog()
{
    const GuiResources& resources = GuiResources::instance();
    const PixelRect& area = resources.layout().pageArea;
    const int w = area.width();
    std::wstring title = title_;
    const QSize titleSize = wrapText(resources.font(GuiFont::Dialog), title, w - 40);
    std::wstring hint = hint_;
    QSize hintSize = wrapText(resources.font(GuiFont::SmallDialog), hint, w - 40);
    if (hint_.empty()) {
        hintSize = QSize(0, 0);
    }
    // The widest of the title, the hint and three quarters of the page decides: on a page 640 wide
    // the content is at least 480 and the frame at least 496, with 8 pixels on either side.
    const int content = std::max({ titleSize.width(), w * 3 / 4, hintSize.width() });
    setFramePen(resources.colour(FixedColour::Highlight), 3);

    const int fieldHeight = resources.fontHeight(GuiFont::Dialog);
    const int width = content + 16;
    // The 19 is made of 8 above the title, 3 between hint and field, and 8 below the field.
    const int height = hintSize.height() + fieldHeight + titleSize.height() + 19;
    const int top = area.top + PageMetrics::current().workArea.top;
    setGeometry(area.left + w / 2 - width / 2, top, width, height);

    const uint32_t background = resources.colour(FixedColour::DialogBackground);
    const uint32_t black = resources.colour(FixedColour::Black);
    titleDisplay_.create(title, this, resources.font(GuiFont::Dialog), black, background,
        QRect(8, 8, content, titleSize.height()), MyStaticDisplay::leftNoWrap);
    hintDisplay_.create(hint, this, resources.font(GuiFont::SmallDialog), black, background,
        QRect(8, titleSize.height() + 8, content, hintSize.height()), MyStaticDisplay::leftNoWrap);
    const uint32_t white = resources.colour(FixedColour::White);
    entry_.create(this, resources.font(GuiFont::Dialog), black, white, white, maxLength_,
        QRect(8, titleSize.height() + hintSize.height() + 11, content, fieldHeight), false);
    entry_.setText(qText(text_));
    // A caret equal to the length is valid and stands behind the last character: for "abc", 3
    // places the caret and 4 selects the whole text.
    if (caret_ < 0 || caret_ > static_cast<int>(text_.size())) {
        entry_.selectAllText();
    } else {
        entry_.setCursorPosition(caret_);
    }
    entry_.setFocus();

    SoftKeyBar& keys = SoftKeyBar::keyboard();
    if (numeric_) {
        keys.buildNumericKeyboard(false);
    } else {
        keys.buildTextKeyboard(false, forbidden_, false, true);
    }
    return false;
}

void CTextEditDlg::onOk()
{
    text_ = entry_.displayText();
}

void CTextEditDlg::setInitialFocus()
{
    entry_.setFocus();
}

bool CTextEditDlg::preTranslateKey(KeyMessage& key)
{
    // Swallows the press of Tab, so the base class does not get to act on it.
    if (key.down && key.virtualKey == vk::Tab) {
        return true;
    }
    return MyDialog::preTranslateKey(key);
}
