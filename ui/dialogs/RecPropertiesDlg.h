#pragma once

#include <cstdint>
#include <string>

#include "core/records/RecordFormat.h"
#include "ui/dialogs/ModalParamDlg.h"

namespace k6200 {
class ProjectRecorder;
}

// What a stored record holds: its rate, start, length and the sensors of its channels. It
// changes nothing.
class RecPropertiesDlg : public ModalParamDlg {
public:
    RecPropertiesDlg();
    // length in 100-ns units; 0 is a record without data.
    void load(const k6200::RecordFormat& format, int64_t length, bool triggersLost);

protected:
    void fillRows(std::vector<ParamRow>& rows) override;

private:
    k6200::RecordFormat format_;
    int64_t length_ = 0;
    bool triggersLost_ = false;
};

// The properties of an open record, and of the record of that name in the records folder (none
// when it does not open).
void showRecordProperties(const k6200::ProjectRecorder& record);
void showRecordProperties(const std::wstring& recordName);
