#pragma once

// The edit modes of the arrow keys on the selected graph: which modes and sub-modes are available,
// what Up and Down do in each, and the soft keys that show it. The graph container keeps one for
// its page; a page with a single graph keeps its own. The caller describes the situation each time.

#include <string>

#include "graph/model/EditableGraph.h"
#include "graph/model/VerticalArrow.h"

enum EditMode {
    ModeNone = 0,
    ModeSelect = 1,
    ModeZoom = 2,
    ModeMove = 3,
    ModeTrend = 4,
    ModeDeltaX = 5,
    ModeWindowShift = 6,
    ModeWindowLength = 7,
    ModeRecordPreview = 8,
};

struct EditContext {
    EditableGraph* graph = nullptr; // the selected graph; null without a selection
    PreviewKeys* layer = nullptr; // the record-preview strip, when there is one
    int index = 0; // of the selected graph on its page
    int count = 0; // graphs on the page
    int windowCount = 2; // input channels of the selected graph's measurement
    bool trendView = false;
    bool trendCanBack = false; // the trend position is later than the first stored result
    bool trendCanForward = false; // earlier than the last
};

// Icons of the Up and Down soft keys.
enum class ArrowIcons { Keep, UpDown, LeftRight };

// The soft keys of the edit modes; in the record-preview mode the strip sets the arrows itself.
struct EditKeys {
    std::wstring modeCaption;
    bool modeKey = false;
    bool maxMinKey = false;
    bool propertiesKey = false;
    bool previewKeys = false;
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    ArrowIcons arrows = ArrowIcons::Keep;
    std::wstring cursorCaption; // over Right and Left
    std::wstring arrowCaption; // over Down and Up
};

struct GraphEditState {
    bool windowsAllowed = true;
    int mode = ModeNone;
    int selectionSubMode = 0; // modes 0, 1, 4, 5, 8: 0 select, 1 position
    int axisSubMode = 0; // modes 2, 3: 0 X, 1 Y, 2 Z
    int windowSubMode = 0; // modes 6, 7: 0 first window, 1 second, 2 both

    bool isModeAllowed(const EditContext& c, int m) const;
    bool isSubModeAllowed(const EditContext& c, int subMode) const;
    bool hasSeveralModes(const EditContext& c) const;
    int subMode() const;

    // The next available mode after the current one, cycling; false when none other is.
    bool nextMode(const EditContext& c);
    void nextSubMode(const EditContext& c);
    void checkSubMode(const EditContext& c);
    // Keeps an available mode; else falls back to mode 0 or the first available one.
    void updateMode(const EditContext& c);

    bool canStep(const EditContext& c, VerticalArrow arrow) const;
    bool canCursorLeft(const EditContext& c) const;
    bool canCursorRight(const EditContext& c) const;

    // The graph's or the strip's action of the key in modes 2, 3, 5, 6, 7 and 8; the selection
    // and trend modes belong to the container. Up zooms X in, Y out, and makes a window's shift
    // and length smaller; Down the opposite.
    void step(const EditContext& c, VerticalArrow arrow, int repeats) const;
    void cursorLeft(const EditContext& c, int repeats) const;
    void cursorRight(const EditContext& c, int repeats) const;

    std::wstring modeCaption(const EditContext& c) const;
    EditKeys keys(const EditContext& c) const;
};
