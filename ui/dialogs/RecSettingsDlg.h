#pragma once

#include <cstdint>
#include <string>

#include "core/measure/RecordSettings.h"
#include "core/measure/RecordTrigger.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

// The sampling rate with the frequency range it gives, both in the frequency display unit.
std::wstring samplingRateText(uint32_t rate);

// The rows of a record's settings over two records the owner keeps: what is sampled (rate, unit,
// channels) and when recording starts and ends. Choices that break a record rule are corrected
// quietly; a typed value that breaks one is refused with the rules it broke.
class RecSettingsDlgHelper : public ModalParamDlg {
protected:
    RecSettingsDlgHelper(k6200::RecordSettings& settings, k6200::RecordTrigger& trigger, bool readOnly = false);

    void fillRecordRows(std::vector<ParamRow>& rows);
    void fillRecordChoices(int32_t rowId, std::vector<ParamChoice>& choices);
    void applyRecordChoice(int32_t rowId, int index);
    bool parseRecordText(int32_t rowId, std::wstring_view text);

private:
    k6200::RecordSettings& settings_;
    k6200::RecordTrigger& trigger_;
    TypedChoices<uint32_t> rates_;
    TypedChoices<uint32_t> groups_;
    TypedChoices<uint8_t> onOff_;
    TypedChoices<float> lengths_;
    TypedChoices<uint32_t> modes_;
    TypedChoices<uint8_t> channels_;
    TypedChoices<float> preTriggers_;
};

// The recorder's record settings, edited in copies; the caller takes both after a run that
// returned true.
class RecSettingsDlg : public RecSettingsDlgHelper {
public:
    RecSettingsDlg();
    // Either record may be absent; its copy then keeps the defaults.
    void load(const k6200::RecordSettings* settings, const k6200::RecordTrigger* trigger);

    const k6200::RecordSettings& settings() const { return record_; }
    const k6200::RecordTrigger& trigger() const { return start_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override { fillRecordRows(rows); }
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override { fillRecordChoices(rowId, choices); }
    void applyChoice(int32_t rowId, int index) override { applyRecordChoice(rowId, index); }
    bool parseText(int32_t rowId, std::wstring_view text) override { return parseRecordText(rowId, text); }
    bool isTextRow(int32_t rowId) const override;

private:
    k6200::RecordSettings record_;
    k6200::RecordTrigger start_;
};
