#pragma once

#include "module/analyser/model/AnalyserMenus.h"

class LocalizedText;

namespace k6200 {

struct AnalyserMode;

// Where the analyser page stands and, from that alone, what its keys, soft keys and project menu
// do there. The page keeps it: the view and the popups are set as they open and close, what the run
// and the controller tell is asked of them each time the page consults it.
struct AnalyserPageState {
    // What the page shows under its popups: the project list, a level of the open project's tree,
    // the open set's graphs in the actual or the history view, or none of them.
    enum class View { Nothing, ProjectList, TreeLevel, Set, History };
    // The second-level list over the view: the set's trend entries, the kinds of a new
    // measurement, or one of the lists every page shares.
    enum class SubList { None, Trend, Kinds, Shared };
    // The keys of the page. The base page gives it Enter, Esc, Tab, F2, F3, F10 and the arrows only
    // while no popup is open, F9 always; F5 to F8 open the menus.
    enum class Key { Enter, Esc, Tab, F2, F3, F5, F6, F7, F8, F9, F10, Arrow };
    enum class Action {
        // The base page's handling.
        NotHandled,
        // Consumed, nothing done.
        Nothing,
        // The graph container's own handling of the key, whose result counts.
        Graphs,
        // The running measurement triggered now.
        Trigger,
        // The stop request of the run.
        Stop,
        // The run of the next point of the route.
        StartNext,
        // The actual graphs shown when they are not, then the set's run (or the next point's when
        // the actual graphs now offer it).
        Start,
        ViewActual,
        // The set closed, back to its level of the tree.
        BackToTree,
        // The project closed, back to the project list.
        CloseProject,
    };
    struct SoftKey {
        // Null: the key keeps its caption.
        const LocalizedText* label = nullptr;
        bool enabled = false;
    };

    View view = View::Nothing;
    // What shows under the lists: the set's graphs in one of their views (View::Set or
    // View::History), or View::Nothing.
    View graphView = View::Nothing;
    SubList subList = SubList::None;
    bool menuOpen = false;
    // A measurement (or a speed detection) runs.
    bool running = false;
    bool projectOpen = false;
    // The open project has levels above its sets.
    bool structured = false;
    // A graph of the set is selected.
    bool graphSelected = false;
    // A unit of the run waits for its trigger.
    bool triggerWaiting = false;
    // The route offers START NEXT (its setting) and a measurement of the set holds a new result.
    bool nextPointReady = false;

    // The page's list opened (View::ProjectList or View::TreeLevel) or closed (View::Nothing): the
    // view is the list while it shows, else the graphs under it.
    void showList(View list);
    // The graphs shown in one of their views, or gone (View::Nothing); a list over them stays the
    // view until it closes.
    void showGraphs(View graphs);

    bool showsGraphs() const { return view == View::Set || view == View::History; }
    bool listOpen() const { return subList != SubList::None || view == View::ProjectList || view == View::TreeLevel; }

    Action onKey(Key key) const;
    // Enter and Esc name what they do while measuring and while the graphs show without a popup
    // (else they are blank and off: an open popup sets its own); F5 to F9 name the menus and the
    // way off the page, all off while measuring.
    SoftKey softKey(Key key, const AnalyserMode& mode) const;
    // Which of its forms the project menu (F5) takes.
    AnalyserMenu1State::Where projectMenuPlace() const;
};

} // namespace k6200
