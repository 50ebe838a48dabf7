/*
 * Builds, places and feeds the on-screen soft keys and the captions between the arrow keys. Key
 * rectangles come from the ScreenLayout of GuiResources, and entries pass through showEntry() to
 * the CMyButton of that key. create() has to run before createKeyCaptions(), which gives the
 * captions the buttons' parent, and it removes captions made earlier. create(), place() and
 * relayoutText() go through fitCaptions(), which works out one font size and hands it to each
 * existing button.
 */
#include "ui/keys/BtnWindows.h"

#include <algorithm>

#include "core/skin/SkinResources.h"
#include "ui/keys/KeyCaptions.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

using namespace softkeys;

namespace {

// shownEntry() returns a reference, so a key without a button needs an entry that outlives the
// call.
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
    fitCaptions();
}

// A QPointer turns null when its widget is deleted, here or with the main window, so no widget is
// deleted twice and a second call finds nothing to do.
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
            // The text rectangle depends on the key's size, and fitCaptions() below lays out again
            // only when the caption size changes.
            b->layoutText();
        }
    }
    fitCaptions();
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
    }
}

void BtnWindows::fitCaptions()
{
    const GuiResources& resources = GuiResources::instance();
    const QFont& font = resources.font(GuiFont::Key);
    std::vector<QSize> bands;
    for (int key = 0; key < keyCount; ++key) {
        if (const CMyButton* b = button(key)) {
            bands.push_back(CMyButton::captionBand(b->size(), false).size());
            // The side keys show the start and stop symbols above their captions.
            if (columnOf(key) != Column::Bottom) {
                bands.push_back(CMyButton::captionBand(b->size(), true).size());
            }
        }
    }
    std::vector<std::wstring> captions = keycaptions::fromLanguage();
    // Measuring tries every caption at several sizes, so the result is kept until a caption, a
    // band or the key font's size differs.
    if (captions != fittedCaptions_ || bands != fittedBands_ || font.pixelSize() != fittedFontPixels_) {
        // Never below the smallest font of the screens, the clock's.
        captionPixels_ = keycaptions::commonPixelSize(font, captions, bands, resources.font(GuiFont::Clock).pixelSize());
        fittedCaptions_ = std::move(captions);
        fittedBands_ = std::move(bands);
        fittedFontPixels_ = font.pixelSize();
    }
    // Runs even when nothing was measured: buttons fresh from create() hold no caption size yet,
    // though the kept result fits them.
    for (const auto& b : buttons_) {
        if (b) {
            b->setCaptionPixelSize(captionPixels_);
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
        // The captions of another language may need another size for all keys.
        fitCaptions();
        b->layoutText();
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

// Puts each wide caption over the whole gap between its two keys and the halves over the same gap.
// With the upper key's bottom at 100 and the lower key's top at 160, middle is 130: the wide
// caption gets y 100 and height 60, the halves y 100 and 130 with height 30 each.
void BtnWindows::placeCaptions()
{
    const ScreenLayout& layout = GuiResources::instance().layout();
    const std::array<std::pair<int, int>, 2> pairs = { { { LeftKey, RightKey }, { UpKey, DownKey } } };
    for (size_t group = 0; group < pairs.size(); ++group) {
        MyStaticDisplay* wide = captions_[group * 3].data();
        // place() can run before createKeyCaptions(). The six captions are made together, so
        // testing the wide one is enough.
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

// Group 0 starts at caption 0, group 1 at caption 3. The wide caption and the halves share one
// gap, so just one of the two forms is made visible.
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
