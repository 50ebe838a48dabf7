#pragma once

#include <cstdint>

#include "core/records/RecordFormat.h"
#include "ui/dialogs/ModalParamDlg.h"

namespace k6200 {
class ProjectRecorder;
}

// The properties of a stored record, read only: its sampling rate, start, length and the sensors
// of the channels it recorded.
class RecPropertiesDlg : public ModalParamDlg {
public:
    // length: 100-ns units; 0 for a record without data.
    RecPropertiesDlg(const k6200::RecordFormat& format, int64_t length);

protected:
    void fillRows(std::vector<ParamRow>& rows) override;

private:
    k6200::RecordFormat format_;
    int64_t length_;
};

// Shows the properties of an open record beside the page.
void showRecordPropertiesOf(const k6200::ProjectRecorder& record);
