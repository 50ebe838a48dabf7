#pragma once

// The rows of the measurement definition dialog: for each row when it is shown, its value and unit
// texts, its choices and how a choice applies, and how a typed text parses. A row's label is its
// parameter's (paramLabel). The editor only walks this table, so a new field is one entry in
// MeasDefinitionRows.cpp beside its label's entry in ParamText.cpp.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/measure/MeasRow.h"
#include "module/common/model/MeasDefinitionState.h"
#include "text/format/BoundCode.h"
#include "ui/model/ParamEditCycle.h"

class LocalizedText;

namespace k6200 {

// The choice list of one row as it is filled: each entry beside the value it stands for.
class MeasDefinitionChoices {
public:
    MeasDefinitionChoices(std::vector<ParamChoice>& choices, std::vector<double>& values)
        : choices_(choices)
        , values_(values)
    {
    }

    void add(std::wstring label, double value, bool current);
    // "user": the value is typed in.
    void addUser();
    void addFrequencies(std::span<const float> frequencies, const float* current);
    // The codes 0 to count - 1.
    void addCodes(uint32_t count, const uint32_t* current, std::wstring (*text)(BoundCode code));

private:
    std::vector<ParamChoice>& choices_;
    std::vector<double>& values_;
};

// The definitions that have a row at all, as bits of MeasDefinitionRow::definitions.
enum DefinitionGroup : uint8_t {
    // Measured, of any type but the record.
    DefinitionMeasured = 1 << 0,
    // A record shows only its type and unit; the dialog adds the recorder's rows.
    DefinitionRecord = 1 << 1,
    // A value the user enters by hand.
    DefinitionManualEntry = 1 << 2,
};

struct MeasDefinitionRow {
    MeasRow id;
    // DefinitionGroup bits.
    uint8_t definitions = DefinitionMeasured;
    // Whether a definition of those groups shows it; null: always.
    bool (*shown)(const MeasDefinitionState&) = nullptr;
    // The label of a row of the dialog's own; null: the parameter's, as every text names it
    // (paramLabel).
    const LocalizedText* label = nullptr;
    // Set in below the row it belongs to.
    bool indented = false;
    std::wstring (*value)(const MeasDefinitionState&) = nullptr;
    // What the unit column says beside the value; null: nothing.
    std::wstring (*unit)(const MeasDefinitionState&) = nullptr;
    // Null: always selectable.
    bool (*selectable)(const MeasDefinitionState&) = nullptr;

    // The choices the row offers; null: none.
    void (*choices)(MeasDefinitionChoices& list, MeasDefinitionState&) = nullptr;
    // Stores a choice's value; true when the definition changed, so that the fields that depend
    // on it are brought back into the limits.
    bool (*apply)(MeasDefinitionState&, double value) = nullptr;

    // Typed in without choices.
    bool typed = false;
    // Typed in letters, at most this many; 0: in numbers.
    int letters = 0;
    // Stores a typed text in a working copy of the definition; false when it has no such field.
    // A count beyond its limit is cut to it and the user told.
    bool (*parse)(MeasParams& working, std::wstring_view text, const MeasDefinitionState&) = nullptr;
    // After a typed value was kept in the definition.
    void (*kept)(const MeasParams&) = nullptr;

    bool shownIn(DefinitionGroup group, const MeasDefinitionState& s) const
    {
        return (definitions & group) != 0 && (shown == nullptr || shown(s));
    }
    // As the dialog lists it.
    ParamRow paramRow(const MeasDefinitionState& s) const;
};

// In the order the dialog shows them.
std::span<const MeasDefinitionRow> measDefinitionRows();
// Null for an id of no row.
const MeasDefinitionRow* findMeasDefinitionRow(int32_t id);

} // namespace k6200
