/*
 * Translates between a message box's answer flags and its soft keys, in both directions. One
 * function filters a fixed table by the flags to get the keys with their pictures and texts, the
 * other maps a pressed virtual key back to a single answer flag. The two share no state; each
 * works only from the flags it is passed.
 */
#include "ui/model/MessageAnswers.h"

#include <array>
#include <initializer_list>

#include "text/sections/ButtonsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/model/VirtualKeys.h"

using namespace softkeys;

std::vector<AnswerKey> answerKeys(uint32_t flags, const CustomAnswerTexts& custom)
{
    if (flags == 0) {
        flags = answer::Ok;
    }
    // The table is built on each call because some rows take their text from custom. A null
    // rewrite text falls back to the standard one, while a null custom1, custom2 or custom3 goes
    // into its row as a null text pointer. Row order is the order of the result.
    const std::array<AnswerKey, 20> table = { {
        { answer::Ok, EnterKey, KeyPictureId::Start, &ButtonsTexts.Ok },
        { answer::Cancel, EscKey, KeyPictureId::Stop, &ButtonsTexts.Cancel },
        { answer::Continue, EnterKey, KeyPictureId::Start, &ButtonsTexts.Continue },
        { answer::Yes, EnterKey, KeyPictureId::Start, &ButtonsTexts.Yes },
        { answer::No, EscKey, KeyPictureId::Stop, &ButtonsTexts.No },
        { answer::Back, EscKey, KeyPictureId::Stop, &ButtonsTexts.Back },
        { answer::RunMeas, EnterKey, KeyPictureId::Start, &ButtonsTexts.RunMeas },
        { answer::StopMeas, EscKey, KeyPictureId::Stop, &ButtonsTexts.StopMeas },
        { answer::AlwaysContinue, LeftKey, KeyPictureId::None, &ButtonsTexts.AlwaysContinue },
        { answer::StandBy, LeftKey, KeyPictureId::None, &ButtonsTexts.StandBy },
        { answer::Skip, EnterKey, KeyPictureId::None, &ButtonsTexts.Skip },
        { answer::Rewrite, LeftKey, KeyPictureId::None,
            custom.rewrite != nullptr ? custom.rewrite : &ButtonsTexts.Rewrite },
        { answer::Rename, RightKey, KeyPictureId::None, &ButtonsTexts.Rename },
        { answer::MeasureAll, EscKey, KeyPictureId::None, &MessagesTexts.MeasureAllBtn },
        { answer::MeasureEmpty, EnterKey, KeyPictureId::None, &MessagesTexts.MeasureEmptyBtn },
        { answer::ExportAll, EnterKey, KeyPictureId::None, &MessagesTexts.ExportAllBtn },
        { answer::ExportOne, LeftKey, KeyPictureId::None, &MessagesTexts.ExportOneBtn },
        { answer::Custom1, RightKey, KeyPictureId::None, custom.custom1 },
        { answer::Custom2, LeftKey, KeyPictureId::None, custom.custom2 },
        { answer::Custom3, EnterKey, KeyPictureId::None, custom.custom3 },
    } };
    std::vector<AnswerKey> keys;
    for (const AnswerKey& k : table) {
        // Rows sharing a key are all kept. OkCancel (0x21) yields the Enter row, then the Esc row.
        if ((flags & k.flag) != 0) {
            keys.push_back(k);
        }
    }
    return keys;
}

uint32_t answerForKey(uint32_t flags, uint32_t virtualKey)
{
    // Scans the whole list without stopping early, so the last set flag wins and the order of each
    // list below is its priority. With Rename and Custom1 both set, Right gives Custom1.
    auto lastSet = [flags](std::initializer_list<uint32_t> order) {
        uint32_t chosen = 0;
        for (uint32_t flag : order) {
            if ((flags & flag) != 0) {
                chosen = flag;
            }
        }
        return chosen;
    };
    switch (virtualKey) {
    case vk::Return:
        return lastSet({ answer::Skip, answer::Yes, answer::Ok, answer::Continue, answer::RunMeas, answer::MeasureEmpty,
            answer::ExportAll, answer::Custom3 });
    case vk::Escape:
        return lastSet({ answer::No, answer::Cancel, answer::Back, answer::StopMeas, answer::MeasureAll });
    case vk::Left:
        return lastSet(
            { answer::Rewrite, answer::AlwaysContinue, answer::StandBy, answer::ExportOne, answer::Custom2 });
    case vk::Right:
        return lastSet({ answer::Rename, answer::Custom1 });
    default:
        return 0;
    }
}
