/*
 * Drives the measurement definition editor as a dialog would: a definition is set, a row's choices
 * are filled, one is applied by its index or a text is typed, and the rows are listed again to see
 * the result. The fixture wraps these steps and collects what the editor tells the user. Sensors,
 * trigger settings and recently typed frequencies live in the shared InstrumentState, so a test
 * sets them there and the editor's rows follow them. Listing the rows is more than a read, since
 * it also brings the definition back into its limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/instrument/InstrumentState.h"
#include "core/measure/MeasParams.h"
#include "core/measure/SensorAC.h"
#include "core/measure/TypeParams.h"
#include "core/measure/WindowParam.h"
#include "core/project/NodeContent.h"
#include "core/project/TreeNode.h"
#include "core/project/TriggerSettings.h"
#include "module/common/model/MeasDefinitionEditor.h"

using namespace k6200;
using Editor = MeasDefinitionEditor;

namespace {

class MeasDefinitionEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstrumentState::instance().createUnits(1, 1);
        // The messages add up over a whole test, across several loads, so a count covers
        // everything since the start or the last clear.
        editor.setRefusal([this](const std::wstring& text) { refusals.push_back(text); });
    }

    // The default definition of a new measurement, turned into the type by the type row.
    void load(uint32_t type, bool octave = false)
    {
        TreeNode node;
        node.content.setKind(NodeMeasurement);
        node.initDefaultMeasurement();
        editor.setDefinition(*node.content.measurement(), false, octave);
        const std::span<const uint32_t> types = Editor::analyserTypes(octave);
        const auto found = std::find(types.begin(), types.end(), type);
        ASSERT_NE(found, types.end());
        std::vector<ParamChoice> choices;
        editor.fillChoices(MeasRowType, choices);
        // The position in the offered types serves as the choice's index, which holds because the
        // type row lists the types in that same order; the data type is checked afterwards.
        editor.applyChoice(MeasRowType, static_cast<int>(found - types.begin()));
        ASSERT_EQ(params().dataType(), type);
    }

    // The editor hands out its definition as const. The cast reaches the same record, so a test
    // can read fields through it and also plant a value that no row would accept.
    MeasParams& params() { return const_cast<MeasurementRecord&>(editor.definition()).params; }

    // Some tests call this for its effect alone and drop the ids, because filling the rows
    // corrects fields that break the limits.
    std::vector<int32_t> rowIds()
    {
        std::vector<ParamRow> rows;
        editor.fillRows(rows);
        std::vector<int32_t> ids;
        for (const ParamRow& row : rows) {
            ids.push_back(row.id);
        }
        return ids;
    }

    bool hasRow(int32_t id)
    {
        const std::vector<int32_t> ids = rowIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    // Keeps the order of the choices, so that a label's position is also the index to apply.
    std::vector<std::wstring> choiceLabels(int32_t row)
    {
        std::vector<ParamChoice> choices;
        editor.fillChoices(row, choices);
        std::vector<std::wstring> labels;
        for (const ParamChoice& choice : choices) {
            labels.push_back(choice.label);
        }
        return labels;
    }

    // Opens the row's choices and takes the one with the label.
    void choose(int32_t row, const std::wstring& label)
    {
        // Filling the list comes first because applyChoice takes an index into it, and the entries
        // depend on the definition as it is now.
        const std::vector<std::wstring> labels = choiceLabels(row);
        const auto found = std::find(labels.begin(), labels.end(), label);
        ASSERT_NE(found, labels.end()) << "no choice " << std::string(label.begin(), label.end());
        editor.applyChoice(row, static_cast<int>(found - labels.begin()));
    }

    Editor editor;
    std::vector<std::wstring> refusals;
};

} // namespace

TEST_F(MeasDefinitionEditorTest, EachTypeShowsTheRowsOfItsParameters)
{
    struct Case {
        uint32_t type;
        bool octave;
        std::vector<int32_t> shown;
        std::vector<int32_t> hidden;
    };
    // A row in neither list of a case is not checked.
    const Case cases[] = {
        { DataTypeSpec, false, { MeasRowWindow, MeasRowZoom, MeasRowLines, MeasRowOverlap },
            { MeasRowZoomCenter, MeasRowWindowShift, MeasRowOutputWindow, MeasRowOctaveResolution } },
        { DataTypeFresp, false, { MeasRowResultType, MeasRowWindow, MeasRowOutputWindow }, { MeasRowZoom } },
        { DataTypeOctaveSpectrum, true, { MeasRowOctaveResolution, MeasRowOctaveRange, MeasRowWeighting },
            { MeasRowWindow, MeasRowLines } },
        { DataTypeEqSoundLevel, true, { MeasRowEqTime }, { MeasRowWindow } },
        // The recorder's rows of a record are the dialog's.
        { DataTypeRecord, false, { MeasRowType }, { MeasRowChannel1, MeasRowWindow, MeasRowSamples } },
        { DataTypeOrda, false, { MeasRowOrders }, { MeasRowZoom } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The same editor serves every case, so each load also replaces the definition the
        // previous case left.
        load(c.type, c.octave);
        for (int32_t id : c.shown) {
            EXPECT_TRUE(hasRow(id)) << "row " << id;
        }
        for (int32_t id : c.hidden) {
            EXPECT_FALSE(hasRow(id)) << "row " << id;
        }
    }
}

// The dialog names a row as every text about the definition names its parameter; a window's shift
// and length are set in below it, and the all-channels question is the dialog's own.
TEST_F(MeasDefinitionEditorTest, RowsAreLabelledAsTheirParameters)
{
    auto labelOf = [this](int32_t id) {
        std::vector<ParamRow> rows;
        editor.fillRows(rows);
        const auto row = std::find_if(rows.begin(), rows.end(), [id](const ParamRow& r) { return r.id == id; });
        // A missing row gives a text that matches no expected label, so the comparison fails
        // readably and no end iterator is read.
        return row == rows.end() ? std::wstring(L"(no row)") : row->label;
    };
    struct Case {
        uint32_t type;
        int32_t row;
        const wchar_t* label;
    };
    const Case cases[] = {
        { DataTypeSpec, MeasRowType, L"Type" },
        { DataTypeSpec, MeasRowBandFmax, L"Range[Hz]" },
        { DataTypeTime, MeasRowBandFmax, L"Band fmax[Hz]" },
        { DataTypeDemodSpec, MeasRowDemodFmin, L"DEMOD fmin[Hz]" },
        { DataTypeDemodSpec, MeasRowSpectrumRange, L"Range[Hz]" },
        { DataTypeTime, MeasRowChannel1, L"Channel" },
        { DataTypeOrbit, MeasRowChannel1, L"A channel number" },
        { DataTypeOrbit, MeasRowChannel2, L"B channel number" },
        { DataTypeFresp, MeasRowChannel1, L"Input" },
        { DataTypeFresp, MeasRowChannel2, L"Output" },
    };
    // One row may carry different labels by type: the upper band edge is a range for a spectrum
    // but "Band fmax" for a time signal.
    for (const Case& c : cases) {
        load(c.type);
        EXPECT_EQ(labelOf(c.row), c.label) << "type " << c.type << " row " << c.row;
    }

    load(DataTypeSpec);
    choose(MeasRowWindow, L"transient");
    EXPECT_EQ(labelOf(MeasRowWindowShift), L"  Shift[ms]");
    EXPECT_EQ(labelOf(MeasRowWindowLength), L"  Length[ms]");
    // A copy, because definition() refers to the editor's own record, which the next call sets
    // anew.
    const MeasurementRecord definition = editor.definition();
    // The second argument offers the all-channels row; load passes false, so the row has to be
    // asked for here.
    editor.setDefinition(definition, true, false);
    EXPECT_EQ(labelOf(MeasRowAllChannels), L"All Channels");
}

TEST_F(MeasDefinitionEditorTest, ChoicesBringTheirDependentRowsAndFields)
{
    load(DataTypeSpec);
    choose(MeasRowZoom, L"yes");
    EXPECT_EQ(*params().getZoomFlag(), 1);
    EXPECT_TRUE(hasRow(MeasRowZoomCenter)) << "a zoomed spectrum has its centre";
    const std::vector<std::wstring> zoomed = choiceLabels(MeasRowBandFmax);
    // Reads the front entry as the largest, so the check counts on the frequencies being listed
    // from the highest down.
    EXPECT_EQ(zoomed.front(), L"12800") << "a zoom band is at most 12800 Hz";

    choose(MeasRowWindow, L"transient");
    EXPECT_EQ(*params().getWindowType(), WindowTransient);
    EXPECT_TRUE(hasRow(MeasRowWindowShift));
    EXPECT_TRUE(hasRow(MeasRowWindowLength));
    ASSERT_TRUE(editor.isTextRow(MeasRowWindowShift)) << "typed, without choices";
    EXPECT_TRUE(editor.parseText(MeasRowWindowShift, L"12.5"));
    EXPECT_FLOAT_EQ(*params().getWindowShift(), 12.5f);

    // The two inputs of a pair never share a channel.
    load(DataTypeOrbit);
    // The starting pair matters: the step below shows an exchange only if the second input holds
    // the channel that the first one takes.
    ASSERT_EQ(*params().getChannel1(), 0);
    ASSERT_EQ(*params().getChannel2(), 1);
    std::vector<ParamChoice> channels;
    editor.fillChoices(MeasRowChannel1, channels);
    ASSERT_GE(channels.size(), 2u);
    // Choice 1 is the channel the second input holds, so the second takes over the first one's old
    // channel: the pair (0, 1) becomes (1, 0).
    editor.applyChoice(MeasRowChannel1, 1);
    EXPECT_EQ(*params().getChannel1(), 1);
    EXPECT_EQ(*params().getChannel2(), 0);
}

TEST_F(MeasDefinitionEditorTest, TypedCountsAreCutToTheirLimitsAndBadValuesRefused)
{
    load(DataTypeSpec);
    const std::vector<std::wstring> averages = choiceLabels(MeasRowAverageCount);
    EXPECT_EQ(averages.back(), L"user") << "the count is typed in through \"user\"";
    // The count is set through a byte, so 300 is cut to 255. A cut count still parses as true,
    // since a value was stored.
    EXPECT_TRUE(editor.parseText(MeasRowAverageCount, L"300"));
    EXPECT_EQ(*params().getAverageCount(), 255);
    ASSERT_EQ(refusals.size(), 1u) << "the user is told of the cut";
    // A count below the range is raised to its lower limit, here from -4 to 1.
    EXPECT_TRUE(editor.parseText(MeasRowAverageCount, L"-4"));
    EXPECT_EQ(*params().getAverageCount(), 1);

    // A microphone, so that the sound level's unit is one it may have.
    SensorAC microphone;
    microphone.unit = Unit(UnitPascal);
    InstrumentState::instance().setAcSensor(0, microphone);
    load(DataTypeEqSoundLevel, true);
    EXPECT_TRUE(editor.parseText(MeasRowEqTime, L"200000"));
    EXPECT_EQ(*params().getEqLevelTime(), 100000u);
    // One message for 300 and one for 200000, so raising -4 to 1 told the user nothing.
    EXPECT_EQ(refusals.size(), 2u);

    // A band edge the limits refuse leaves the definition as it was.
    load(DataTypeWideband);
    const float before = *params().getBandFmax();
    // Starts the count afresh, so that the single message expected below can come only from the
    // band edge.
    refusals.clear();
    // Unlike a count, a band edge out of range is not cut to the limit: the call returns false and
    // nothing is stored.
    EXPECT_FALSE(editor.parseText(MeasRowBandFmax, L"9000000"));
    EXPECT_FLOAT_EQ(*params().getBandFmax(), before);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_FALSE(refusals.front().empty());
}

TEST_F(MeasDefinitionEditorTest, ExponentialAveragingAndTheManualEntry)
{
    // Built directly instead of through load, because the averaging code has to be in the record
    // before the editor sees it.
    MeasurementRecord record;
    record.params.changeType(DataTypeSpec, 0);
    const uint32_t exponential = 2;
    record.params.setSpectrumAveragingType(&exponential);
    editor.setDefinition(record, false, false);
    // Called for its effect: by the time the rows are listed, code 2 must have fallen back to 0.
    rowIds();
    EXPECT_EQ(*params().getSpectrumAveragingType(), 0u) << "exponential only in the octave module";
    EXPECT_EQ(choiceLabels(MeasRowSpectrumAveraging).size(), 2u);

    MeasurementRecord manual;
    manual.params.changeType(DataTypeWideband, 0);
    manual.params.setModeWord(MeasParams::manualEntryMode);
    editor.setDefinition(manual, false, false);
    // Compared as a whole, so the order counts and none of the rows a measured wideband value
    // would show may appear.
    EXPECT_EQ(rowIds(), (std::vector<int32_t> { MeasRowManualEntry, MeasRowUnit }));
}

TEST_F(MeasDefinitionEditorTest, TheUnitColumnTellsTheTriggerRateAndTimes)
{
    auto unitColumn = [this](int32_t id) {
        std::vector<ParamRow> rows;
        editor.fillRows(rows);
        const auto row = std::find_if(rows.begin(), rows.end(), [id](const ParamRow& r) { return r.id == id; });
        return row == rows.end() ? std::wstring(L"(no row)") : row->unitText;
    };
    // A reference into the shared state: a change made through it shows the next time the rows are
    // listed, without a new load.
    TriggerSettings& trigger = *InstrumentState::instance().triggerSettings(0);
    trigger.triggerSource = 4;
    trigger.triggerMode = 0;
    trigger.runupMode = 2;

    load(DataTypeSpec);
    EXPECT_EQ(unitColumn(MeasRowType), L"") << "only a dialog that edits shows the trigger";
    editor.setTriggerSetupShown(true);
    EXPECT_EQ(unitColumn(MeasRowType), L"tacho,single");
    editor.setRunupModule(true);
    EXPECT_EQ(unitColumn(MeasRowType), L"tacho,speed") << "run-up shows its mode instead";
    editor.setRunupModule(false);

    choose(MeasRowBandFmax, L"400");
    choose(MeasRowLines, L"400");
    // The sampling rate is 2.56 times the upper band edge: 400 Hz gives 1024 Hz.
    EXPECT_EQ(unitColumn(MeasRowBandFmax), L"fs=1024Hz");
    // 400 lines over 400 Hz are 1 Hz apart, and a block lasts the reciprocal of that spacing, 1 s.
    EXPECT_EQ(unitColumn(MeasRowLines), L"t=1s,df=1Hz");
    choose(MeasRowAverageCount, L"4");
    choose(MeasRowOverlap, L"50%");
    // Four blocks of 1 s laid end to end take 4 s, although an overlap of 50% is set.
    EXPECT_EQ(unitColumn(MeasRowAverageCount), L"total t=4s") << "tacho-triggered blocks do not overlap";
    trigger.triggerSource = 0;
    // With another source the overlap counts: the first block takes 1 s and each of the other
    // three adds half a second, 1 + 3 * 0.5 = 2.5 s.
    EXPECT_EQ(unitColumn(MeasRowAverageCount), L"total t=2.5s");

    load(DataTypeTime);
    choose(MeasRowBandFmax, L"400");
    choose(MeasRowSamples, L"2048");
    // 2048 samples at 1024 Hz last 2 s.
    EXPECT_EQ(unitColumn(MeasRowSamples), L"t=2s");

    load(DataTypeOctaveSpectrum, true);
    EXPECT_EQ(unitColumn(MeasRowType), L"single") << "the octave module shows the mode alone";
}

TEST_F(MeasDefinitionEditorTest, UnitChoicesFitTheTypeAndTheSensor)
{
    SensorAC accelerometer;
    accelerometer.unit = Unit(UnitG);
    InstrumentState::instance().setAcSensor(0, accelerometer);
    load(DataTypeWideband);
    const std::vector<std::wstring> units = choiceLabels(MeasRowUnit);
    // Beside the sensor's own unit, an acceleration may be shown in another acceleration unit or
    // integrated to velocity.
    for (const wchar_t* offered : { L"g", L"m/s^2", L"mm/s" }) {
        EXPECT_NE(std::find(units.begin(), units.end(), offered), units.end()) << "offers " << offered;
    }
    for (const wchar_t* refused : { L"\u00b0C", L"Pa", L"user" }) {
        EXPECT_EQ(std::find(units.begin(), units.end(), refused), units.end()) << "refuses " << refused;
    }
    choose(MeasRowUnit, L"mm/s");
    // The choice is stored as a base unit with a prefix, metre per second with milli, not as a
    // unit of its own.
    EXPECT_TRUE(*params().getUnit() == Unit(UnitMetrePerSecond, PrefixMilli));

    // Integrating to velocity needs a band that starts above 0 Hz.
    const float zero = 0.0f;
    // Written past the editor, so nothing has checked the 0 Hz yet.
    params().setBandFmin(&zero);
    // Listing the rows is what raises the band's start from 0 to 1 Hz; the ids themselves are not
    // needed.
    rowIds();
    EXPECT_FLOAT_EQ(*params().getBandFmin(), 1.0f);

    // A manually entered value may be in any unit, or one the user names.
    MeasurementRecord manual;
    manual.params.changeType(DataTypeWideband, 0);
    manual.params.setModeWord(MeasParams::manualEntryMode);
    editor.setDefinition(manual, false, false);
    const std::vector<std::wstring> manualUnits = choiceLabels(MeasRowUnit);
    EXPECT_EQ(manualUnits.back(), L"user");
    EXPECT_NE(std::find(manualUnits.begin(), manualUnits.end(), L"\u00b0C"), manualUnits.end());
    // A unit's name is typed in letters, so the row must not ask for a number.
    EXPECT_FALSE(editor.isNumericEntry(MeasRowUnit));
    // A named unit shows in two columns: the value reads "user" and the unit column holds the
    // typed name.
    EXPECT_TRUE(editor.parseText(MeasRowUnit, L"bar"));
    std::vector<ParamRow> rows;
    editor.fillRows(rows);
    ASSERT_EQ(rows.back().id, MeasRowUnit);
    EXPECT_EQ(rows.back().valueText, L"user");
    EXPECT_EQ(rows.back().unitText, L"bar");
    // Naming a unit must leave the mode word alone, or the entry would no longer count as entered
    // by hand.
    EXPECT_EQ(params().modeWord(), MeasParams::manualEntryMode);
    // The sensor belongs to the shared state, so a default one is put back for whatever runs next.
    InstrumentState::instance().setAcSensor(0, SensorAC {});
}

TEST_F(MeasDefinitionEditorTest, TypedPhaseShiftFrequenciesAreOfferedAgainNewestFirst)
{
    // The recent frequencies outlive the editor, so they are emptied before the test, for the
    // count of two below, and again at its end.
    InstrumentState::instance().recentPhaseShiftFrequencies.clear();
    load(DataTypePhaseShift);
    const std::vector<std::wstring> first = choiceLabels(MeasRowFrequency);
    ASSERT_EQ(first.size(), 2u) << "the speed and \"user\"";
    ASSERT_TRUE(editor.parseText(MeasRowFrequency, L"50"));
    ASSERT_TRUE(editor.parseText(MeasRowFrequency, L"60"));
    // Typing 50 again moves it to the front instead of adding a second entry: 60, 50 becomes 50,
    // 60. The speed stays ahead of both and "user" stays last.
    ASSERT_TRUE(editor.parseText(MeasRowFrequency, L"50"));
    EXPECT_EQ(choiceLabels(MeasRowFrequency), (std::vector<std::wstring> { first[0], L"50", L"60", L"user" }));
    choose(MeasRowFrequency, L"60");
    EXPECT_DOUBLE_EQ(*params().getPhaseShiftFrequency(), 60.0);
    InstrumentState::instance().recentPhaseShiftFrequencies.clear();
}

// Each row reads and writes one field: taking the choice a row marks as its value, or typing the
// text it shows where it is typed, leaves the definition of every type as it was.
TEST_F(MeasDefinitionEditorTest, EveryRowTakesBackTheValueItShows)
{
    auto texts = [this] {
        std::vector<ParamRow> rows;
        editor.fillRows(rows);
        std::vector<std::wstring> shown;
        for (const ParamRow& row : rows) {
            // Joins all three columns, so that a change in any of them, even in another row, makes
            // the lists differ.
            shown.push_back(row.label + L"|" + row.valueText + L"|" + row.unitText);
        }
        return shown;
    };
    for (const bool octave : { false, true }) {
        // The sound levels of the octave module take a microphone.
        SensorAC sensor;
        sensor.unit = Unit(octave ? UnitPascal : UnitG);
        InstrumentState::instance().setAcSensor(0, sensor);
        for (const uint32_t type : Editor::analyserTypes(octave)) {
            load(type, octave);
            std::vector<ParamRow> rows;
            editor.fillRows(rows);
            const std::vector<std::wstring> before = texts();
            // A copy to compare against. One serves all rows of the type, since each step has to
            // leave the definition equal to it.
            const MeasurementRecord definition = editor.definition();
            for (const ParamRow& row : rows) {
                SCOPED_TRACE(testing::Message() << "type " << type << " row " << row.id);
                std::vector<ParamChoice> choices;
                editor.fillChoices(row.id, choices);
                const auto user = [](const ParamChoice& c) { return c.id == ParamEditCycle::manualEntryId; };
                // "user" is left out even when it is marked as current: it stands for typing and
                // is covered by the step below.
                const auto current = std::find_if(
                    choices.begin(), choices.end(), [&](const ParamChoice& c) { return c.current && !user(c); });
                if (current != choices.end()) {
                    editor.applyChoice(row.id, static_cast<int>(current - choices.begin()));
                    EXPECT_TRUE(editor.definition().equals(definition)) << "chosen";
                    EXPECT_EQ(texts(), before);
                }
                // A row takes typed text either because it has no choices or because one of them
                // is "user"; rows of other kinds are only tested by choosing.
                if (editor.isTextRow(row.id) || std::any_of(choices.begin(), choices.end(), user)) {
                    // Types back exactly the text the row shows, so any rounding in that text that
                    // the parser does not undo would change the definition and fail here.
                    EXPECT_TRUE(editor.parseText(row.id, row.valueText));
                    EXPECT_TRUE(editor.definition().equals(definition)) << "typed";
                    EXPECT_EQ(texts(), before);
                }
            }
            // A value the editor shows must lie within its own limits, so typing it back may not
            // bring a message. The list is never cleared here and covers all types so far.
            EXPECT_EQ(refusals, std::vector<std::wstring>());
        }
    }
    InstrumentState::instance().setAcSensor(0, SensorAC {});
}

// "All channels" answers only while the definition shows the row: a type changed to one without
// channels is added once instead of not at all.
TEST_F(MeasDefinitionEditorTest, AllChannelsHoldsOnlyWhileTheRowIsShown)
{
    load(DataTypeSpec);
    MeasurementRecord definition = editor.definition();
    // Set again with the all-channels row on offer, which load leaves out.
    editor.setDefinition(definition, true, false);
    ASSERT_TRUE(hasRow(MeasRowAllChannels));
    choose(MeasRowAllChannels, L"yes");
    bool allChannels = false;
    editor.getDefinition(definition, &allChannels);
    EXPECT_TRUE(allChannels);

    choose(MeasRowType, L"record");
    ASSERT_FALSE(hasRow(MeasRowAllChannels));
    // The flag is still true from the first call, so the check below also proves that it is
    // written when the row is hidden, not just left alone.
    editor.getDefinition(definition, &allChannels);
    EXPECT_FALSE(allChannels);

    // Back to a type with channels, without answering the question a second time.
    choose(MeasRowType, L"time");
    editor.getDefinition(definition, &allChannels);
    EXPECT_TRUE(allChannels) << "the answer is kept while the row is away";
}
