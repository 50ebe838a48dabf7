/*
 * Turns the state the page stores (view, graphs under the lists, sub list and flags) into the
 * action of a key, the caption of a soft key and the form of the project menu. Nothing derived is
 * kept, so a changed field takes effect at the next question. softKey asks onKey for the captions
 * of Enter and Esc, which keeps caption and action in step. showList and showGraphs maintain view
 * and graphView together; setting one of these directly can leave a closed list with the wrong
 * view under it.
 */
#include "module/analyser/model/AnalyserPageState.h"

#include "module/analyser/model/AnalyserMode.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuTexts.h"

namespace k6200 {

namespace {

// Needs static lifetime because SoftKey holds a pointer to its label. It differs from a null
// label: this one blanks the caption, null leaves it as it is.
const LocalizedText blank;

// Returns a reference whose address softKey passes on, so each case must name a lasting text
// object, never a temporary. Actions without a caption of their own, such as Graphs, give the
// blank text.
const LocalizedText& actionLabel(AnalyserPageState::Action action)
{
    using Action = AnalyserPageState::Action;
    switch (action) {
    case Action::Trigger:
        return ButtonsTexts.Trigger;
    case Action::Stop:
        return ButtonsTexts.Stop;
    case Action::StartNext:
        return ButtonsTexts.StartNext;
    case Action::Start:
        return ButtonsTexts.Start;
    case Action::ViewActual:
        return ButtonsTexts.ViewActual;
    case Action::BackToTree:
        return ButtonsTexts.Back;
    case Action::CloseProject:
        return MenuTexts.CloseProject;
    default:
        return blank;
    }
}

} // namespace

void AnalyserPageState::showList(View list)
{
    // With History in graphView, opening TreeLevel makes that the view, and closing it with
    // Nothing brings History back.
    view = list == View::Nothing ? graphView : list;
}

void AnalyserPageState::showGraphs(View graphs)
{
    // Remembered even while a list covers the graphs, since showList reads it when that list
    // closes.
    graphView = graphs;
    if (view != View::ProjectList && view != View::TreeLevel) {
        view = graphs;
    }
}

AnalyserPageState::Action AnalyserPageState::onKey(Key key) const
{
    switch (key) {
    case Key::Enter:
        // A run is looked at before the project, so Enter and Esc reach it whatever projectOpen
        // says.
        if (running) {
            return Action::Trigger;
        }
        if (!projectOpen) {
            return Action::NotHandled;
        }
        return view == View::Set && structured && nextPointReady ? Action::StartNext : Action::Start;
    case Key::Esc:
        if (running) {
            return Action::Stop;
        }
        if (!projectOpen) {
            return Action::NotHandled;
        }
        // Esc leaves in steps: from History to the actual graphs, and from there to the tree or,
        // without levels, out of the project.
        if (view == View::History) {
            return Action::ViewActual;
        }
        return view == View::Set && structured ? Action::BackToTree : Action::CloseProject;
    case Key::F9:
        if (running) {
            return Action::Nothing;
        }
        return projectOpen ? Action::CloseProject : Action::NotHandled;
    case Key::Tab:
    case Key::F2:
    case Key::F3:
        return showsGraphs() ? Action::Graphs : Action::Nothing;
    case Key::F10:
    case Key::Arrow:
        return showsGraphs() ? Action::Graphs : Action::NotHandled;
    default:
        return Action::NotHandled;
    }
}

AnalyserPageState::SoftKey AnalyserPageState::softKey(Key key, const AnalyserMode& mode) const
{
    const bool ownKeys = running || (showsGraphs() && !menuOpen && !listOpen());
    switch (key) {
    case Key::Enter: {
        if (!ownKeys) {
            return { &blank, false };
        }
        const Action action = onKey(key);
        // During a run Enter is on only while a unit waits for its trigger. Otherwise the next
        // point needs no selected graph, but a plain start does.
        const bool enabled = running ? triggerWaiting
                                     : action == Action::StartNext || (graphSelected && view != View::History);
        return { &actionLabel(action), enabled };
    }
    case Key::Esc:
        return ownKeys ? SoftKey { &actionLabel(onKey(key)), true } : SoftKey { &blank, false };
    default:
        break;
    }
    if (running) {
        // The default SoftKey: a null label and disabled, so F5 to F9 keep their captions while
        // they are off.
        return {};
    }
    switch (key) {
    case Key::F5:
        if (subList == SubList::Trend) {
            return { &MenuTexts.Trend, true };
        }
        if (subList == SubList::None && view == View::ProjectList) {
            return { mode.itemWord, true };
        }
        return { &MenuTexts.Set, listOpen() || showsGraphs() };
    case Key::F6:
        return { &MenuTexts.Sensors, true };
    case Key::F7:
        return { &MenuTexts.Meas, showsGraphs() && !listOpen() };
    case Key::F8:
        return { &MenuTexts.Global, true };
    case Key::F9:
        return { projectOpen ? &MenuTexts.CloseProject : &MenuTexts.MainScreen, true };
    default:
        return {};
    }
}

AnalyserMenu1State::Where AnalyserPageState::projectMenuPlace() const
{
    // The sub list is tested before the view, which stays set beneath it. A Kinds or Shared list
    // skips the list forms: over Set it still gives Actual, over TreeLevel it gives Nothing.
    if (subList == SubList::Trend) {
        return AnalyserMenu1State::TrendList;
    }
    if (subList == SubList::None && view == View::ProjectList) {
        return AnalyserMenu1State::ProjectList;
    }
    if (subList == SubList::None && view == View::TreeLevel) {
        return AnalyserMenu1State::TreeList;
    }
    if (view == View::History) {
        return AnalyserMenu1State::History;
    }
    return view == View::Set ? AnalyserMenu1State::Actual : AnalyserMenu1State::Nothing;
}

} // namespace k6200
