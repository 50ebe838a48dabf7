#pragma once

#include <QPointer>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ui/keys/CMyButton.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/windows/MyStaticDisplay.h"

class QFont;

// The row of the 15 soft-key buttons in their places around the page area, which the active
// binding set drives, and the captions that name what the arrow-key pairs do.
class BtnWindows : public SoftKeyButtons {
public:
    static BtnWindows& instance();

    // Makes the buttons anew as children of the main window.
    void create(QWidget* parent);
    void destroy();
    // Moves the buttons and captions to the rectangles of the current layout.
    void place();
    QWidget* parent() const;
    CMyButton* button(int key) const { return buttons_[static_cast<size_t>(key)].data(); }

    const SoftKeyEntry& shownEntry(int key) const override;
    void showEntry(int key, const SoftKeyEntry& entry) override;
    bool isButtonEnabled(int key) const override;
    void relayoutText(int key) override;

    // Six captions: for each of the Left/Right and the Up/Down pairs, one across the gap between
    // the two keys and two halves of it.
    void createKeyCaptions();
    void setKeyCaptionsVisible(bool show);
    void setFirstKeyCaption(std::wstring_view text);
    void setSecondKeyCaption(std::wstring_view text);
    void setFirstKeyCaptionHalves(std::wstring_view upper, std::wstring_view lower);
    void setKeyCaptionFont(const QFont& font);
    const MyStaticDisplay* caption(int i) const { return captions_[static_cast<size_t>(i)].data(); }

private:
    void placeCaptions();
    // The captions of all keys share one size: the largest at which every caption of the language
    // fits every key. Measured again only when the captions or the keys' sizes change.
    void fitCaptions();
    void setCaption(int group, std::wstring_view wide, std::wstring_view upper, std::wstring_view lower, bool halves);

    // Children of the main window: gone with it.
    std::array<QPointer<CMyButton>, softkeys::keyCount> buttons_;
    // Group 1 (Left/Right): 0 wide, 1 upper half, 2 lower half; group 2 (Up/Down): 3, 4, 5.
    std::array<QPointer<MyStaticDisplay>, 6> captions_;
    std::vector<std::wstring> fittedCaptions_;
    std::vector<QSize> fittedBands_;
    int fittedFontPixels_ = 0;
    int captionPixels_ = 0;
};
