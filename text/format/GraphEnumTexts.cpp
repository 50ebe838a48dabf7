/*
 * Turns the stored codes of graph settings into display texts. Settings with a text per code hand
 * a table to writeCodeText, while the primary cursor's texts also depend on the graph's view and
 * go through writeOneOrOther. The write functions fill the caller's string; the returning forms
 * pass such a writer to returnedText, except ordaViewText, which looks its table up directly. The
 * tables hold the addresses of texts rather than copies, so those that depend on no argument are
 * static.
 */
#include "text/format/GraphEnumTexts.h"

#include "core/measure/DataType.h"
#include "core/util/AbsentValueText.h"
#include "text/format/CodeTable.h"
#include "text/format/ReturnedText.h"
#include "text/sections/GraphPropertiesDlgTexts.h"
#include "text/sections/MeasDlgTexts.h"

namespace {

const GraphPropertiesDlgSection& texts = GraphPropertiesDlgTexts;

// One text for code 1 and another for every other code.
void writeOneOrOther(std::wstring& out, BoundCode code, const LocalizedText& one, const LocalizedText& other)
{
    // Presence is tested before the value is read, so a missing variable gives the absent text and
    // not the "other" one.
    if (!code.present()) {
        out = AbsentValueText;
        return;
    }
    // There is no unknown code here: 0, 2 or 200 all give the second text, unlike the table
    // lookups.
    out = code.value() == 1 ? one : other;
}

} // namespace

void writeScaleModeText(std::wstring& out, BoundCode mode)
{
    // The numbers are the stored codes. A new choice needs its own entry, and renumbering an entry
    // would change the meaning of existing settings.
    static const CodeText table[] = {
        { 0, &texts.ScaleMax },
        { 1, &texts.ScaleAuto },
        { 2, &texts.ScaleFix },
    };
    writeCodeText(out, mode, table);
}

void writeAxisScaleText(std::wstring& out, BoundCode scale)
{
    static const CodeText table[] = {
        { 0, &texts.AxeLinear },
        { 1, &texts.AxeLogaritmic },
        { 2, &texts.AxeDb },
    };
    writeCodeText(out, scale, table);
}

void writeFrespViewText(std::wstring& out, BoundCode view)
{
    static const CodeText table[] = {
        { 0, &texts.FrespViewAmplPhase },
        { 1, &texts.FrespViewRealImag },
        { 2, &texts.FrespViewNyquist },
        { 3, &texts.FrespViewAmpl },
        { 4, &texts.FrespViewPhase },
        { 5, &texts.FrespViewCoh },
        { 6, &texts.FrespViewTime },
        { 7, &texts.FrespViewAmplitudes },
    };
    writeCodeText(out, view, table);
}

void writeOrbitViewText(std::wstring& out, uint32_t measurementType, BoundCode view)
{
    // Not static, unlike the other tables: entry 0 depends on the measurement type, and a static
    // table would keep the choice of the first call for all later ones.
    const CodeText table[] = {
        { 0, measurementType == k6200::DataTypeCenterLine ? &texts.CenterLineViewCenterline : &texts.OrbitViewOrbit },
        { 1, &texts.OrbitViewAB },
        { 2, &texts.OrbitViewXY },
    };
    writeCodeText(out, view, table);
}

std::wstring orbitViewText(uint32_t measurementType, BoundCode view)
{
    return returnedText(writeOrbitViewText, measurementType, view);
}

void writeApsViewText(std::wstring& out, BoundCode view)
{
    static const CodeText table[] = {
        { 0, &texts.ApsViewSingle },
        { 1, &texts.ApsViewAps_t },
        { 2, &texts.ApsViewAp_s },
        { 3, &texts.ApsViewAd_s },
        { 4, &texts.ApsViewPolar },
        { 5, &texts.ApsView3D },
    };
    writeCodeText(out, view, table);
}

std::wstring ordaViewText(BoundCode view)
{
    // Shares the orbit text with writeOrbitViewText, so a change of that wording shows in both.
    static const CodeText table[] = {
        { 0, &texts.OrbitViewOrbit },
        { 1, &MeasDlgTexts.DataTypeOrda },
    };
    return lookedUpCodeText(view, table);
}

void writeSpecViewText(std::wstring& out, BoundCode view)
{
    static const CodeText table[] = {
        { 0, &texts.SpecViewAmplitude },
        { 1, &texts.SpecViewWaterfall },
        { 2, &texts.SpecViewFlat },
        { 3, &texts.SpecViewPhase },
    };
    writeCodeText(out, view, table);
}

void writeSpecPartText(std::wstring& out, BoundCode part)
{
    // Not interchangeable with the view codes of writeSpecViewText: code 1 is time here but
    // waterfall there, and phase is 2 here but 3 there.
    static const CodeText table[] = {
        { 0, &texts.SpecViewAmplitude },
        { 1, &texts.SpecViewTime },
        { 2, &texts.SpecViewPhase },
    };
    writeCodeText(out, part, table);
}

void writeAxisZText(std::wstring& out, BoundCode axis)
{
    static const CodeText table[] = {
        { 0, &texts.AxeZTime },
        { 1, &texts.AxeZSpeed },
        { 2, &texts.AxeZRegular },
    };
    writeCodeText(out, axis, table);
}

void writeCursorKindText(std::wstring& out, BoundCode kind)
{
    static const CodeText table[] = {
        { 0, &texts.CursorTypeSingle },
        { 1, &texts.CursorTypeHarm },
        { 2, &texts.CursorTypeSideband },
        { 3, &texts.CursorTypeDelta },
    };
    writeCodeText(out, kind, table);
}

void writeCursorTypeText(std::wstring& out, BoundCode type)
{
    // Code 2 means delta here but sideband in writeCursorKindText, where delta is 3, so the caller
    // must know which cursor set the code belongs to.
    static const CodeText table[] = {
        { 0, &texts.CursorTypeSingle },
        { 1, &texts.CursorTypePeriodic },
        { 2, &texts.CursorTypeDelta },
    };
    writeCodeText(out, type, table);
}

void writePrimaryCursorText(std::wstring& out, uint32_t view, BoundCode quantity)
{
    // Coherence is tested first because it reads the same in every view. A missing quantity fails
    // this test and gets its absent text from writeOneOrOther. Quantity 1 then gives the imaginary
    // part in view 1 and the phase in view 0; quantity 0 gives the real part or the amplitude.
    if (quantity.present() && quantity.value() == 2) {
        out = texts.PrimaryCursorCoh;
    } else if (view == 1) {
        writeOneOrOther(out, quantity, texts.PrimaryCursorImag, texts.PrimaryCursorReal);
    } else {
        writeOneOrOther(out, quantity, texts.PrimaryCursorPhase, texts.PrimaryCursorAmpl);
    }
}

std::wstring primaryCursorText(uint32_t view, BoundCode quantity)
{
    return returnedText(writePrimaryCursorText, view, quantity);
}

void writeCursorAxisText(std::wstring& out, uint32_t view, BoundCode axis)
{
    // Axis 1 selects the second probe of the pair: B in view 1, Y otherwise. Any other present
    // code selects A or X.
    if (view == 1) {
        writeOneOrOther(out, axis, texts.PrimaryCursorB, texts.PrimaryCursorA);
    } else {
        writeOneOrOther(out, axis, texts.PrimaryCursorY, texts.PrimaryCursorX);
    }
}

std::wstring cursorAxisText(uint32_t view, BoundCode axis)
{
    return returnedText(writeCursorAxisText, view, axis);
}
