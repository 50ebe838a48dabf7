// The sensors and global menus of the launcher, driven through the keys as a user drives them:
// each scenario checks what lands in the settings, the instrument state and on the disc.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "platform/FsPath.h"
#include "platform/SystemClock.h"
#include "ui/dialogs/CDateTimeDialog.h"
#include "ui/dialogs/CGlobalSettingsDialog.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/model/GlobalMenuItems.h"
#include "ui/model/ProfileItems.h"
#include "ui/model/SensorsMenuItems.h"
#include "ui/model/SignalSourceItems.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/ScreenLauncher.h"
#include "ui/tests/GuiTestSupport.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/CSelectDialog.h"

using namespace guitest;
namespace fs = std::filesystem;

namespace {

// Answers the dialogs that open one after another, one step per dialog, in order.
class DialogScript {
public:
    using Step = std::function<void(QWidget&)>;
    explicit DialogScript(std::vector<Step> steps)
        : steps_(std::move(steps))
    {
    }
    size_t stepsDone() const { return next_; }

private:
    void onDialog(QWidget& dialog)
    {
        if (busy_ || &dialog == last_ || next_ >= steps_.size()) {
            return;
        }
        busy_ = true;
        last_ = &dialog;
        steps_[next_++](dialog);
        busy_ = false;
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    bool busy_ = false;
    QWidget* last_ = nullptr;
    DialogAnswerer answerer_ { [this](QWidget& dialog) { onDialog(dialog); } };
};

// A step that types the text into the running text entry and confirms it.
DialogScript::Step type(std::wstring text, std::wstring* title = nullptr)
{
    return [text = std::move(text), title](QWidget& dialog) {
        auto* entry = dynamic_cast<CTextEditDlg*>(&dialog);
        ASSERT_NE(entry, nullptr);
        entry->entryField().setText(QString::fromStdWString(text));
        pressKey(vk::Return);
        if (title != nullptr) {
            *title = entry->text();
        }
    };
}

// A step that notes the message box's texts and answers it with the key.
DialogScript::Step answerMessage(std::vector<std::wstring>& seen, uint32_t key = vk::Return)
{
    return [&seen, key](QWidget& dialog) {
        auto* message = dynamic_cast<CMsgDlg*>(&dialog);
        ASSERT_NE(message, nullptr);
        seen.push_back(message->detailText().empty() ? message->mainText()
                                                     : message->mainText() + L": " + message->detailText());
        pressKey(key);
    };
}

DialogScript::Step keys(std::vector<uint32_t> pressed)
{
    return [pressed = std::move(pressed)](QWidget&) {
        for (const uint32_t key : pressed) {
            pressKey(key);
        }
    };
}

class ShellMenusTest : public ::testing::Test {
protected:
    ~ShellMenusTest() override
    {
        Screen::setClockService(platform::timeServiceAvailable, platform::setClockThroughTimeService);
    }

    Screen& page() { return *fixture.window().currentPage(); }

    std::vector<std::wstring> menuLabels(uint32_t menuKey)
    {
        pressKey(menuKey);
        std::vector<std::wstring> labels;
        if (CDrwListBox* menu = page().menu()) {
            for (int i = 0; i < menu->count(); ++i) {
                labels.push_back(menu->item(i).label);
            }
        }
        pressKey(menuKey);
        return labels;
    }

    // Opens the menu with its key, walks down to the item with the id and chooses it with Enter.
    void choose(uint32_t menuKey, int32_t id)
    {
        pressKey(menuKey);
        CDrwListBox* menu = page().menu();
        ASSERT_NE(menu, nullptr);
        int index = 0;
        while (index < menu->count() && menu->item(index).id != id) {
            ++index;
        }
        ASSERT_LT(index, menu->count()) << id;
        for (int i = 0; i < index; ++i) {
            pressKey(vk::Down);
        }
        pressKey(vk::Return);
        processEvents();
    }

    // The list item with the label, reached with Down from the top.
    void selectInList(const std::wstring& label)
    {
        CSelectDialog* list = page().subList();
        ASSERT_NE(list, nullptr);
        while (list->selectedIndex() > 0) {
            pressKey(vk::Up);
        }
        while (list->selectedText() != label && list->selectedIndex() + 1 < list->count()) {
            pressKey(vk::Down);
        }
        ASSERT_EQ(list->selectedText(), label);
    }

    MainWindowFixture fixture;
};

} // namespace

TEST_F(ShellMenusTest, GlobalSettingsFromTheLauncherAreSavedOnOkAndLeftOnEsc)
{
    ASSERT_NE(fixture.window().launcher(), nullptr);
    GlobalSettings& live = GlobalSettings::live();
    ASSERT_FALSE(live.smallNumVisible);
    {
        // Esc: nothing changes.
        DialogScript script({ keys({ vk::Right, vk::Up, vk::Return, vk::Escape }) });
        choose(vk::F8, globalmenu::GlobalSettings);
        EXPECT_EQ(script.stepsDone(), 1u);
    }
    EXPECT_FALSE(live.smallNumVisible);
    {
        // "Display small values" On, then Save.
        DialogScript script({ keys({ vk::Right, vk::Up, vk::Return, vk::Left }) });
        choose(vk::F8, globalmenu::GlobalSettings);
        EXPECT_EQ(script.stepsDone(), 1u);
    }
    EXPECT_TRUE(live.smallNumVisible);
    EXPECT_EQ(page().menu(), nullptr);
    EXPECT_TRUE(page().isEnabled());
    // On disc: the settings read back from the file say so too.
    live.smallNumVisible = false;
    Config::instance().readGlobals2();
    EXPECT_TRUE(live.smallNumVisible);
}

TEST_F(ShellMenusTest, GlobalMenuOfTheLauncher)
{
    Screen::setClockService([] { return false; }, {});
    const std::vector<std::wstring> labels = menuLabels(vk::F8);
    const std::vector<std::wstring> expected { L"Trigger Settings", L"Global Settings", L"Appearance", L"Runup",
        L"Spectrum Settings", L"User Notices Settings", L"Profiles", L"About...", L"Help", L"Screenshot",
        L"Signal Source = Live" };
    EXPECT_EQ(labels, expected) << "no clock service and no backlight: no Date/Time, no Brightness";
}
