/*
 * Joins two sources of parameter rows in one dialog: the definition editor, which holds the
 * definition, and the inherited recorder rows, which work on record_ and trigger_. Each row call
 * is routed by isRecordRow(). The two members are only working copies: loadRecord() refreshes them
 * from the editor and storeRecord() writes them back, so a change to a record row counts only once
 * it is stored.
 */
#include "module/common/page/CGraphDialog.h"

#include "core/instrument/InstrumentState.h"
#include "core/measure/RecordChecks.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/ModuleTable.h"

// The base is constructed before record_ and trigger_, so its constructor may bind to them but
// must not read them.
CGraphDialog::CGraphDialog(bool readOnly)
    : RecSettingsDlgHelper(record_, trigger_, readOnly)
{
    editor_.setRefusal([](const std::wstring& text) { showMessage(MessagesTexts.Error, text); });
    // A definition only viewed is not measured now, so the unit's present trigger says nothing about it.
    editor_.setTriggerSetupShown(!readOnly);
}

void CGraphDialog::setDefinition(const k6200::MeasurementRecord& definition, bool offerAllChannels, bool octaveMode)
{
    octaveMode_ = octaveMode;
    editor_.setDefinition(definition, offerAllChannels, octaveMode);
}

void CGraphDialog::getDefinition(k6200::MeasurementRecord& definition, bool* allChannels) const
{
    editor_.getDefinition(definition, allChannels);
}

std::span<const uint32_t> CGraphDialog::offeredTypes() const
{
    return k6200::MeasDefinitionEditor::analyserTypes(octaveMode_);
}

// False for each row when the definition has no record parameters; otherwise the type and unit
// rows still belong to the editor.
bool CGraphDialog::isRecordRow(int32_t rowId) const
{
    return editor_.recordParams() != nullptr && rowId != k6200::MeasRowType && rowId != k6200::MeasRowUnit;
}

void CGraphDialog::loadRecord()
{
    if (const k6200::RecordParams* record = editor_.recordParams()) {
        record_ = record->recordSettings;
        trigger_ = record->triggerSettings;
    }
}

void CGraphDialog::storeRecord()
{
    editor_.setRecordParams(record_, trigger_);
}

void CGraphDialog::fillRows(std::vector<ParamRow>& rows)
{
    editor_.setRunupModule(k6200::InstrumentState::instance().currentModule == ModuleRunup);
    editor_.fillRows(rows);
    if (editor_.recordParams() != nullptr && !rows.empty()) {
        loadRecord();
        std::vector<ParamRow> recordRows;
        fillRecordRows(recordRows);
        // The recorder's rows go in after the editor's first row: two editor rows and three
        // recorder rows give editor, three recorder, editor. The check for empty rows above keeps
        // begin() + 1 valid.
        rows.insert(rows.begin() + 1, recordRows.begin(), recordRows.end());
    }
}

void CGraphDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    if (isRecordRow(rowId)) {
        loadRecord();
        fillRecordChoices(rowId, choices);
        return;
    }
    // The editor must know the offered types and the module before it lists choices.
    // offeredTypes() is virtual, so a derived dialog can narrow or reorder them.
    editor_.setOfferedTypes(offeredTypes());
    editor_.setRunupModule(k6200::InstrumentState::instance().currentModule == ModuleRunup);
    editor_.fillChoices(rowId, choices);
}

void CGraphDialog::applyChoice(int32_t rowId, int index)
{
    if (isRecordRow(rowId)) {
        applyRecordChoice(rowId, index);
        storeRecord();
        return;
    }
    editor_.applyChoice(rowId, index);
}

bool CGraphDialog::parseText(int32_t rowId, std::wstring_view text)
{
    if (isRecordRow(rowId)) {
        // storeRecord() writes both structures back whole, so they are refreshed first to keep the
        // other settings current. Rejected text is not stored, and the editor keeps its values.
        loadRecord();
        const bool stored = parseRecordText(rowId, text);
        if (stored) {
            storeRecord();
        }
        return stored;
    }
    return editor_.parseText(rowId, text);
}

bool CGraphDialog::isTextRow(int32_t rowId) const
{
    return isRecordRow(rowId) ? rowId == k6200::RowRecordTriggerLevel : editor_.isTextRow(rowId);
}

bool CGraphDialog::isNumericEntry(int32_t rowId) const
{
    return editor_.isNumericEntry(rowId);
}

int CGraphDialog::maxTextLength(int32_t rowId) const
{
    return editor_.maxTextLength(rowId);
}
