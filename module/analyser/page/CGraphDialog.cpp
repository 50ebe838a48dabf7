/*
 * Connects the modal parameter dialog to a measurement definition editor. Rows, choices and typed
 * text go straight to editor_, which holds the values between setDefinition and getDefinition. The
 * octave mode is also kept here, because it decides which measurement types are offered.
 */
#include "module/analyser/page/CGraphDialog.h"

#include "core/instrument/InstrumentState.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/ModuleTable.h"

CGraphDialog::CGraphDialog(bool readOnly)
    : ModalParamDlg(readOnly)
{
    editor_.setRefusal([](const std::wstring& text) { showMessage(MessagesTexts.Error, text); });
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

void CGraphDialog::fillRows(std::vector<ParamRow>& rows)
{
    editor_.fillRows(rows);
}

void CGraphDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    // The offered types and the module are handed over at each opening of a list, before the
    // editor builds the choices. offeredTypes is virtual, so a derived dialog's own types arrive
    // here too.
    editor_.setOfferedTypes(offeredTypes());
    editor_.setRunupModule(k6200::InstrumentState::instance().currentModule == ModuleRunup);
    editor_.fillChoices(rowId, choices);
}

void CGraphDialog::applyChoice(int32_t rowId, int index)
{
    editor_.applyChoice(rowId, index);
}

bool CGraphDialog::parseText(int32_t rowId, std::wstring_view text)
{
    return editor_.parseText(rowId, text);
}

bool CGraphDialog::isTextRow(int32_t rowId) const
{
    return editor_.isTextRow(rowId);
}
