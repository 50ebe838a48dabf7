/*
 * Checks how the page state maps keys to actions, how it labels and enables the soft keys, and
 * which view it reports as lists and graphs open and close. The state is a plain value: the
 * helpers build one for a situation, and a test changes single fields to see what each decides.
 * onKey gives the action, softKey the label and the enabled flag, projectMenuPlace the place the
 * project menu is built for. No window or measurement is involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/model/AnalyserPageState.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuTexts.h"

using namespace k6200;

namespace {

using State = AnalyserPageState;
using View = State::View;
using Key = State::Key;
using Action = State::Action;

// The defaults describe an open project of one set; structured stands for a project with a tree,
// where Esc has a level to go back to.
State page(View view, bool projectOpen = true, bool structured = false)
{
    State s;
    s.view = view;
    s.projectOpen = projectOpen;
    s.structured = structured;
    return s;
}

State running(View view)
{
    State s = page(view);
    s.running = true;
    return s;
}

// Takes the state by value, so it can wrap page() in a table row without changing another state.
State withNextPoint(State s)
{
    s.nextPointReady = true;
    return s;
}

} // namespace

TEST(AnalyserPageState, EachPlaceDecidesWhatItsKeysDo)
{
    struct Case {
        std::string place;
        State state;
        Key key;
        Action action;
    };
    // Rows for the same key differ in one condition where possible. Esc on a set closes the
    // project, but in a tree goes back to it; a ready next point turns Enter into StartNext for a
    // set in a tree, and leaves it at Start for a lone set or the history. Nothing and NotHandled
    // are different answers: with nothing shown, F3 gives the first and F10 the second.
    const std::vector<Case> cases = {
        { "project list", page(View::ProjectList, false), Key::Enter, Action::NotHandled },
        { "project list", page(View::ProjectList, false), Key::Esc, Action::NotHandled },
        { "project list", page(View::ProjectList, false), Key::F9, Action::NotHandled },
        { "tree level", page(View::TreeLevel, true, true), Key::F9, Action::CloseProject },
        { "set", page(View::Set), Key::Enter, Action::Start },
        { "set", page(View::Set), Key::Esc, Action::CloseProject },
        { "set", page(View::Set), Key::F3, Action::Graphs },
        { "set", page(View::Set), Key::F10, Action::Graphs },
        { "set", page(View::Set), Key::Arrow, Action::Graphs },
        { "set in a tree", page(View::Set, true, true), Key::Esc, Action::BackToTree },
        { "set in a tree, new result", withNextPoint(page(View::Set, true, true)), Key::Enter, Action::StartNext },
        { "set of one set, new result", withNextPoint(page(View::Set)), Key::Enter, Action::Start },
        { "history in a tree", page(View::History, true, true), Key::Esc, Action::ViewActual },
        { "history in a tree, new result", withNextPoint(page(View::History, true, true)), Key::Enter,
            Action::Start },
        { "history", page(View::History), Key::Tab, Action::Graphs },
        { "nothing shown", page(View::Nothing), Key::Enter, Action::Start },
        { "nothing shown", page(View::Nothing), Key::F3, Action::Nothing },
        { "nothing shown", page(View::Nothing), Key::F2, Action::Nothing },
        { "nothing shown", page(View::Nothing), Key::F10, Action::NotHandled },
        { "nothing shown", page(View::Nothing), Key::Arrow, Action::NotHandled },
        { "running on a set", running(View::Set), Key::Enter, Action::Trigger },
        { "running on a set", running(View::Set), Key::Esc, Action::Stop },
        { "running on a set", running(View::Set), Key::F9, Action::Nothing },
        { "running on a set", running(View::Set), Key::Arrow, Action::Graphs },
        { "running from the tree", running(View::TreeLevel), Key::Arrow, Action::NotHandled },
    };
    for (const Case& c : cases) {
        // The place and key number go into the message because the rows share this one line.
        EXPECT_EQ(c.state.onKey(c.key), c.action) << c.place << ", key " << static_cast<int>(c.key);
    }
}

TEST(AnalyserPageState, EnterAndEscNameWhatTheyDo)
{
    const AnalyserMode analyser = AnalyserMode::forModule(1);
    State set = page(View::Set, true, true);
    // Labels are compared by address, so another text with the same words would not pass.
    EXPECT_EQ(set.softKey(Key::Esc, analyser).label, &ButtonsTexts.Back);
    EXPECT_EQ(set.softKey(Key::Enter, analyser).label, &ButtonsTexts.Start);
    // START needs a selected graph; START NEXT does not.
    EXPECT_FALSE(set.softKey(Key::Enter, analyser).enabled);
    set.graphSelected = true;
    EXPECT_TRUE(set.softKey(Key::Enter, analyser).enabled);
    // graphSelected is still false here, which shows that START NEXT is enabled without it.
    const State next = withNextPoint(page(View::Set, true, true));
    EXPECT_EQ(next.softKey(Key::Enter, analyser).label, &ButtonsTexts.StartNext);
    EXPECT_TRUE(next.softKey(Key::Enter, analyser).enabled);

    State history = page(View::History);
    // A graph is selected so that the disabled Start below can be put down to the history view and
    // not to a missing selection.
    history.graphSelected = true;
    EXPECT_EQ(history.softKey(Key::Esc, analyser).label, &ButtonsTexts.ViewActual);
    EXPECT_FALSE(history.softKey(Key::Enter, analyser).enabled);

    // While running, Enter is labelled Trigger from the start but is enabled once a trigger is
    // awaited; Esc is Stop regardless of the view.
    State run = running(View::TreeLevel);
    EXPECT_EQ(run.softKey(Key::Enter, analyser).label, &ButtonsTexts.Trigger);
    EXPECT_FALSE(run.softKey(Key::Enter, analyser).enabled);
    run.triggerWaiting = true;
    EXPECT_TRUE(run.softKey(Key::Enter, analyser).enabled);
    EXPECT_EQ(run.softKey(Key::Esc, analyser).label, &ButtonsTexts.Stop);

    // Over the graphs a popup sets Enter and Esc; with nothing shown they are off.
    State menu = page(View::Set);
    menu.menuOpen = true;
    EXPECT_FALSE(menu.softKey(Key::Esc, analyser).enabled);
    EXPECT_FALSE(page(View::Nothing).softKey(Key::Esc, analyser).enabled);
}

TEST(AnalyserPageState, TheMenuKeysFollowTheOpenListAndAreOffWhileMeasuring)
{
    const AnalyserMode route = AnalyserMode::forModule(2);
    const State projects = page(View::ProjectList, false);
    // The F5 label is the mode's own item word, so the same key reads differently in another
    // module.
    EXPECT_EQ(projects.softKey(Key::F5, route).label, route.itemWord);
    EXPECT_FALSE(projects.softKey(Key::F7, route).enabled);
    EXPECT_EQ(projects.softKey(Key::F9, route).label, &MenuTexts.MainScreen);
    EXPECT_EQ(projects.projectMenuPlace(), AnalyserMenu1State::ProjectList);

    State trend = page(View::History);
    // An open sub-list takes precedence over the view under it: both the F5 label and the menu
    // place change from the history to the trend.
    trend.subList = State::SubList::Trend;
    EXPECT_EQ(trend.softKey(Key::F5, route).label, &MenuTexts.Trend);
    EXPECT_FALSE(trend.softKey(Key::F7, route).enabled);
    EXPECT_EQ(trend.projectMenuPlace(), AnalyserMenu1State::TrendList);

    // The kinds of a new measurement over the tree: the menu is the one of the place under it.
    State kinds = page(View::TreeLevel, true, true);
    kinds.subList = State::SubList::Kinds;
    EXPECT_EQ(kinds.softKey(Key::F5, route).label, &MenuTexts.Set);
    EXPECT_TRUE(kinds.softKey(Key::F5, route).enabled);
    // The kinds list has no menu of its own, so the place comes from the view: Nothing over the
    // tree, and Actual once the view is the set.
    EXPECT_EQ(kinds.projectMenuPlace(), AnalyserMenu1State::Nothing);
    kinds.view = View::Set;
    EXPECT_EQ(kinds.projectMenuPlace(), AnalyserMenu1State::Actual);

    const State set = page(View::Set);
    EXPECT_TRUE(set.softKey(Key::F5, route).enabled);
    EXPECT_TRUE(set.softKey(Key::F7, route).enabled);
    EXPECT_EQ(set.softKey(Key::F9, route).label, &MenuTexts.CloseProject);
    EXPECT_FALSE(page(View::Nothing).softKey(Key::F5, route).enabled);

    // A measurement switches off all five menu keys. The null label tells the caller to leave the
    // caption alone, so a null here is an answer and must not be dereferenced.
    for (const Key key : { Key::F5, Key::F6, Key::F7, Key::F8, Key::F9 }) {
        const State::SoftKey off = running(View::Set).softKey(key, route);
        EXPECT_EQ(off.label, nullptr) << "the caption stays";
        EXPECT_FALSE(off.enabled);
    }
}

TEST(AnalyserPageState, AListIsTheViewWhileItShowsAndTheGraphsUnderItAfter)
{
    State s;
    s.showList(View::ProjectList);
    EXPECT_EQ(s.view, View::ProjectList);
    // Closing the list with no graphs opened before leaves nothing to fall back on.
    s.showList(View::Nothing);
    EXPECT_EQ(s.view, View::Nothing);

    s.showList(View::TreeLevel);
    // showGraphs during an open list is remembered and not shown; showList(Nothing) then brings it
    // up.
    s.showGraphs(View::Set);
    EXPECT_EQ(s.view, View::TreeLevel) << "the graphs open under the list";
    s.showList(View::Nothing);
    EXPECT_EQ(s.view, View::Set);
    // With no list open the change of graphs is the view at once.
    s.showGraphs(View::History);
    EXPECT_EQ(s.view, View::History);

    s.showList(View::TreeLevel);
    // Closing the graphs under an open list must clear the remembered view, or the old History
    // would come back when the list closes.
    s.showGraphs(View::Nothing);
    s.showList(View::Nothing);
    EXPECT_EQ(s.view, View::Nothing) << "the graphs went while the list showed";
}
