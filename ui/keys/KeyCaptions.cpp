/*
 * Collects key captions of the loaded language and finds one font size for all of them.
 * BtnWindows::fitCaptions() passes the list from fromLanguage() to commonPixelSize() along with
 * the caption bands of its keys, and keeps the list to notice a change of language.
 */
#include "ui/keys/KeyCaptions.h"

#include <algorithm>
#include <limits>

#include "text/sections/ButtonsTexts.h"
#include "text/sections/CalibTexts.h"
#include "text/sections/GraphTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/NotesDlgTexts.h"
#include "text/sections/SignalSourceTexts.h"
#include "text/sections/StethoscopeTexts.h"
#include "text/sections/TestsTexts.h"
#include "text/sections/UltrasoundTexts.h"
#include "text/sections/WEXTexts.h"
#include "ui/resources/QtDrawing.h"

namespace keycaptions {

std::vector<std::wstring> fromLanguage()
{
    std::vector<std::wstring> captions;
    for (const LanguageSection::Entry& entry : ButtonsTexts.entries()) {
        captions.push_back(entry.member->str());
    }
    // Stands for a key with a second label, which CMyButton draws as a line below the first, so
    // the height of two lines counts in the fit.
    captions.push_back(ButtonsTexts.Shift.str() + L"\nA/a/<->");
    // A key text outside the Buttons section takes part in the common size only if it is listed
    // here; otherwise CMyButton::layoutText() may have to shrink it alone.
    const LocalizedText* const others[] = { &MenuTexts.Sensors, &MenuTexts.Global, &MenuTexts.Exit, &MenuTexts.MainScreen,
        &MenuTexts.CloseProject, &MenuTexts.Set, &MenuTexts.Meas, &MenuTexts.Trend, &MenuTexts.MoravSettings,
        &MenuTexts.LubriSettings, &MenuTexts.PlaybackSettings, &MenuProjectTexts.Export,
        &GraphTexts.Select, &GraphTexts.Position, &GraphTexts.ZoomX, &GraphTexts.MoveX, &GraphTexts.DeltaX,
        &WEXTexts.ButtonView, &WEXTexts.ButtonFit, &WEXTexts.ButtonSave180, &WEXTexts.ButtonStartAnimation,
        &WEXTexts.ButtonStopAnimation, &WEXTexts.ButtonEnterDirection, &WEXTexts.ButtonBlinkOff,
        &WEXTexts.ButtonHideOff, &NotesDlgTexts.NewLine, &NotesDlgTexts.EditText, &NotesDlgTexts.NotesList,
        &NotesDlgTexts.UserFactory, &NotesDlgTexts.Delete, &SignalSourceTexts.Record, &StethoscopeTexts.Unmute,
        &UltrasoundTexts.AutoScaleBtn, &UltrasoundTexts.UltrasoundSettings, &CalibTexts.Settings, &TestsTexts.Tacho,
        &TestsTexts.Previous };
    for (const LocalizedText* text : others) {
        captions.push_back(text->str());
    }
    return captions;
}

int commonPixelSize(const QFont& font, const std::vector<std::wstring>& captions, const std::vector<QSize>& bands, int smallest)
{
    // Width and height are limited separately: bands of 80 by 48 and 60 by 70 give 60 by 48.
    QSize narrowest(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    for (const QSize& band : bands) {
        narrowest = narrowest.boundedTo(band);
    }
    QFont sized = font;
    for (int pixels = font.pixelSize(); pixels > smallest; --pixels) {
        sized.setPixelSize(pixels);
        const bool fits = std::all_of(captions.begin(), captions.end(), [&](const std::wstring& caption) {
            const QSize extent = textExtent(sized, caption);
            return extent.width() <= narrowest.width() && extent.height() <= narrowest.height();
        });
        if (fits) {
            return pixels;
        }
    }
    // This size is returned unmeasured: with a font of 20 and smallest 12, the loop tries 20 down
    // to 13.
    return smallest;
}

} // namespace keycaptions
