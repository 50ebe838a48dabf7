/*
 * Turns one graph's view settings and cursor state into dialog rows, and writes edits back into
 * the same copy, s_. fillRows picks the rows from the measurement type, the live or history view
 * and the current settings; each row takes its label from rowLabel and its value from rowValue. A
 * pick from a list goes through choicesOf and setField, a typed entry through parseText. An edit
 * can change which rows apply, so the row list is valid only until the next edit. The row builders
 * also correct settings that do not suit the type.
 */
#include "graph/model/GraphProperties.h"

#include <algorithm>
#include <cmath>

#include "core/measure/MeasurementRules.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/Unit.h"
#include "core/units/UnitConversion.h"
#include "graph/model/GraphAxis.h"
#include "graph/model/Transform.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/BearingSettingsDlgTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/GlobalDlgTexts.h"
#include "text/sections/GraphPropertiesDlgTexts.h"
#include "text/sections/GraphTexts.h"
#include "text/sections/MeasDlgTexts.h"
#include "ui/model/EnteredNumber.h"

using namespace k6200;

namespace {

// Choice ids are this base plus the position in the choicesOf list, so the third choice gets 102.
// The manual entry has its own id instead.
constexpr int32_t firstChoiceId = 100;
const GraphPropertiesDlgSection& T = GraphPropertiesDlgTexts;

PropertyRows rowsOf(DataType type)
{
    return measurementRules(type).propertyRows;
}

std::wstring labelWithUnit(const std::wstring& label, const std::wstring& unit)
{
    return label + L" [" + unit + L"]";
}

// Rounds to the closest whole index, halves upward: 2.5 gives 3 and -2.5 gives -2.
int nearestIndex(double index)
{
    return static_cast<int>(std::floor(index + 0.5));
}

} // namespace

GraphProperties::GraphProperties(GraphPropertiesSetup setup)
    : s_(std::move(setup))
{
    if (!s_.fullScaleOffered && s_.view.scaleMode == 0)
        s_.view.scaleMode = 1;
    // A negative offset becomes 0, which cursorGroup treats as not yet set and replaces with a
    // default when the cursor type needs one.
    s_.delta = std::max(s_.delta, 0);
}

// ---- rows

void GraphProperties::addRow(std::vector<ParamRow>& rows, int32_t id, bool selectable) const
{
    // Label and value are read from s_ at this moment, so any correction of a setting has to
    // happen before its row is added.
    ParamRow row;
    row.id = id;
    row.label = rowLabel(id);
    row.valueText = rowValue(id);
    row.selectable = selectable;
    rows.push_back(std::move(row));
}

// Not const, because some cases adjust settings before showing them. The order of the addRow calls
// is the order of the rows.
void GraphProperties::fillRows(std::vector<ParamRow>& rows)
{
    const bool history = s_.historyView;
    const bool trend = s_.view.display == 1;
    const bool linY = s_.view.axisY == 0;
    const bool dbY = decibelY();
    switch (rowsOf(s_.type)) {
    case PropertyRows::TimeWaveform:
        cursorGroup(rows, false, true);
        periodGroup(rows);
        break;
    case PropertyRows::Zelt:
        // choicesOf offers no delta cursor for this type, so a stored 2 becomes the periodic
        // cursor. This must precede cursorGroup, which derives the offset and cursor limit from
        // the type.
        if (s_.view.cursorType == 2)
            s_.view.cursorType = 1;
        cursorGroup(rows, false, false);
        periodGroup(rows);
        break;
    case PropertyRows::Cepstrum:
        cursorGroup(rows, false, false);
        periodGroup(rows);
        break;
    case PropertyRows::Orbit:
        cursorGroup(rows, false, false);
        addRow(rows, RowOrbitView);
        addRow(rows, RowPrimaryCursor);
        addRow(rows, RowSpeedPeriod);
        break;
    case PropertyRows::CenterLine:
        if (!history)
            addRow(rows, RowDisplay);
        // Scale and view matter only when values are plotted over time, which is the history view
        // or the live trend. A live single value leaves just the display row.
        if (history || trend) {
            scaleGroup(rows);
            addRow(rows, RowOrbitView);
        }
        break;
    case PropertyRows::PhaseShift:
        if (!history && s_.runUpModule)
            addRow(rows, RowDisplay);
        if (history || (s_.runUpModule && trend)) {
            scaleGroup(rows);
            addRow(rows, RowPhaseShiftView);
        }
        break;
    case PropertyRows::Aps:
        // Value 0 is removed from this type's choices, so keeping it would leave the view row
        // without a text.
        if (s_.view.apsView == 0)
            s_.view.apsView = 1;
        if (!history && s_.runUpModule)
            addRow(rows, RowDisplay);
        if (history || (s_.runUpModule && trend)) {
            scaleGroup(rows);
            addRow(rows, RowApsView);
        }
        addRow(rows, RowDetector);
        break;
    case PropertyRows::Orders:
        scaleGroup(rows);
        if (history || s_.runUpModule)
            addRow(rows, RowApsView);
        addRow(rows, RowDetector);
        // The table row stays visible in the history view but can be selected there only while the
        // single view (0) is set.
        addRow(rows, RowOrdersTable, !history || s_.view.apsView == 0);
        break;
    case PropertyRows::FilteredOrbit:
        scaleGroup(rows);
        addRow(rows, RowFilteredOrbitView);
        // The detector row belongs to view 1 only; the orbit view (0) goes without it.
        if (s_.view.filteredOrbitView == 1)
            addRow(rows, RowDetector);
        break;
    case PropertyRows::Octave:
        addRow(rows, RowCursor);
        scaleGroup(rows);
        addRow(rows, RowAxisY);
        // The dB range row is left out on a linear axis, but kept for the logarithmic one as well
        // as for dB. The detector row is left out only for dB.
        if (!linY)
            addRow(rows, RowDbRange);
        if (!dbY)
            addRow(rows, RowDetector);
        break;
    case PropertyRows::SoundLevel:
        if (history) {
            scaleGroup(rows);
            addRow(rows, RowAxisY);
            if (!linY)
                addRow(rows, RowDbRange);
        } else if (s_.runUpModule) {
            addRow(rows, RowDisplay);
            if (trend) {
                scaleGroup(rows);
                addRow(rows, RowAxisY);
                if (!linY)
                    addRow(rows, RowDbRange);
            } else {
                addRow(rows, RowAxisY);
            }
        } else {
            addRow(rows, RowAxisY);
        }
        if (!dbY)
            addRow(rows, RowDetector);
        break;
    case PropertyRows::Fresp: {
        // View 6 is the time signal: its cursor runs on the second axis, and the axis, range and
        // primary cursor rows are left out.
        const bool timeView = s_.view.frespView == 6;
        addRow(rows, timeView ? RowSecondCursor : RowCursor);
        scaleGroup(rows);
        addRow(rows, RowFrespView);
        if (!timeView) {
            addRow(rows, RowAxisX);
            addRow(rows, RowAxisY);
            if (!linY)
                addRow(rows, RowDbRange);
            addRow(rows, RowPrimaryCursor);
        }
        // Only the amplitudes view (7) offers the detector and the line style.
        if (s_.view.frespView == 7) {
            if (!dbY)
                addRow(rows, RowDetector);
            addRow(rows, RowGraphLines);
        }
        break;
    }
    case PropertyRows::Spectrum:
    case PropertyRows::EnvelopeSpectrum:
        spectrumRows(rows);
        break;
    case PropertyRows::Value:
    case PropertyRows::ValueWithoutStatistics:
        if (history) {
            scaleGroup(rows);
            // Both value types share this branch, but only the one with statistics gets the table
            // row, and only over stored results.
            if (rowsOf(s_.type) == PropertyRows::Value)
                addRow(rows, RowStatisticsTable, s_.statisticsSelectable);
        } else {
            addRow(rows, RowDisplay);
            if (trend)
                scaleGroup(rows);
        }
        break;
    case PropertyRows::None:
        break;
    }
}

void GraphProperties::cursorGroup(std::vector<ParamRow>& rows, bool spectrum, bool withView)
{
    const uint32_t kind = spectrum ? s_.view.spectrumCursor : s_.view.cursorType;
    // The two cursor types are numbered differently. For a spectrum 2 is sideband and 3 is delta;
    // for the others 1 is periodic and 2 is delta. Harmonics (spectrum 1) need no offset.
    const bool spaced = spectrum ? (kind == 2 || kind == 3) : (kind == 1 || kind == 2);
    const bool delta = spectrum ? kind == 3 : kind == 2;
    // An unset offset starts at a twentieth of the range: indexes 0 to 800 give 40. Integer
    // division leaves it at 0 when the range is shorter than 20 indexes.
    if (spaced && s_.delta < 1)
        s_.delta = (s_.last - s_.first) / 20;
    // With a delta cursor the second cursor must also stay within the range, so last 800 and
    // offset 40 stop the main cursor at 760. The offset therefore has to be settled first.
    const int limit = s_.last - (delta ? s_.delta : 0);
    s_.cursor = std::min(s_.cursor, limit);
    addRow(rows, RowCursor);
    addRow(rows, RowDelta, spaced);
    // spectrumRows adds the scale row and its own cursor type row later, in its own order.
    if (spectrum)
        return;
    scaleGroup(rows);
    addRow(rows, RowCursorType);
    if (withView)
        addRow(rows, RowTimeView);
}

void GraphProperties::periodGroup(std::vector<ParamRow>& rows) const
{
    addRow(rows, RowSpeedPeriod);
    // The loop relies on the period row ids being consecutive. Without a bearing a marker row is
    // selectable only if its marker is already on, so that it can still be switched off.
    for (int32_t id = RowSpeedPeriod + 1; id <= RowBpfiPeriod; ++id)
        addRow(rows, id, s_.bearingSet || fieldValue(id) != 0);
}

void GraphProperties::spectrumRows(std::vector<ParamRow>& rows)
{
    GraphViewSettings& v = s_.view;
    // The history view's choice (offset 17) and the live view's (offset 97) follow each other.
    const bool history = s_.historyView;
    // Only the views both sides have are carried over: amplitude is 0 on both, phase is 3 in
    // spectrumView and 2 in trendSpectrumView. Waterfall and flat (1 and 2) leave the live choice
    // alone, and live time (1) leaves the history choice alone.
    if (history) {
        if (v.spectrumView == 0)
            v.trendSpectrumView = 0;
        else if (v.spectrumView == 3)
            v.trendSpectrumView = 2;
    } else {
        if (v.trendSpectrumView == 0)
            v.spectrumView = 0;
        else if (v.trendSpectrumView == 2)
            v.spectrumView = 3;
    }
    // The live time view has no spectrum to put a cursor on, so it offers the second cursor
    // instead, and only if there is a second axis.
    const bool liveTime = !history && v.trendSpectrumView == 1;
    if (!liveTime)
        cursorGroup(rows, true, false);
    else if (s_.secondAxis)
        addRow(rows, RowSecondCursor);
    scaleGroup(rows);
    // The row ids cross with the field names: RowTrendSpectrumView edits spectrumView and
    // RowSpectrumView edits trendSpectrumView. fieldValue and setField use the same pairing, so
    // all three must change together.
    addRow(rows, history ? RowTrendSpectrumView : RowSpectrumView);
    if (!liveTime)
        addRow(rows, RowSpectrumCursor);
    // Over stored results every view but phase shows amplitudes; live, only view 0 does.
    const bool amplitudes = history ? v.spectrumView != 3 : v.trendSpectrumView == 0;
    const bool spectrograph = history && v.spectrumView == 2;
    if (amplitudes) {
        addRow(rows, RowAxisX);
        if (!spectrograph)
            addRow(rows, RowAxisY);
        // The flat view has no Y axis row but still needs a dB range, so the range is offered
        // there whatever axisY holds.
        if (v.axisY != 0 || spectrograph)
            addRow(rows, RowDbRange);
    }
    if (history && (v.spectrumView == 1 || v.spectrumView == 2))
        addRow(rows, RowAxisZ);
    // Front-to-back order applies to the waterfall alone, while the Z axis also serves the flat
    // view.
    if (history && v.spectrumView == 1)
        addRow(rows, RowOrderZ);
    if (amplitudes) {
        if (!decibelY())
            addRow(rows, RowDetector);
        addRow(rows, RowPeaksList);
        if (rowsOf(s_.type) != PropertyRows::EnvelopeSpectrum)
            addRow(rows, RowSynchTable);
        // Without a bearing the row stays selectable while the markers are on, so they can be
        // turned off.
        addRow(rows, RowBearingFaults, s_.bearingSet || v.bearingFaults != 0);
        addRow(rows, RowGraphLines);
    }
}

// ---- texts

std::wstring GraphProperties::rowLabel(int32_t id) const
{
    switch (id) {
    case RowCursor:
        return labelWithUnit(T.CursorPosition, s_.xUnitText);
    case RowSecondCursor:
        return labelWithUnit(T.CursorPosition, s_.secondUnitText);
    case RowDelta:
        return labelWithUnit(GraphTexts.DeltaX, s_.xUnitText);
    case RowFrespView:
    case RowOrbitView:
    case RowApsView:
    case RowFilteredOrbitView:
    case RowPhaseShiftView:
    case RowTrendSpectrumView:
    case RowSpectrumView:
    case RowTimeView:
        return T.View;
    case RowScale:
        // The unit appears only beside a fixed scale, the one mode whose row value is a number.
        return s_.view.scaleMode == 2 ? labelWithUnit(T.Scale, scaleUnitLabel()) : T.Scale.str();
    case RowAxisX:
        return T.AxeX;
    case RowAxisY:
        return T.AxeY;
    case RowAxisZ:
        return T.AxeZ;
    case RowOrderZ:
        return T.OrderZ;
    case RowDbRange:
        return T.RangeDb;
    case RowOrdersTable:
        return T.OrdaTable;
    case RowPrimaryCursor:
        return T.PrimaryCursor;
    case RowSpectrumCursor:
    case RowCursorType:
        return T.CursorType;
    case RowBearingFaults:
        return BearingSettingsDlgTexts.BearingFaults;
    case RowDetector:
        return MeasDlgTexts.Detect;
    case RowPeaksList:
        return GlobalDlgTexts.PeakList;
    case RowSynchTable:
        return T.SynchTable;
    case RowStatisticsTable:
        return T.StatisticsTable;
    case RowSpeedPeriod:
        return T.SpeedPeriod;
    case RowSpeedPeriod + 1:
        return T.FTFPeriod;
    case RowSpeedPeriod + 2:
        return T.BSFPeriod;
    case RowSpeedPeriod + 3:
        return T.BPFOPeriod;
    case RowBpfiPeriod:
        return T.BPFIPeriod;
    case RowDisplay:
        return T.Display;
    case RowGraphLines:
        return T.GraphLines;
    default:
        return {};
    }
}

std::wstring GraphProperties::rowValue(int32_t id) const
{
    const int digits = GlobalSettings::live().precisionParams;
    switch (id) {
    case RowCursor:
        // Named positions replace the numeric value. A negative cursor uses the first name, and so
        // does one beyond the list.
        if (!s_.categories.empty()) {
            const size_t i = static_cast<size_t>(std::max(s_.cursor, 0));
            return i < s_.categories.size() ? s_.categories[i] : s_.categories.front();
        }
        return fixed4TrimmedText(indexValue(s_.cursor));
    case RowDelta:
        // The offset is a distance, so the axis value at index 0 is subtracted. If index i stands
        // for 10 + 0.5 * i, an offset of 4 gives 12 - 10 = 2.
        return fixed4TrimmedText(indexValue(s_.delta) - indexValue(0));
    case RowSecondCursor:
        return s_.secondAxis ? fixed4TrimmedText(s_.secondAxis->scaleMapping().toPixelF(s_.secondCursor)) : L"";
    case RowScale: {
        if (s_.view.scaleMode != 2)
            return s_.view.scaleMode == 0 ? T.ScaleMax.str() : T.ScaleAuto.str();
        // userScale is kept as a linear RMS value and converted only for display. With reference
        // 0.001, a stored 0.01 shows as 20 dB; a scale of 0 or less shows 0, since it has no
        // logarithm.
        if (decibelY()) {
            const double dB = s_.view.userScale > 0.0 ? 20.0 * std::log10(s_.view.userScale / decibelReference()) : 0.0;
            return numberText(dB, 3, true, false, false);
        }
        // Converts from RMS (0) to the shown detector; parseText applies the opposite factor, so
        // the two must stay paired.
        return numberText(s_.view.userScale * detectorFactor(0, shownDetector()), digits, true, true, false);
    }
    // Shown as a number rather than looked up, because a typed range need not match a listed one.
    case RowDbRange:
        return numberText(s_.view.dbRange, digits, true, false, false);
    default:
        break;
    }
    // The remaining rows show the text of the choice equal to the stored value. A value with no
    // matching choice gives an empty text.
    const uint32_t value = fieldValue(id);
    for (const Choice& c : choicesOf(id))
        if (c.value == value)
            return c.text;
    return {};
}

std::wstring GraphProperties::scaleUnitLabel() const
{
    // The order of the tests decides: a ratio has no unit whatever the axis, and a cepstrum reads
    // as dB even when axisY is not dB. Only the plain linear or logarithmic case names the
    // detector.
    if (s_.ratioDetector)
        return {};
    if (rowsOf(s_.type) == PropertyRows::Cepstrum)
        return T.AxeDb;
    if (decibelY()) {
        if (!s_.unit)
            return T.AxeDb;
        return T.AxeDb.str() + L"/" + numberText(s_.unit->decibelReference(), 3, true, true, false) + unitText(s_.unit);
    }
    if (!s_.unit)
        return {};
    const uint32_t detector = shownDetector();
    const std::wstring detectorText = detector == 1 ? MeasDlgTexts.Detect0P.str()
        : detector == 2                             ? MeasDlgTexts.DetectPP.str()
                                                    : MeasDlgTexts.DetectRMS.str();
    return unitText(s_.unit) + L" " + detectorText;
}

double GraphProperties::decibelReference() const
{
    // Without a unit, 1.0 keeps the dB conversions defined: 20 dB then means a scale of 10.
    return s_.unit ? s_.unit->decibelReference() : 1.0;
}

uint32_t GraphProperties::shownDetector() const
{
    // Values above 2 count as peak to peak, so the detector conversions here only get 0 to 2.
    return std::min<uint32_t>(s_.view.detector, 2);
}

double GraphProperties::indexValue(int index) const
{
    // The scale mapping is used here from index to axis value, and fromPixelF in parseText goes
    // the other way. Without an axis the index is its own value.
    return s_.xAxis ? s_.xAxis->scaleMapping().toPixelF(index) : index;
}

// ---- choices

std::vector<GraphProperties::Choice> GraphProperties::choicesOf(int32_t id) const
{
    const bool history = s_.historyView;
    const auto onOff = [] { return std::vector<Choice> { { CommonTexts.On, 1 }, { CommonTexts.Off, 0 } }; };
    // Texts pair with the values stored in the settings, so a value must keep its meaning when the
    // list is reordered. For the scale and dB range rows the last entry has to stay the fixed one,
    // because fillChoices makes that the manual entry.
    switch (id) {
    case RowFrespView:
        // Time and amplitudes are not selectable over stored results, though either stays in the
        // list while it is the current view.
        return { { T.FrespViewAmplPhase, 0 }, { T.FrespViewRealImag, 1 }, { T.FrespViewNyquist, 2 },
            { T.FrespViewAmpl, 3 }, { T.FrespViewPhase, 4 }, { T.FrespViewCoh, 5 }, { T.FrespViewTime, 6, !history },
            { T.FrespViewAmplitudes, 7, !history } };
    case RowOrbitView:
        return { { rowsOf(s_.type) == PropertyRows::CenterLine ? T.CenterLineViewCenterline : T.OrbitViewOrbit, 0 },
            { T.OrbitViewAB, 1 }, { T.OrbitViewXY, 2 } };
    case RowApsView: {
        std::vector<Choice> c { { T.ApsViewSingle, 0 }, { T.ApsViewAps_t, 1 }, { T.ApsViewAp_s, 2 },
            { T.ApsViewAd_s, 3 }, { T.ApsViewPolar, 4 }, { T.ApsView3D, 5 } };
        // This type has no single view, so the first entry goes; the others keep their values 1 to
        // 5.
        if (rowsOf(s_.type) == PropertyRows::Aps)
            c.erase(c.begin());
        return c;
    }
    case RowFilteredOrbitView:
        return { { T.OrbitViewOrbit, 0 }, { MeasDlgTexts.DataTypeOrda, 1 } };
    case RowPhaseShiftView:
        return { { T.PhaseShiftViewLinear, 0 }, { T.PhaseShiftViewPolar, 1 } };
    case RowTimeView:
        return { { T.TimeViewLinear, 0 }, { T.TimeViewCircular, 1 } };
    case RowDisplay:
        return { { T.DisplayValue, 0 }, { T.DisplayTrend, 1 } };
    case RowGraphLines:
        return { { T.GraphLinesContinuous, 0 }, { T.GraphLinesDiscrete, 1 } };
    case RowTrendSpectrumView:
        return { { T.SpecViewAmplitude, 0 }, { T.SpecViewWaterfall, 1 }, { T.SpecViewFlat, 2 }, { T.SpecViewPhase, 3 } };
    case RowSpectrumView:
        return { { T.SpecViewAmplitude, 0 }, { T.SpecViewTime, 1 }, { T.SpecViewPhase, 2 } };
    case RowScale: {
        std::vector<Choice> c;
        // Without the full scale the list shortens to two entries, but the stored values 1 and 2
        // stay the same.
        if (s_.fullScaleOffered)
            c.push_back({ T.ScaleMax, 0 });
        c.push_back({ T.ScaleAuto, 1 });
        c.push_back({ T.ScaleFix, 2 });
        return c;
    }
    case RowAxisX:
        return { { T.AxeLinear, 0 }, { T.AxeLogaritmic, 1 } };
    case RowAxisY:
        return { { T.AxeLinear, 0 }, { T.AxeLogaritmic, 1 }, { T.AxeDb, 2 } };
    case RowAxisZ:
        return { { T.AxeZTime, 0 }, { T.AxeZSpeed, 1 }, { T.AxeZRegular, 2 } };
    case RowOrderZ:
        return { { T.OrderZFirstInFront, 0 }, { T.OrderZLastInFront, 1 } };
    case RowDbRange: {
        std::vector<Choice> c;
        const int digits = GlobalSettings::live().precisionParams;
        for (uint32_t db : { 120u, 100u, 80u, 60u, 40u, 20u })
            c.push_back({ numberText(db, digits, true, false, false), db });
        c.push_back({ T.ScaleFix, 0 });
        return c;
    }
    case RowPrimaryCursor:
        // The same stored 0 or 1 is named after the signals the orbit shows: A and B for view 1, X
        // and Y otherwise.
        if (rowsOf(s_.type) == PropertyRows::Orbit) {
            return s_.view.orbitView == 1 ? std::vector<Choice> { { T.PrimaryCursorA, 0 }, { T.PrimaryCursorB, 1 } }
                                          : std::vector<Choice> { { T.PrimaryCursorX, 0 }, { T.PrimaryCursorY, 1 } };
        }
        if (s_.view.frespView == 1)
            return { { T.PrimaryCursorReal, 0 }, { T.PrimaryCursorImag, 1 }, { T.PrimaryCursorCoh, 2 } };
        return { { T.PrimaryCursorAmpl, 0 }, { T.PrimaryCursorPhase, 1 }, { T.PrimaryCursorCoh, 2 } };
    case RowSpectrumCursor:
        return { { T.CursorTypeSingle, 0 }, { T.CursorTypeHarm, 1 }, { T.CursorTypeSideband, 2 }, { T.CursorTypeDelta, 3 } };
    case RowCursorType: {
        std::vector<Choice> c { { T.CursorTypeSingle, 0 }, { T.CursorTypePeriodic, 1 } };
        // Leaves out the delta cursor, matching the correction in fillRows.
        if (rowsOf(s_.type) != PropertyRows::Zelt)
            c.push_back({ T.CursorTypeDelta, 2 });
        return c;
    }
    case RowDetector:
        return { { MeasDlgTexts.DetectRMS, 0 }, { MeasDlgTexts.Detect0P, 1 }, { MeasDlgTexts.DetectPP, 2 } };
    case RowOrdersTable:
    case RowBearingFaults:
    case RowPeaksList:
    case RowSynchTable:
    case RowStatisticsTable:
        return onOff();
    default:
        if (id >= RowSpeedPeriod && id <= RowBpfiPeriod)
            return onOff();
        return {};
    }
}

uint32_t GraphProperties::fieldValue(int32_t id) const
{
    const GraphViewSettings& v = s_.view;
    switch (id) {
    case RowFrespView:
        return v.frespView;
    case RowOrbitView:
        return v.orbitView;
    case RowApsView:
        return v.apsView;
    case RowFilteredOrbitView:
        return v.filteredOrbitView;
    case RowPhaseShiftView:
        return v.phaseShiftView;
    case RowTrendSpectrumView:
        return v.spectrumView;
    case RowSpectrumView:
        return v.trendSpectrumView;
    case RowTimeView:
        return v.timeView;
    case RowScale:
        return v.scaleMode;
    case RowAxisX:
        return v.axisX;
    case RowAxisY:
        return v.axisY;
    case RowAxisZ:
        return v.axisZ;
    case RowOrderZ:
        return v.orderZ;
    case RowOrdersTable:
        return v.ordersTable;
    case RowPrimaryCursor:
        return v.primaryCursor;
    case RowSpectrumCursor:
        return v.spectrumCursor;
    case RowCursorType:
        return v.cursorType;
    case RowBearingFaults:
        return v.bearingFaults;
    case RowDetector:
        return v.detector;
    case RowPeaksList:
        return v.peaksList;
    case RowSynchTable:
        return v.synchTable;
    case RowStatisticsTable:
        return v.statisticsTable;
    case RowDisplay:
        return v.display;
    case RowGraphLines:
        return v.graphLines;
    default:
        // The row id selects the marker slot: 138 is slot 0 and 142 is slot 4. RowDbRange is not
        // handled in this switch and yields 0, so fillChoices compares dbRange directly.
        if (id >= RowSpeedPeriod && id <= RowBpfiPeriod)
            return v.periodBase[static_cast<size_t>(id - RowSpeedPeriod)];
        return 0;
    }
}

void GraphProperties::setField(int32_t id, uint32_t value)
{
    GraphViewSettings& v = s_.view;
    // Narrowed for the on/off flags, the primary cursor and the period markers, whose choices go
    // no higher than 2.
    const auto byte = static_cast<uint8_t>(value);
    switch (id) {
    case RowFrespView:
        v.frespView = value;
        break;
    case RowOrbitView:
        v.orbitView = value;
        break;
    case RowApsView:
        v.apsView = value;
        break;
    case RowFilteredOrbitView:
        v.filteredOrbitView = value;
        break;
    case RowPhaseShiftView:
        v.phaseShiftView = value;
        break;
    case RowTrendSpectrumView:
        v.spectrumView = value;
        break;
    case RowSpectrumView:
        v.trendSpectrumView = value;
        break;
    case RowTimeView:
        v.timeView = value;
        break;
    case RowScale:
        v.scaleMode = value;
        break;
    case RowAxisX:
        v.axisX = value;
        break;
    case RowAxisY:
        v.axisY = value;
        break;
    case RowAxisZ:
        v.axisZ = value;
        break;
    case RowOrderZ:
        v.orderZ = value;
        break;
    case RowDbRange:
        v.dbRange = value;
        break;
    case RowOrdersTable:
        v.ordersTable = byte;
        break;
    case RowPrimaryCursor:
        v.primaryCursor = byte;
        break;
    case RowSpectrumCursor:
        v.spectrumCursor = value;
        break;
    case RowCursorType:
        v.cursorType = value;
        break;
    case RowBearingFaults:
        v.bearingFaults = byte;
        break;
    case RowDetector:
        v.detector = value;
        break;
    case RowPeaksList:
        v.peaksList = byte;
        // The peak list and the synchronous table exclude each other: turning one on clears the
        // other, while turning one off leaves the other as it was.
        if (byte)
            v.synchTable = 0;
        break;
    case RowSynchTable:
        v.synchTable = byte;
        if (byte)
            v.peaksList = 0;
        break;
    case RowStatisticsTable:
        v.statisticsTable = byte;
        break;
    case RowDisplay:
        v.display = value;
        break;
    case RowGraphLines:
        v.graphLines = value;
        break;
    default:
        if (id >= RowSpeedPeriod && id <= RowBpfiPeriod) {
            // At most one period marker.
            if (byte)
                v.clearPeriodicBase();
            v.periodBase[static_cast<size_t>(id - RowSpeedPeriod)] = byte;
        }
        break;
    }
}

void GraphProperties::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    const std::vector<Choice> list = choicesOf(rowId);
    const uint32_t current = fieldValue(rowId);
    const bool typed = rowId == RowScale || rowId == RowDbRange;
    for (size_t i = 0; i < list.size(); ++i) {
        ParamChoice c;
        // The last entry of a typed row opens number entry instead of standing for a listed value.
        const bool manual = typed && i + 1 == list.size();
        c.id = manual ? ParamEditCycle::manualEntryId : firstChoiceId + static_cast<int32_t>(i);
        c.label = list[i].text;
        c.current = rowId == RowDbRange ? list[i].value == s_.view.dbRange : list[i].value == current;
        // An entry that cannot be selected is still listed while it is current, so the dialog can
        // show the present state.
        if (list[i].selectable || c.current)
            choices.push_back(std::move(c));
    }
}

void GraphProperties::applyChoice(int32_t rowId, int choiceIndex)
{
    std::vector<Choice> list = choicesOf(rowId);
    // Uses the same filter as fillChoices, so the index counts the entries actually listed. In the
    // history view with the amplitudes view (7) current, time (6) is dropped and index 6 means
    // value 7.
    std::erase_if(list, [&](const Choice& c) { return !c.selectable && c.value != fieldValue(rowId); });
    if (choiceIndex < 0 || choiceIndex >= static_cast<int>(list.size()))
        return;
    setField(rowId, list[static_cast<size_t>(choiceIndex)].value);
}

bool GraphProperties::isTextRow(int32_t rowId) const
{
    // The scale and dB range rows are not text rows because they have choices, yet parseText also
    // accepts their manual entry.
    return rowId == RowCursor || rowId == RowSecondCursor || rowId == RowDelta;
}

bool GraphProperties::parseText(int32_t rowId, std::wstring_view text)
{
    // Text that gives no number is refused before any setting changes.
    const std::optional<double> number = parseEnteredNumber(text);
    if (!number)
        return false;
    const double n = *number;
    switch (rowId) {
    case RowCursor: {
        int index = 0;
        if (!s_.xValues.empty()) {
            // Finds the first value not below the entry, then steps back if the one before is as
            // close or closer. With 10, 20, 30 an entry of 24 finds index 2 and steps back to 1,
            // as 4 is less than 6; 25 also gives 1. An entry past the end takes the last index.
            const auto above = std::lower_bound(s_.xValues.begin(), s_.xValues.end(), n);
            index = static_cast<int>(above - s_.xValues.begin());
            if (above == s_.xValues.end() || (above != s_.xValues.begin() && n - *(above - 1) <= *above - n))
                --index;
        } else {
            index = s_.xAxis ? nearestIndex(s_.xAxis->scaleMapping().fromPixelF(n)) : nearestIndex(n);
        }
        // std::clamp needs its lower bound not above its upper one, so an inverted range collapses
        // to first. The second cursor and the offset are guarded the same way.
        s_.cursor = std::clamp(index, s_.first, std::max(s_.first, s_.last));
        return true;
    }
    case RowSecondCursor:
        if (!s_.secondAxis)
            return false;
        s_.secondCursor = std::clamp(nearestIndex(s_.secondAxis->scaleMapping().fromPixelF(n)), s_.secondFirst,
            std::max(s_.secondFirst, s_.secondLast));
        return true;
    case RowDelta: {
        // Turns a distance into a number of indexes using the spacing of the first two: a step of
        // 0.5 and an entry of 2 give 4. The sign is ignored, and a zero step gives 1 instead of a
        // division by zero.
        const double step = indexValue(1) - indexValue(0);
        const int delta = step != 0.0 ? nearestIndex(std::fabs(n) / std::fabs(step)) : 1;
        s_.delta = std::clamp(delta, 1, std::max(1, s_.largestDelta));
        return true;
    }
    case RowScale: {
        // Undoes the conversion in rowValue: 20 dB with reference 0.001 becomes 0.01, and a linear
        // entry goes from the shown detector back to RMS. Only linear entries lose their sign,
        // since a negative dB value is a scale below the reference.
        const double rms
            = decibelY() ? std::pow(10.0, n / 20.0) * decibelReference() : std::fabs(n) * detectorFactor(shownDetector(), 0);
        if (n == 0.0) {
            s_.view.scaleMode = 0;
        } else {
            s_.view.userScale = rms;
            s_.view.scaleMode = 2;
        }
        return true;
    }
    case RowDbRange:
        // A zero range is refused and the old one kept; the message is sent only if a callback was
        // set.
        if (n == 0.0) {
            if (zeroValue_)
                zeroValue_(T.RangeDb.str(), L"0");
            return false;
        }
        // The sign is dropped, so -60 and 60 both set a range of 60.
        s_.view.dbRange = std::fabs(n);
        return true;
    default:
        return false;
    }
}
