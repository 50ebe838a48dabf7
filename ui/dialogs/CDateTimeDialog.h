#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "core/util/SystemTime.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/TypedChoices.h"

// The system's local date and time, typed field by field; on the 12-hour clock ("date format" 2)
// the hour is 1 to 12 with a half-day row.
class CDateTimeDialog : public ModalParamDlg {
public:
    // Sets the clock; the system's reason when it refuses.
    using ClockSetter = std::function<std::optional<std::string>(std::time_t)>;

    explicit CDateTimeDialog(ClockSetter setClock = {});

    void loadLocalTime(const SYSTEMTIME& local);
    // Sets the clock to the edited time; a refusal is shown and false.
    bool storeLocalTime();

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool parseText(int32_t rowId, std::wstring_view text) override;
    bool isTextRow(int32_t rowId) const override { return rowId != halfDayRow; }

private:
    static constexpr int32_t halfDayRow = 17;
    uint16_t* field(int32_t rowId);

    ClockSetter setClock_;
    SYSTEMTIME time_;
    bool pm_ = false;
    bool twelveHour_ = false;
    TypedChoices<bool> halfDays_;
};
