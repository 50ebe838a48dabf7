/*
 * Turns typed text into a number or tells the user why not: checkEnteredNumber() sorts the text
 * into one of four results, and each refusal shows its own message before the common empty return.
 */
#include "ui/dialogs/CheckedNumber.h"

#include <string>

#include "platform/WideFormat.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/EnteredNumber.h"

namespace {

// A limit of 0.5 with the unit Hz gives "0.5 Hz"; without a unit no blank trails the number.
std::wstring limitText(double limit, std::wstring_view unit)
{
    return unit.empty() ? fmt::format(L"{}", limit) : fmt::format(L"{} {}", limit, unit);
}

} // namespace

std::optional<double> checkedNumber(
    std::wstring_view label, std::wstring_view text, double minimum, double maximum, std::wstring_view unit)
{
    const NumberCheck check = checkEnteredNumber(text, minimum, maximum);
    switch (check.result) {
    case NumberCheck::ok:
        return check.value;
    case NumberCheck::notANumber:
        showZeroValueMessage(label, text);
        break;
    case NumberCheck::tooSmall:
        showTooSmallMessage(label, text, limitText(minimum, unit));
        break;
    case NumberCheck::tooLarge:
        showTooLargeMessage(label, text, limitText(maximum, unit));
        break;
    }
    return std::nullopt;
}
