/*
 * Drives a graph's settings dialog through its rows: a setup goes in, fillRows and fillChoices
 * tell what is offered, applyChoice and parseText change a value, and view(), cursor() and delta()
 * show the result. The helpers address rows by id and choices by label, so a test does not depend
 * on positions. The last test takes each data type through five setups and compares its rows and a
 * hash of their texts with pinned strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>

#include "core/units/Unit.h"
#include "graph/model/GraphAxis.h"
#include "graph/model/GraphProperties.h"

using namespace k6200;
using P = GraphProperties;

namespace {

// The ids come in the order the dialog lists them, and the vectors are compared whole, so a moved
// row fails a test just as a missing one does.
std::vector<int32_t> rowIds(GraphProperties& p)
{
    std::vector<ParamRow> rows;
    p.fillRows(rows);
    std::vector<int32_t> ids;
    for (const ParamRow& r : rows)
        ids.push_back(r.id);
    return ids;
}

// The result points into the static vector, which the next call clears and refills. Use it before
// asking for another row. It is null when the row is not offered, so a caller that dereferences it
// at once must ask for a row its setup shows.
const ParamRow* findRow(GraphProperties& p, int32_t id)
{
    static std::vector<ParamRow> rows;
    rows.clear();
    p.fillRows(rows);
    for (const ParamRow& r : rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

// Picks the choice with that label.
void choose(GraphProperties& p, int32_t row, const std::wstring& label)
{
    // applyChoice takes a position in the list, not an id, so the list is filled afresh for the
    // current state and the index of the first matching label is passed on.
    std::vector<ParamChoice> choices;
    p.fillChoices(row, choices);
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].label == label) {
            p.applyChoice(row, static_cast<int>(i));
            return;
        }
    // This marks the test as failed but lets it go on. The label is narrowed character by
    // character, which is enough for plain ASCII labels.
    ADD_FAILURE() << "no choice " << std::string(label.begin(), label.end());
}

// The common starting point: a live spectrum with indexes 0 to 400. Tests change single fields of
// it before they build a GraphProperties.
GraphPropertiesSetup spectrum()
{
    GraphPropertiesSetup s;
    s.type = DataTypeSpec;
    s.first = 0;
    s.last = 400;
    s.largestDelta = 400;
    s.xUnitText = L"Hz";
    return s;
}

} // namespace

TEST(GraphPropertiesTest, RowsFollowTheTypeAndTheView)
{
    struct Case {
        const char* what;
        std::function<void(GraphPropertiesSetup&)> set;
        std::vector<int32_t> rows;
    };
    // The order of the rows counts. On the dB axis the range row stands exactly where the detector
    // row was, and the other rows keep their places.
    const Case cases[] = {
        { "live spectrum",
            [](GraphPropertiesSetup&) {},
            { P::RowCursor, P::RowDelta, P::RowScale, P::RowSpectrumView, P::RowSpectrumCursor, P::RowAxisX, P::RowAxisY,
                P::RowDetector, P::RowPeaksList, P::RowSynchTable, P::RowBearingFaults, P::RowGraphLines } },
        { "dB axis: range, no detector",
            [](GraphPropertiesSetup& s) { s.view.axisY = 2; },
            { P::RowCursor, P::RowDelta, P::RowScale, P::RowSpectrumView, P::RowSpectrumCursor, P::RowAxisX, P::RowAxisY,
                P::RowDbRange, P::RowPeaksList, P::RowSynchTable, P::RowBearingFaults, P::RowGraphLines } },
        { "phase view hides axes, detector and tables",
            [](GraphPropertiesSetup& s) { s.view.trendSpectrumView = 2; },
            { P::RowCursor, P::RowDelta, P::RowScale, P::RowSpectrumView, P::RowSpectrumCursor } },
        { "time view without a second plot",
            [](GraphPropertiesSetup& s) { s.view.trendSpectrumView = 1; }, { P::RowScale, P::RowSpectrumView } },
        { "g-demod spectrum has no synch table",
            [](GraphPropertiesSetup& s) { s.type = DataTypeDemodSpec; },
            { P::RowCursor, P::RowDelta, P::RowScale, P::RowSpectrumView, P::RowSpectrumCursor, P::RowAxisX, P::RowAxisY,
                P::RowDetector, P::RowPeaksList, P::RowBearingFaults, P::RowGraphLines } },
        { "history cascade",
            [](GraphPropertiesSetup& s) {
                // The history view alone swaps the spectrum view row for the trend spectrum view
                // row. The two Z rows come only with spectrumView 1 on top of it.
                s.historyView = true;
                s.view.spectrumView = 1;
            },
            { P::RowCursor, P::RowDelta, P::RowScale, P::RowTrendSpectrumView, P::RowSpectrumCursor, P::RowAxisX,
                P::RowAxisY, P::RowAxisZ, P::RowOrderZ, P::RowDetector, P::RowPeaksList, P::RowSynchTable,
                P::RowBearingFaults, P::RowGraphLines } },
        { "live single value",
            [](GraphPropertiesSetup& s) { s.type = DataTypeWideband; }, { P::RowDisplay } },
        { "history single value",
            [](GraphPropertiesSetup& s) {
                s.type = DataTypeWideband;
                s.historyView = true;
            },
            { P::RowScale, P::RowStatisticsTable } },
        { "time waveform",
            [](GraphPropertiesSetup& s) { s.type = DataTypeTime; },
            { P::RowCursor, P::RowDelta, P::RowScale, P::RowCursorType, P::RowTimeView, P::RowSpeedPeriod, 139, 140, 141,
                P::RowBpfiPeriod } },
        { "record: no rows", [](GraphPropertiesSetup& s) { s.type = DataTypeRecord; }, {} },
    };
    for (const Case& c : cases) {
        // Each case alters a fresh setup, so nothing carries over from the case before.
        GraphPropertiesSetup s = spectrum();
        c.set(s);
        GraphProperties p(s);
        EXPECT_EQ(rowIds(p), c.rows) << c.what;
    }
}

TEST(GraphPropertiesTest, ASingleValueShowsTheScaleOnlyAsATrendAndNeverOffersMax)
{
    GraphPropertiesSetup s = spectrum();
    s.type = DataTypeWideband;
    s.fullScaleOffered = false;
    // Scale mode 0 is max, 1 is auto and 2 is the user's own value. Max is not on offer here, so
    // the mode has to be replaced while the object is built, before a row is asked for.
    s.view.scaleMode = 0;
    GraphProperties p(s);
    EXPECT_EQ(p.view().scaleMode, 1u) << "max opens as auto";
    // A choice can change which rows exist: the scale row appears once the display is a trend.
    // Rows filled before a choice are therefore out of date after it.
    choose(p, P::RowDisplay, L"trend");
    EXPECT_EQ(rowIds(p), (std::vector<int32_t> { P::RowDisplay, P::RowScale }));
    std::vector<ParamChoice> choices;
    p.fillChoices(P::RowScale, choices);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].label, L"auto");
    EXPECT_EQ(choices[1].id, ParamEditCycle::manualEntryId) << "user opens the text entry";
}

// Switching one table on switches the other off, in either order. The period markers follow the
// same rule within the periodBase array, where at most one of the entries set here stays on.
TEST(GraphPropertiesTest, TablesAndPeriodMarkersExcludeEachOther)
{
    GraphProperties p(spectrum());
    choose(p, P::RowSynchTable, L"on");
    choose(p, P::RowPeaksList, L"on");
    EXPECT_EQ(p.view().peaksList, 1);
    EXPECT_EQ(p.view().synchTable, 0);
    choose(p, P::RowSynchTable, L"on");
    EXPECT_EQ(p.view().peaksList, 0);

    GraphPropertiesSetup t = spectrum();
    t.type = DataTypeTime;
    // Without a bearing, rows 139 to 142 are not selectable, so it is set before one of them is
    // chosen.
    t.bearingSet = true;
    GraphProperties q(t);
    // The speed period row is entry 0 of periodBase and row 141 is entry 3. The second choice sets
    // entry 3 and clears entry 0, which leaves 0, 0, 0, 1, 0.
    choose(q, P::RowSpeedPeriod, L"on");
    choose(q, 141, L"on");
    EXPECT_EQ(q.view().periodBase, (std::array<uint8_t, 5> { 0, 0, 0, 1, 0 }));
}

TEST(GraphPropertiesTest, BearingRowsNeedABearingUnlessAlreadyOn)
{
    GraphPropertiesSetup s = spectrum();
    s.type = DataTypeTime;
    GraphProperties p(s);
    EXPECT_FALSE(findRow(p, 139)->selectable);
    // Row 139 belongs to periodBase[1]. A marker that is already on keeps its row selectable, so
    // it can still be switched off without a bearing, while row 140, whose marker is off, stays
    // locked.
    s.view.periodBase[1] = 1;
    GraphProperties q(s);
    EXPECT_TRUE(findRow(q, 139)->selectable);
    EXPECT_FALSE(findRow(q, 140)->selectable);
}

TEST(GraphPropertiesTest, DecibelScaleIsTypedInDecibelsOfTheReference)
{
    const Unit velocity(UnitMetrePerSecond, PrefixMilli);
    GraphPropertiesSetup s = spectrum();
    // The setup holds a pointer to the unit, not a copy, so the unit must live at least as long as
    // the setup is used.
    s.unit = &velocity;
    s.view.axisY = 2;
    s.view.scaleMode = 2;
    GraphProperties p(s);
    const std::wstring label = findRow(p, P::RowScale)->label;
    // Only the two ends of the label are compared, because the reference value between them comes
    // from the unit.
    EXPECT_EQ(label.rfind(L"Scale [dB/", 0), 0u) << std::string(label.begin(), label.end());
    EXPECT_NE(label.find(L"mm/s]"), std::wstring::npos);
    // The typed text is in decibels but the stored scale is in the unit itself: 20 dB is a factor
    // of 10^(20/20) = 10 on the reference.
    ASSERT_TRUE(p.parseText(P::RowScale, L"20"));
    EXPECT_DOUBLE_EQ(p.view().userScale, 10.0 * velocity.decibelReference());
    EXPECT_EQ(p.view().scaleMode, 2u);
    // As a decibel value, 0 would mean the reference itself, since 10^0 = 1. The entry takes it as
    // the switch to mode 0 instead.
    ASSERT_TRUE(p.parseText(P::RowScale, L"0"));
    EXPECT_EQ(p.view().scaleMode, 0u) << "zero means max";
}

TEST(GraphPropertiesTest, CursorAndDeltaEntries)
{
    GraphAxis axis;
    // One index is 0.25 Hz. Cursor and delta are kept as indexes, while the rows show and read Hz,
    // so each typed number below is divided by 0.25.
    axis.setUnitFactor(0.25);
    GraphPropertiesSetup s = spectrum();
    s.xAxis = &axis;
    // The delta still has its default of 0 and becomes 400 / 20 = 20 indexes. Cursor 395 plus 20
    // would pass the last index 400, so the cursor is pulled back to 400 - 20 = 380.
    s.cursor = 395;
    // This cursor kind makes the delta row selectable. With the default kind the row is listed but
    // locked.
    s.view.spectrumCursor = 3;
    GraphProperties p(s);
    EXPECT_EQ(findRow(p, P::RowDelta)->valueText, L"5") << "a delta of 0 becomes a twentieth: 20 lines of 0.25 Hz";
    EXPECT_EQ(p.delta(), 20);
    EXPECT_EQ(p.cursor(), 380) << "the cursor stays one delta before the end";
    EXPECT_TRUE(findRow(p, P::RowDelta)->selectable);

    // 10.1 Hz / 0.25 = 40.4, which goes to the nearest index, 40.
    ASSERT_TRUE(p.parseText(P::RowCursor, L"10.1"));
    EXPECT_EQ(p.cursor(), 40);
    // 1000 Hz would be index 4000. A typed cursor is held to the last index alone, not to one
    // delta before it as at opening.
    ASSERT_TRUE(p.parseText(P::RowCursor, L"1000"));
    EXPECT_EQ(p.cursor(), 400) << "held to the last index";
    // The sign of a delta is dropped: 2 Hz / 0.25 = 8 indexes. A typed 0 becomes 1, the smallest
    // step, and not the twentieth used at opening.
    ASSERT_TRUE(p.parseText(P::RowDelta, L"-2"));
    EXPECT_EQ(p.delta(), 8);
    ASSERT_TRUE(p.parseText(P::RowDelta, L"0"));
    EXPECT_EQ(p.delta(), 1);

    GraphPropertiesSetup v = spectrum();
    // With explicit x values the spacing is uneven, so an entry is matched to the nearest value
    // instead of being divided by a factor. 3 lies 1 away from both 2 and 4, and 7 lies 1 from 8
    // but 3 from 4.
    v.xValues = { 1.0, 2.0, 4.0, 8.0 };
    v.last = 3;
    GraphProperties q(v);
    ASSERT_TRUE(q.parseText(P::RowCursor, L"3"));
    EXPECT_EQ(q.cursor(), 1) << "at equal distance the lower index";
    ASSERT_TRUE(q.parseText(P::RowCursor, L"7"));
    EXPECT_EQ(q.cursor(), 3);
}

TEST(GraphPropertiesTest, AZeroDecibelRangeIsRefused)
{
    GraphPropertiesSetup s = spectrum();
    s.view.axisY = 1;
    GraphProperties p(s);
    std::wstring told;
    // The callback gets string views, which need not outlive the call, so they are copied into
    // told.
    p.setZeroValueMessage([&](std::wstring_view label, std::wstring_view value) { told = std::wstring(label) + L"=" + std::wstring(value); });
    // A refused entry returns false, reports the row's label with the typed text, and leaves the
    // range at its earlier 100.
    EXPECT_FALSE(p.parseText(P::RowDbRange, L"0"));
    EXPECT_EQ(told, L"Range[dB]=0");
    EXPECT_EQ(p.view().dbRange, 100.0);
    // A range has no direction, so the minus is dropped and 70 is stored.
    EXPECT_TRUE(p.parseText(P::RowDbRange, L"-70"));
    EXPECT_EQ(p.view().dbRange, 70.0);
    choose(p, P::RowDbRange, L"40");
    EXPECT_EQ(p.view().dbRange, 40.0);
}

namespace {

// Folds a text into a running hash in the manner of FNV-1a, one wide character at a time. The
// multiplication wraps at 64 bits, which is well defined for unsigned values.
uint64_t foldText(uint64_t hash, std::wstring_view text)
{
    for (wchar_t c : text) {
        hash = (hash ^ static_cast<uint64_t>(c)) * 0x100000001b3ull;
    }
    // The closing step marks the end of the text. Without it, "ab" followed by "c" would hash like
    // "a" followed by "bc", and an empty text would leave no trace.
    return (hash ^ 0xff) * 0x100000001b3ull;
}

// The rows of the type's dialog in the live and trend view, the history view and the run-up
// module's live and trend view, followed by their labels, values and choices folded into a number.
std::string propertiesOf(uint32_t type)
{
    // Static, so the pointer placed in each setup stays valid over all calls.
    static const Unit unit(UnitMetrePerSecond, PrefixMilli);
    // The order here is the order of the groups between the bars in a pinned string, so a view
    // that is moved or added changes every pinned entry.
    const std::function<void(GraphPropertiesSetup&)> views[] = {
        [](GraphPropertiesSetup&) {},
        [](GraphPropertiesSetup& s) { s.view.display = 1; },
        [](GraphPropertiesSetup& s) { s.historyView = true; },
        [](GraphPropertiesSetup& s) { s.runUpModule = true; },
        [](GraphPropertiesSetup& s) {
            s.runUpModule = true;
            s.view.display = 1;
        },
    };
    std::string ids;
    // A type without rows folds nothing in, so its entry ends in this start value, written in
    // decimal as 14695981039346656037.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const auto& view : views) {
        GraphPropertiesSetup s = spectrum();
        s.type = static_cast<DataType>(type);
        s.unit = &unit;
        view(s);
        GraphProperties p(s);
        std::vector<ParamRow> rows;
        p.fillRows(rows);
        for (const ParamRow& row : rows) {
            // A minus after the id marks a row that is shown but not selectable, as in 136-.
            ids += std::to_string(row.id) + (row.selectable ? " " : "- ");
            hash = foldText(foldText(hash, row.label), row.valueText);
            std::vector<ParamChoice> choices;
            p.fillChoices(row.id, choices);
            // Only the labels of the choices go into the hash, in their order. A change to a
            // choice's id alone would not show here.
            for (const ParamChoice& choice : choices) {
                hash = foldText(hash, choice.label);
            }
        }
        ids += "| ";
    }
    return ids + std::to_string(hash);
}

} // namespace

// Every type's dialog, as it was before the types' dialogs were named in the types' table.
TEST(GraphPropertiesTest, EveryTypeKeepsItsRows)
{
    // One string per data type, in the order of the type numbers. In "143 | 143 120 | 120 136- |"
    // the live view has only the display row, the trend adds the scale, and the history has the
    // scale and a locked statistics table. Neighbouring literals without a comma form one entry,
    // so the commas decide where a type ends.
    const char* const pinned[] = {
        "143 | 143 120 | 120 136- | 143 | 143 120 | 13557359365262528540",
        "108 110- 120 131 119 138 139- 140- 141- 142- | 108 110- 120 131 119 138 139- 140- 141- 142- | "
        "108 110- 120 131 119 138 139- 140- 141- 142- | 108 110- 120 131 119 138 139- 140- 141- 142- | "
        "108 110- 120 131 119 138 139- 140- 141- 142- | 7140761926022801005",
        "108 110- 120 131 112 129 138 | 108 110- 120 131 112 129 138 | 108 110- 120 131 112 129 138 | "
        "108 110- 120 131 112 129 138 | 108 110- 120 131 112 129 138 | 2246335696839785319",
        "108 110- 120 118 130 123 124 133 134 135 132- 144 | 108 110- 120 118 130 123 124 133 134 135 132- 144 | "
        "108 110- 120 117 130 123 124 133 134 135 132- 144 | 108 110- 120 118 130 123 124 133 134 135 132- 144 | "
        "108 110- 120 118 130 123 124 133 134 135 132- 144 | 15339457318042287939",
        "| | | | | 14695981039346656037",
        "143 | 143 120 | 120 136- | 143 | 143 120 | 13557359365262528540",
        "108 110- 120 131 138 139- 140- 141- 142- | 108 110- 120 131 138 139- 140- 141- 142- | "
        "108 110- 120 131 138 139- 140- 141- 142- | 108 110- 120 131 138 139- 140- 141- 142- | "
        "108 110- 120 131 138 139- 140- 141- 142- | 15045851831854992998",
        "| | | | | 14695981039346656037",
        "120 133 128 | 120 133 128 | 120 113 133 128 | 120 113 133 128 | 120 113 133 128 | 4673726858950723355",
        "133 | 133 | 120 113 133 | 143 133 | 143 120 113 133 | 8157043003095497453",
        "108 120 111 123 124 129 | 108 120 111 123 124 129 | 108 120 111 123 124 129 | 108 120 111 123 124 129 | "
        "108 120 111 123 124 129 | 8974369780164211587",
        "143 | 143 120 | 120 136- | 143 | 143 120 | 13557359365262528540",
        "108 110- 120 118 130 123 124 133 134 132- 144 | 108 110- 120 118 130 123 124 133 134 132- 144 | "
        "108 110- 120 117 130 123 124 133 134 132- 144 | 108 110- 120 118 130 123 124 133 134 132- 144 | "
        "108 110- 120 118 130 123 124 133 134 132- 144 | 8499326876521560809",
        "108 110- 120 131 119 138 139- 140- 141- 142- | 108 110- 120 131 119 138 139- 140- 141- 142- | "
        "108 110- 120 131 119 138 139- 140- 141- 142- | 108 110- 120 131 119 138 139- 140- 141- 142- | "
        "108 110- 120 131 119 138 139- 140- 141- 142- | 7140761926022801005",
        "143 | 143 120 | 120 136- | 143 | 143 120 | 13557359365262528540",
        "143 | 143 120 112 | 120 112 | 143 | 143 120 112 | 10661623804930558906",
        "143 | 143 120 | 120 136- | 143 | 143 120 | 13557359365262528540",
        "| | | | | 14695981039346656037",
        "108 120 124 133 | 108 120 124 133 | 108 120 124 133 | 108 120 124 133 | 108 120 124 133 | 9450991973148190085",
        "124 133 | 124 133 | 120 124 133 | 143 124 133 | 143 120 124 133 | 12144345142453607767",
        "124 133 | 124 133 | 120 124 133 | 143 124 133 | 143 120 124 133 | 12144345142453607767",
        "108 110- 120 131 138 139- 140- 141- 142- | 108 110- 120 131 138 139- 140- 141- 142- | "
        "108 110- 120 131 138 139- 140- 141- 142- | 108 110- 120 131 138 139- 140- 141- 142- | "
        "108 110- 120 131 138 139- 140- 141- 142- | 18125697652236532957",
        "| | | | | 14695981039346656037",
        "| | 120 115 | 143 | 143 120 115 | 7468423860751240027",
        "| | | | | 14695981039346656037",
        "143 | 143 120 | 120 | 143 | 143 120 | 2491943675471593118",
        "143 | 143 120 | 120 | 143 | 143 120 | 2491943675471593118",
        "120 114 | 120 114 | 120 114 | 120 114 | 120 114 | 5280576399641736058",
    };
    // This has to stop the test before the loop, which indexes pinned by the type number. A type
    // added to the range needs its string at the matching place.
    ASSERT_EQ(std::size(pinned), dataTypeLast - dataTypeFirst + 1);
    for (uint32_t type = dataTypeFirst; type <= dataTypeLast; ++type) {
        // Adds the type number to a failure message, since the strings alone do not tell which
        // type they belong to.
        SCOPED_TRACE(type);
        EXPECT_EQ(propertiesOf(type), pinned[type - dataTypeFirst]);
    }
}
