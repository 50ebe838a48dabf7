/*
 * Drives the WAV export and calibration dialogs by key presses and checks what they store, refuse
 * and ask. Both dialogs block in their own event loop, so each test first queues its keys with
 * whenLoopRuns and then calls the edit function, whose result tells saving from leaving. Text
 * entries and message boxes that open on top are served by the fixture's answerer from the lists
 * typed and answers, and what the messages said is collected for comparison. A test therefore
 * fills those lists before it opens the dialog, in the order the entries and questions will come.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/paths/PathTable.h"
#include "core/settings/IniValue.h"
#include "core/settings/ModuleSettings.h"
#include "device/calibration/CalibProcedureConfig.h"
#include "platform/FsPath.h"
#include "testing/GuiTestSupport.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/CalibDialog.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/dialogs/WavExportDlg.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/VirtualKeys.h"

using namespace guitest;

namespace {

class ExportAndCalibrationDialogTest : public ::testing::Test {
protected:
    // Valid only while a ModalParamDlg is the modal dialog; for one of another type the cast
    // throws std::bad_cast.
    static ModalParamDlg& dialog() { return dynamic_cast<ModalParamDlg&>(*keyrouting::modalDialog()); }
    static std::wstring value(int32_t rowId)
    {
        for (const ParamRow& r : dialog().cycle().rows()) {
            if (r.id == rowId) {
                return r.valueText;
            }
        }
        // A text no row shows, so a missing row fails the comparison with a readable message.
        return L"<absent>";
    }
    static void keys(std::initializer_list<uint32_t> pressed)
    {
        for (uint32_t key : pressed) {
            pressKey(key);
        }
    }
    static std::filesystem::path dataFolder() { return platform::fsPath(k6200::PathTable::current().dataFolder); }

    // Types into each text entry; answers each question with the next answer key, noting it.
    processor_testing::InstrumentReset instrument;
    // The lists it reads are declared further down and so are built later; it may run only once
    // the test body has begun. Parameter dialogs match neither branch and are left to the queued
    // keys.
    DialogAnswerer answerer { [this](QWidget& open) {
        if (auto* entry = dynamic_cast<CTextEditDlg*>(&open)) {
            // Each text entry uses up one element of typed, so a test must supply as many as it
            // opens entries.
            entry->entryField().setText(QString::fromStdWString(typed.front()));
            typed.erase(typed.begin());
            pressKey(vk::Return);
        } else if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            // The detail text is noted where there is one, as with the limit messages; the main
            // text serves for plain questions.
            messages.push_back(message->detailText().empty() ? message->mainText() : message->detailText());
            // With no answers left the message is closed with Return, so a test lists only those
            // that matter to it.
            const uint32_t key = answers.empty() ? vk::Return : answers.front();
            if (!answers.empty()) {
                answers.erase(answers.begin());
            }
            pressKey(key);
        }
    } };

    MainWindowFixture fixture;
    std::vector<std::wstring> typed;
    std::vector<std::wstring> messages;
    std::vector<uint32_t> answers;
};

} // namespace

TEST_F(ExportAndCalibrationDialogTest, WavRangeAndFactorsOutsideTheirLimitsAreRefusedAndFactorsAreStoredPositive)
{
    // Used in order: 1e308 is refused as a factor, -2 is accepted and kept as 2, 0.05 is refused
    // as a range and 5 is accepted.
    typed = { L"1e308", L"-2", L"0.05", L"5" };
    whenLoopRuns([] {
        // AC1: "user" is the last entry, above "1"; a factor beyond a million is refused.
        keys({ vk::Right, vk::Up, vk::Return });
        // The same keys work again because the refused entry left the choice on "1".
        keys({ vk::Right, vk::Up, vk::Return });
        EXPECT_EQ(value(3), L"2");
        // Range: the last row before Save; it opens on "max", "user" is two below.
        keys({ vk::Up, vk::Up, vk::Right, vk::Down, vk::Down, vk::Return });
        keys({ vk::Right, vk::Down, vk::Down, vk::Return });
        EXPECT_EQ(value(1), L"5");
        // Left is the Save key here: editWavExport returns true after it.
        pressKey(vk::Left);
    });
    EXPECT_TRUE(editWavExport());
    EXPECT_EQ(messages,
        (std::vector<std::wstring> { L"AC1: must be less or equal to 1000000", L"Range [V]: must be greater or equal to 0.1" }));
    const WavExportSettings& saved = ModuleSettings::live().wavExport;
    // With "user" chosen the type is stored as 0 and the typed number goes to rangeValue.
    EXPECT_EQ(saved.rangeType, 0);
    EXPECT_DOUBLE_EQ(saved.rangeValue, 5.0);
    EXPECT_DOUBLE_EQ(saved.gains[0], 2.0);
    const std::filesystem::path settings = platform::fsPath(k6200::PathTable::current().settingsFile);
    // The default is 0.0, so a key missing from the file cannot pass for the saved 5.
    EXPECT_DOUBLE_EQ(readIniDouble(L"Wav Export", L"range.value", 0.0, settings), 5.0);
}

TEST_F(ExportAndCalibrationDialogTest, OldCsvDataIsEmptiedOnlyWhenTheSettingsAreSaved)
{
    const std::filesystem::path csv = dataFolder() / "kp.csv";
    // Five bytes, the size checked below. The temporary stream closes at the end of the statement,
    // so the text is on disk before the dialog looks at it.
    std::ofstream(csv) << "4;5;\n";
    std::ofstream(dataFolder() / "other.csv") << "";
    CalibProcedureConfig config;
    config.filters.hp = 0.5;
    // Csv path: the row above Save; its list holds the folder's csv files and "user".
    const auto chooseKp = [] {
        EXPECT_EQ(value(15), L"0");
        keys({ vk::Up, vk::Up, vk::Right });
        std::vector<std::wstring> labels;
        for (const ParamChoice& choice : dialog().cycle().choices()) {
            labels.push_back(choice.label);
        }
        // Compares the whole list, so its order counts too: the files by name, with "user" last.
        EXPECT_EQ(labels, (std::vector<std::wstring> { L"kp.csv", L"other.csv", L"user" }));
        // Down from "user", the last entry, wraps round to kp.csv. The question about old data
        // comes up here, while the row is being changed and not at Save.
        keys({ vk::Down, vk::Return });
        EXPECT_EQ(value(19), platform::widePath(dataFolder() / "kp.csv"));
    };

    answers = { vk::Escape }; // No
    whenLoopRuns([&] {
        chooseKp();
        pressKey(vk::Left);
    });
    EXPECT_TRUE(editCalibration(config));
    // Saved, but the answer was No, so the five bytes stay.
    EXPECT_EQ(std::filesystem::file_size(csv), 5u);

    config.view.csvPath.clear(); // the list opens on "user" again
    answers = { vk::Return }; // Yes, then Esc leaves the dialog
    whenLoopRuns([&] {
        chooseKp();
        pressKey(vk::Escape);
    });
    EXPECT_FALSE(editCalibration(config));
    // The answer was Yes, but leaving by Esc drops it: the emptying waits for Save.
    EXPECT_EQ(std::filesystem::file_size(csv), 5u);

    config.view.csvPath.clear();
    answers = { vk::Return };
    whenLoopRuns([&] {
        chooseKp();
        pressKey(vk::Left);
    });
    EXPECT_TRUE(editCalibration(config));
    // Only Yes together with Save empties the file, which stays in place with a size of 0.
    EXPECT_EQ(std::filesystem::file_size(csv), 0u);
    EXPECT_EQ(config.view.csvPath, platform::widePath(csv));
    // One question for each round, the abandoned one included.
    EXPECT_EQ(messages, (std::vector<std::wstring> { L"Delete old data?", L"Delete old data?", L"Delete old data?" }));
}

TEST_F(ExportAndCalibrationDialogTest, ATypedReportNameIsTheDataFoldersFileAndOnlyThatIsEmptied)
{
    // The page appends to a relative name in the data folder: the question and the emptying concern
    // that file, never one of the same name in the working folder.
    const std::filesystem::path csv = dataFolder() / "kp.csv";
    std::ofstream(csv) << "4;5;\n";
    const std::filesystem::path besideWorkingFolder = std::filesystem::current_path() / "kp.csv";
    // A file left here earlier would make the closing check meaningless, so the test stops at
    // once.
    ASSERT_FALSE(std::filesystem::exists(besideWorkingFolder));
    CalibProcedureConfig config;
    config.filters.hp = 0.5;
    typed = { L"kp.csv" };
    answers = { vk::Return }; // Yes
    whenLoopRuns([] {
        keys({ vk::Up, vk::Up, vk::Right, vk::Return }); // "user" opens the entry
        // The row keeps the name as typed; the data folder comes in only when the file is looked
        // up.
        EXPECT_EQ(value(19), L"kp.csv");
        pressKey(vk::Left);
    });
    EXPECT_TRUE(editCalibration(config));
    EXPECT_EQ(messages, (std::vector<std::wstring> { L"Delete old data?" }));
    EXPECT_EQ(std::filesystem::file_size(csv), 0u);
    EXPECT_FALSE(std::filesystem::exists(besideWorkingFolder));
    // Does nothing when the file is absent, as it should be. The check above is an EXPECT, so a
    // failing run still gets here and leaves no file to stop the next one.
    std::filesystem::remove(besideWorkingFolder);
}

TEST_F(ExportAndCalibrationDialogTest, TheViewChoiceStoresWhatTheDisplayAndTheReportReadAsFrequency)
{
    // The station's settings and "calib.cfg" keep 1 for the frequency view.
    CalibProcedureConfig config;
    whenLoopRuns([] {
        EXPECT_EQ(value(1), L"amplitude");
        keys({ vk::Right, vk::Up, vk::Return });
        EXPECT_EQ(value(1), L"frequency");
        pressKey(vk::Left);
    });
    ASSERT_TRUE(editCalibration(config));
    EXPECT_EQ(config.view.view, CalibProcedureConfig::View::frequency);

    // The second run opens on the frequency stored by the first, so this also covers reading the
    // setting back into the dialog.
    whenLoopRuns([] {
        keys({ vk::Right, vk::Down, vk::Return });
        EXPECT_EQ(value(1), L"amplitude");
        pressKey(vk::Left);
    });
    ASSERT_TRUE(editCalibration(config));
    EXPECT_EQ(config.view.view, 0);
}
