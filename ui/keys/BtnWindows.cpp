#include "ui/keys/BtnWindows.h"

#include <algorithm>

#include "core/skin/SkinResources.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

using namespace softkeys;

namespace {

const SoftKeyEntry noEntry;

} // namespace

BtnWindows& BtnWindows::instance()
{
    static BtnWindows row;
    return row;
}

void BtnWindows::create(QWidget* parent)
{
    destroy();
    const ScreenLayout& layout = GuiResources::instance().layout();
    for (int key = 0; key < keyCount; ++key) {
        auto* button = new CMyButton();
        button->create(parent, columnOf(key), toQRect(layout.keys[static_cast<size_t>(key)]), virtualKeyOf(key));
        buttons_[static_cast<size_t>(key)] = button;
    }
}

void BtnWindows::destroy()
{
    for (auto& caption : captions_) {
        delete caption.data();
    }
    for (auto& button : buttons_) {
        delete button.data();
    }
}

void BtnWindows::place()
{
    const ScreenLayout& layout = GuiResources::instance().layout();
    for (int key = 0; key < keyCount; ++key) {
        if (CMyButton* b = button(key)) {
            b->setGeometry(toQRect(layout.keys[static_cast<size_t>(key)]));
            b->layoutText();
        }
    }
    for (const Column column : { Column::Left, Column::Bottom, Column::Right }) {
        fitRow(column);
    }
    placeCaptions();
}

QWidget* BtnWindows::parent() const
{
    return buttons_[0] ? buttons_[0]->parentWidget() : nullptr;
}

const SoftKeyEntry& BtnWindows::shownEntry(int key) const
{
    const CMyButton* b = button(key);
    return b != nullptr ? b->entry() : noEntry;
}

void BtnWindows::showEntry(int key, const SoftKeyEntry& entry)
{
    if (CMyButton* b = button(key)) {
        b->setEntry(entry);
        fitRow(columnOf(key));
    }
}

void BtnWindows::fitRow(Column column)
{
    const GuiResources& resources = GuiResources::instance();
    const int largest = std::max(resources.font(GuiFont::Key).pixelSize(), resources.font(GuiFont::Digit).pixelSize());
    // Never below the smallest font of the screens, the clock's.
    const int smallest = resources.font(GuiFont::Clock).pixelSize();
    int size = largest;
    for (int key = 0; key < keyCount; ++key) {
        if (const CMyButton* b = button(key); b != nullptr && columnOf(key) == column) {
            size = std::min(size, b->fittingPixelSize(largest, smallest));
        }
    }
    for (int key = 0; key < keyCount; ++key) {
        if (CMyButton* b = button(key); b != nullptr && columnOf(key) == column) {
            b->setLabelPixelSizeLimit(size);
        }
    }
}

bool BtnWindows::isButtonEnabled(int key) const
{
    const CMyButton* b = button(key);
    return b == nullptr || b->isEnabled();
}

void BtnWindows::relayoutText(int key)
{
    if (CMyButton* b = button(key)) {
        b->layoutText();
        // A text of another length (another language) may need a smaller size for the whole row.
        fitRow(columnOf(key));
        b->update();
    }
}

void BtnWindows::createKeyCaptions()
{
    const k6200::SkinResources& skin = k6200::SkinResources::instance();
    for (auto& caption : captions_) {
        caption = new MyStaticDisplay();
        caption->create(L"", parent(), GuiResources::instance().font(GuiFont::Caption), skin.mainScreenTextColour,
            skin.mainScreenColour, QRect(), MyStaticDisplay::centred);
    }
    placeCaptions();
}

void BtnWindows::placeCaptions()
{
    const ScreenLayout& layout = GuiResources::instance().layout();
    const std::array<std::pair<int, int>, 2> pairs = { { { LeftKey, RightKey }, { UpKey, DownKey } } };
    for (size_t group = 0; group < pairs.size(); ++group) {
        MyStaticDisplay* wide = captions_[group * 3].data();
        if (wide == nullptr) {
            return;
        }
        const PixelRect& upper = layout.keys[static_cast<size_t>(pairs[group].first)];
        const PixelRect& lower = layout.keys[static_cast<size_t>(pairs[group].second)];
        const int middle = (upper.bottom + lower.top) / 2;
        wide->setGeometry(upper.left, upper.bottom, upper.width(), lower.top - upper.bottom);
        captions_[group * 3 + 1]->setGeometry(upper.left, upper.bottom, upper.width(), lower.top - middle);
        captions_[group * 3 + 2]->setGeometry(upper.left, middle, upper.width(), lower.top - middle);
    }
}

void BtnWindows::setCaption(
    int group, std::wstring_view wide, std::wstring_view upper, std::wstring_view lower, bool halves)
{
    const size_t first = static_cast<size_t>(group) * 3;
    if (captions_[first].isNull()) {
        return;
    }
    captions_[first]->setText(wide);
    captions_[first]->setVisible(!halves);
    captions_[first + 1]->setText(upper);
    captions_[first + 1]->setVisible(halves);
    captions_[first + 2]->setText(lower);
    captions_[first + 2]->setVisible(halves);
}

void BtnWindows::setKeyCaptionsVisible(bool show)
{
    for (auto& caption : captions_) {
        if (caption) {
            caption->setTextVisible(show);
        }
    }
}

void BtnWindows::setFirstKeyCaption(std::wstring_view text)
{
    setCaption(0, text, L"", L"", false);
}

void BtnWindows::setSecondKeyCaption(std::wstring_view text)
{
    setCaption(1, text, L"", L"", false);
}

void BtnWindows::setFirstKeyCaptionHalves(std::wstring_view upper, std::wstring_view lower)
{
    setCaption(0, L"", upper, lower, true);
}

void BtnWindows::setKeyCaptionFont(const QFont& font)
{
    for (auto& caption : captions_) {
        if (caption) {
            caption->setDisplayFont(font);
        }
    }
}
