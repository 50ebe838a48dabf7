#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "core/balancer/PlaneRunVectors.h"
#include "core/balancer/ProjectBalancer.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/SensorAC.h"
#include "core/paths/PathTable.h"
#include "core/records/RecordPlayer.h"
#include "core/records/tests/RecordFixture.h"
#include "core/util/FileModifiedTime.h"
#include "core/util/NoValue.h"
#include "device/engine/MeasEngine.h"
#include "device/usb/UsbUnitTable.h"
#include "graph/QtGraphCanvas.h"
#include "module/balancer/model/BalanceResultPainter.h"
#include "module/balancer/model/BalancerMessages.h"
#include "module/balancer/model/BalancerSettingsRules.h"
#include "module/balancer/model/PolarRunDiagram.h"
#include "module/balancer/page/BalBasicDialog.h"
#include "module/balancer/page/BalRotorDialog.h"
#include "module/balancer/page/BalUnitsDialog.h"
#include "module/balancer/page/BalancerAnimation.h"
#include "module/balancer/page/BalancerMeasWnd.h"
#include "module/balancer/page/BalancerPlaneWnd.h"
#include "module/balancer/page/ScreenModulBalancer.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "testing/EmulatedUnit.h"
#include "testing/FileSizeLimit.h"
#include "testing/GuiTestSupport.h"
#include "testing/SourceDir.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"
#include "text/format/DateText.h"
#include "text/sections/BalancerRotorDlgTexts.h"
#include "text/sections/MenuBalancerSettingsTexts.h"
#include "text/sections/MenuBalancerTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/DlgImage.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/CSelectDialog.h"
#include "ui/windows/MyDisplay.h"

using namespace guitest;
namespace fs = std::filesystem;

namespace {

class ScreenModulBalancerTest : public ::testing::Test {
protected:
    // dataDisc finds the data disc; without, the path table's substitute folder serves.
    explicit ScreenModulBalancerTest(std::function<std::wstring()> dataDisc = {})
        : fixture(800, 600, {}, 50, std::move(dataDisc))
    {
        COrvDlg::registerModulePage(
            ModuleBalancer, [](const std::wstring& project) { return new ScreenModulBalancer(project); });
    }
    ~ScreenModulBalancerTest() override { COrvDlg::registerModulePage(ModuleBalancer, nullptr); }

    fs::path disc() const { return platform::fsPath(k6200::PathTable::current().discFolder); }
    fs::path root() const { return fs::path(platform::fsPath(k6200::PathTable::current().dataFolder)) / "Orvbalancer"; }
    ScreenModulBalancer& page() { return *dynamic_cast<ScreenModulBalancer*>(fixture.window().currentPage()); }
    BalancerMeasWnd& window() { return *page().window(); }
    BalancerPlaneWnd& panel(int i) { return *window().panels()[static_cast<size_t>(i)]; }

    // From the launcher, a new project through the list's menu, then opened: the basic settings
    // come first and are saved as the dialog leaves them, after the given edit.
    void newProject(const std::function<void(BalBasicDialog&)>& edit)
    {
        ASSERT_TRUE(enterFromLauncher(fixture.window(), ModuleBalancer));
        ASSERT_NE(dynamic_cast<ScreenModulBalancer*>(fixture.window().currentPage()), nullptr);
        {
            DialogAnswerer answerer([](QWidget& dialog) {
                if (dynamic_cast<CTextEditDlg*>(&dialog) != nullptr) {
                    pressKey(vk::Return);
                }
            });
            ASSERT_TRUE(chooseMenuItem(page(), vk::F5, MenuProjectTexts.New.str()));
        }
        ASSERT_TRUE(fs::is_regular_file(root() / "Balancer01"));
        ASSERT_NE(page().list(), nullptr);
        EXPECT_EQ(page().list()->selectedText(), L"Balancer01");
        DialogAnswerer answerer([&](QWidget& dialog) {
            if (auto* basic = dynamic_cast<BalBasicDialog*>(&dialog)) {
                edit(*basic);
                pressKey(vk::Left);
            }
        });
        pressKey(vk::Return);
        processEvents();
    }

    // Types the texts into the panels' fields of the entry page and confirms with Enter; message
    // boxes that follow are answered with their first answer, their texts added to seen when given.
    void typeAndEnter(const std::vector<std::vector<const wchar_t*>>& texts, uint32_t answerKey = vk::Return,
        std::vector<std::wstring>* seen = nullptr)
    {
        for (size_t p = 0; p < texts.size(); ++p) {
            const std::vector<MyDisplay*> fields = panel(static_cast<int>(p)).entryFields(window().page());
            ASSERT_EQ(fields.size(), texts[p].size());
            for (size_t f = 0; f < fields.size(); ++f) {
                fields[f]->hideInvalid();
                fields[f]->setText(QString::fromWCharArray(texts[p][f]));
            }
        }
        DialogAnswerer answerer([answerKey, seen](QWidget& dialog) {
            if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
                if (seen != nullptr) {
                    seen->push_back(box->mainText() + L"|" + box->detailText());
                }
                pressKey(answerKey);
            }
        });
        pressKey(vk::Return);
        processEvents();
    }

    void savePicture(const char* name) { saveForReview(fixture.window(), name); }

    std::vector<std::wstring> messages;
    MainWindowFixture fixture;
};

// The pairs of the widget's visible children that overlap, by their class names and places.
std::vector<std::string> overlappingChildren(const QWidget& parent)
{
    std::vector<const QWidget*> shown;
    for (const QObject* child : parent.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget != nullptr && widget->isVisible() && !widget->geometry().isEmpty()) {
            shown.push_back(widget);
        }
    }
    const auto name = [](const QWidget* w) {
        const QRect r = w->geometry();
        return std::string(w->metaObject()->className()) + "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " "
            + std::to_string(r.width()) + "x" + std::to_string(r.height()) + ")";
    };
    std::vector<std::string> pairs;
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            if (shown[i]->geometry().intersects(shown[j]->geometry())) {
                pairs.push_back(name(shown[i]) + " over " + name(shown[j]));
            }
        }
    }
    return pairs;
}

// Answers every message box with its answer and keeps its text.
class MessageRecorder {
public:
    MessageRecorder(std::vector<std::wstring>& texts, uint32_t answerKey)
        : answerer_([&texts, answerKey](QWidget& dialog) {
            if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
                texts.push_back(box->mainText() + L"|" + box->detailText());
                pressKey(answerKey);
            }
        })
    {
    }

private:
    DialogAnswerer answerer_;
};

} // namespace

TEST_F(ScreenModulBalancerTest, AOnePlaneJobFromTheInitialRunToTheReport)
{
    newProject([](BalBasicDialog&) { });
    ASSERT_NE(page().window(), nullptr);
    EXPECT_EQ(page().currentProject(), L"Balancer01");
    EXPECT_EQ(window().page(), k6200::RunPage);
    ASSERT_EQ(window().panels().size(), 1u);

    // Run 0 typed: F2, the values, Enter.
    pressKey(vk::F2);
    ASSERT_EQ(window().page(), k6200::ValuesPage);
    EXPECT_TRUE(page().isKeyboardMode());
    typeAndEnter({ { L"10", L"30", L"3000" } });
    EXPECT_EQ(window().page(), k6200::RunPage);
    const k6200::ProjectBalancer& project = page().session().project();
    EXPECT_TRUE(project.isRunComplete(0));

    // The trial run: its mass (F10), then its values.
    pressKey(vk::Down);
    ASSERT_EQ(page().session().currentRun(), 1);
    pressKey(vk::F10);
    ASSERT_EQ(window().page(), k6200::TrialMassPage);
    EXPECT_EQ(panel(0).recommended().label().font().pixelSize(), panel(0).trial().label().font().pixelSize())
        << "the rows' labels share one font";
    typeAndEnter({ { L"20" } });
    EXPECT_DOUBLE_EQ(page().session().trialMassWeight(0), 20.0);
    pressKey(vk::F2);
    typeAndEnter({ { L"6", L"120", L"3000" } }, vk::Return);
    ASSERT_TRUE(project.isRunComplete(1));
    ASSERT_TRUE(project.hasCorrectionResult(1));

    // Down shows the correction, and again the next run.
    pressKey(vk::Down);
    ASSERT_EQ(window().page(), k6200::ResultPage);
    EXPECT_EQ(overlappingChildren(panel(0)), std::vector<std::string> {}) << "the correction's picture, captions and fields";
    EXPECT_EQ(panel(0).resultField(0, 0).value().displayText().empty(), false);
    EXPECT_TRUE(panel(0).resultField(0, 0).value().isVisible());
    pressKey(vk::Down);
    EXPECT_EQ(window().page(), k6200::RunPage);
    EXPECT_EQ(page().session().currentRun(), 2);

    // The correction run, typed.
    pressKey(vk::F2);
    typeAndEnter({ { L"1", L"10", L"3000" } }, vk::Return);
    double initial = 0.0;
    double reduction = 0.0;
    double grade = 0.0;
    ASSERT_TRUE(project.getBalancingResult(2, 0, initial, reduction, grade));
    EXPECT_NEAR(reduction, 90.0, 1e-6);

    // A start without a measuring unit fails, and the stored runs stay, also the later ones the
    // user agreed to replace.
    const int32_t runs = project.getRunCount();
    {
        MessageRecorder recorder(messages, vk::Return);
        pressKey(vk::Up);
        pressKey(vk::Up);
        ASSERT_EQ(window().page(), k6200::RunPage);
        ASSERT_EQ(page().session().currentRun(), 1);
        pressKey(vk::Return);
        processEvents();
    }
    EXPECT_FALSE(page().isMeasuring());
    EXPECT_EQ(project.getRunCount(), runs);
    EXPECT_TRUE(project.isRunComplete(2));

    // The report goes to the data disc, from the templates delivered with the program.
    fs::copy(testing_support::sourceDir() / "resources" / "Orvtemplate",
        platform::fsPath(k6200::PathTable::current().programTemplateFolder), fs::copy_options::recursive);
    {
        MessageRecorder recorder(messages, vk::Return);
        ASSERT_TRUE(chooseMenuItem(page(), vk::F5, MenuBalancerTexts.BalancingReport.str()));
    }
    EXPECT_TRUE(fs::is_regular_file(disc() / "Orvbalancer_protocol" / "Balancer01.rtf"));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), L"Balancing Report saved|");

    // Esc closes the project; the changed file is copied to the disc.
    pressKey(vk::Escape);
    processEvents();
    EXPECT_EQ(page().window(), nullptr);
    EXPECT_NE(page().list(), nullptr);
    EXPECT_TRUE(fs::is_regular_file(disc() / "Orvbalancer" / "Balancer01"));
}

// A disc without room for the job: each entry of values that cannot be stored says so once with the
// write error (the user has new values to lose), and an entry that was stored says nothing.
TEST_F(ScreenModulBalancerTest, AJobTheDiscDoesNotTakeIsToldForEachEntry)
{
    newProject([](BalBasicDialog&) { });
    ASSERT_NE(page().window(), nullptr);
    const auto typeValues = [&](const wchar_t* amplitude, bool full) {
        std::optional<testing_support::FileSizeLimit> limit;
        if (full) {
            limit.emplace(16);
        }
        pressKey(vk::F2);
        ASSERT_EQ(window().page(), k6200::ValuesPage);
        typeAndEnter({ { amplitude, L"30", L"3000" } }, vk::Return, &messages);
        EXPECT_EQ(window().page(), k6200::RunPage);
    };
    const std::wstring told = L"Error|Writting error";
    typeValues(L"10", true);
    EXPECT_EQ(messages, std::vector<std::wstring>(1, told));
    typeValues(L"11", true);
    typeValues(L"12", true);
    EXPECT_EQ(messages, std::vector<std::wstring>(3, told)) << "once for each entry while the disc stays full";
    k6200::ProjectBalancer stored;
    ASSERT_EQ(stored.open(root().wstring(), L"Balancer01"), 0);
    EXPECT_FALSE(stored.isRunUsed(0)) << "nothing reached the disc";

    typeValues(L"13", false);
    EXPECT_EQ(messages, std::vector<std::wstring>(3, told));
    ASSERT_EQ(stored.open(root().wstring(), L"Balancer01"), 0);
    EXPECT_TRUE(stored.isRunUsed(0));
    typeValues(L"14", true);
    EXPECT_EQ(messages, std::vector<std::wstring>(4, told));
}

// Tab walks the entry fields of the values page, amplitude, phase and speed, and round again; the
// field with the keys shows the focus colour. The influence page's coefficient carries its unit.
TEST_F(ScreenModulBalancerTest, TabWalksTheEntryFieldsAndEveryValueHasItsUnit)
{
    newProject([](BalBasicDialog&) { });
    pressKey(vk::F2);
    ASSERT_EQ(window().page(), k6200::ValuesPage);
    const std::vector<MyDisplay*> fields = panel(0).entryFields(k6200::ValuesPage);
    ASSERT_EQ(fields.size(), 3u);
    const auto focused = [&fields] {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i]->hasFocus()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const auto base = [](const MyDisplay* field) { return field->palette().color(QPalette::Base); };
    ASSERT_EQ(focused(), 0) << "the amplitude first";
    const QColor focusColour = base(fields[0]);
    EXPECT_NE(focusColour, base(fields[1]));
    for (int step = 1; step <= 3; ++step) {
        pressKey(vk::Tab);
        processEvents();
        const int expected = step % 3;
        ASSERT_EQ(focused(), expected) << "after Tab " << step;
        EXPECT_EQ(base(fields[static_cast<size_t>(expected)]), focusColour);
        EXPECT_NE(base(fields[static_cast<size_t>((expected + 1) % 3)]), focusColour);
    }
    pressKey(vk::Escape);

    // A typed influence coefficient of the trial run.
    pressKey(vk::F2);
    typeAndEnter({ { L"10", L"30", L"3000" } });
    pressKey(vk::Down);
    pressKey(vk::Tab);
    ASSERT_EQ(window().page(), k6200::InfluencePage);
    typeAndEnter({ { L"461", L"45" } });
    EXPECT_EQ(window().page(), k6200::RunPage);
    processEvents();
    savePicture("balancer-influence-with-unit.png");
    EXPECT_EQ(panel(0).dfAmplitude().unit().text(), L"[mm/s/kg]");
    EXPECT_EQ(panel(0).dfPhase().unit().text(), L"[\u00B0]");
    EXPECT_EQ(panel(0).amplitude().unit().text().empty(), false);
}

namespace {

// What a picture dialog of the balancer shows for the project: drawn with the page's routines.
using ProjectPicture = std::function<void(QPainter&, const QRect&, const k6200::ProjectBalancer&)>;

void drawVectors(QPainter& painter, const QRect& rect, const k6200::ProjectBalancer& project)
{
    k6200::PlaneRunVectors vectors;
    project.fillVectorPlot(vectors);
    const QtTextMeasure measure;
    QtGraphCanvas canvas(painter, measure, false);
    k6200::PolarRunDiagram(canvas, vectors).drawAllPlanes({ 0, 0, rect.width(), rect.height() });
}

void drawTotalMass(QPainter& painter, const QRect& rect, const k6200::ProjectBalancer& project)
{
    const QtTextMeasure measure;
    QtGraphCanvas canvas(painter, measure, false);
    k6200::BalanceResultPainter(canvas, project).draw({ 0, 0, rect.width(), rect.height() });
}

QImage pictureOf(const QSize& size, const ProjectPicture& draw, const k6200::ProjectBalancer& project)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRect(QPoint(0, 0), size), project);
    return image;
}

// Answers the text entries that open while it lives with the text and Enter. Its timer is its own,
// so it also answers an entry that opens inside another answerer's answer.
class EntryTyping {
public:
    explicit EntryTyping(const wchar_t* text)
        : answerer_([text](QWidget& dialog) {
            if (auto* entry = dynamic_cast<CTextEditDlg*>(&dialog)) {
                entry->entryField().setText(QString::fromWCharArray(text));
                pressKey(vk::Return);
            }
        })
    {
    }

private:
    DialogAnswerer answerer_;
};

} // namespace

// Each dialog of the menus on an open job, reached by its keys: the settings dialogs change the
// job on disc and on the page, the picture dialogs show the stored runs.
TEST_F(ScreenModulBalancerTest, TheMenuDialogsOfAJob)
{
    newProject([](BalBasicDialog&) { });
    ASSERT_NE(page().window(), nullptr);
    pressKey(vk::F2);
    typeAndEnter({ { L"10", L"30", L"3000" } });
    pressKey(vk::Down);
    pressKey(vk::F10);
    typeAndEnter({ { L"20" } });
    pressKey(vk::F2);
    typeAndEnter({ { L"6", L"120", L"3000" } });
    ASSERT_TRUE(page().session().project().hasCorrectionResult(1));

    struct Case {
        const char* name;
        uint32_t menuKey;
        const LocalizedText& item;
        // Does the dialog's job by keys and closes it; false when a step could not be taken.
        std::function<bool(QWidget&)> answer;
        // The settings dialogs: what the job's settings must hold afterwards.
        std::function<void(const k6200::BalancerSettings&)> settingsCheck;
        // The picture dialogs: what the picture must show.
        ProjectPicture picture;
    };
    QImage shown;
    const auto showPicture = [&shown](QWidget& dialog) {
        auto* image = dynamic_cast<DlgImage*>(&dialog);
        if (image != nullptr) {
            shown = image->picture();
            pressKey(vk::Return);
        }
        return image != nullptr;
    };
    const Case cases[] = {
        { "vectors", vk::F5, MenuBalancerTexts.BalancingVectors, showPicture, {}, drawVectors },
        { "total mass", vk::F5, MenuBalancerTexts.TotalMass, showPicture, {}, drawTotalMass },
        { "units", vk::F7, MenuBalancerSettingsTexts.UnitsSettings,
            [](QWidget& dialog) {
                auto* units = dynamic_cast<BalUnitsDialog*>(&dialog);
                if (units == nullptr) {
                    return false;
                }
                const bool done = chooseParam(*units, BalUnitsDialog::MassRow, L"kg")
                    && chooseParam(*units, BalUnitsDialog::SpeedRow, L"Hz");
                pressKey(done ? vk::Left : vk::Escape);
                return done;
            },
            [](const k6200::BalancerSettings& settings) {
                EXPECT_EQ(settings.massUnit, k6200::Unit(k6200::UnitGram, k6200::PrefixKilo));
                EXPECT_EQ(settings.speedUnit, k6200::Unit(k6200::UnitHertz));
            },
            {} },
        { "rotor", vk::F7, MenuBalancerSettingsTexts.RotorSettings,
            [](QWidget& dialog) {
                auto* rotor = dynamic_cast<BalRotorDialog*>(&dialog);
                if (rotor == nullptr) {
                    return false;
                }
                const EntryTyping typing(L"12.5");
                const bool done = chooseParam(*rotor, BalRotorDialog::MassRow, BalancerRotorDlgTexts.EnterValue.str())
                    && chooseParam(*rotor, BalRotorDialog::QualityRow, L"6.3");
                pressKey(done ? vk::Left : vk::Escape);
                return done;
            },
            [](const k6200::BalancerSettings& settings) {
                EXPECT_DOUBLE_EQ(settings.rotorMass, 12.5);
                EXPECT_DOUBLE_EQ(settings.qualityGrade, 6.3);
            },
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown = QImage();
        bool answered = false;
        {
            DialogAnswerer answerer([&](QWidget& dialog) { answered = c.answer(dialog) || answered; });
            ASSERT_TRUE(chooseMenuItem(page(), c.menuKey, c.item.str()));
        }
        EXPECT_TRUE(answered);
        ASSERT_NE(page().window(), nullptr) << "the job stays open";
        EXPECT_EQ(page().window()->page(), k6200::RunPage);

        k6200::ProjectBalancer stored;
        ASSERT_EQ(stored.open(root().wstring(), L"Balancer01"), 0);
        if (c.settingsCheck) {
            c.settingsCheck(stored.settings());
            c.settingsCheck(page().session().project().settings());
        }
        if (c.picture) {
            ASSERT_FALSE(shown.isNull());
            QImage blank(shown.size(), QImage::Format_RGB32);
            blank.fill(Qt::white);
            EXPECT_TRUE(shown != blank);
            EXPECT_TRUE(shown == pictureOf(shown.size(), c.picture, stored)) << "the picture of the stored runs";
        }
    }

    // The page shows its values in the new units.
    EXPECT_DOUBLE_EQ(page().session().trialMassWeight(0), 0.02);
    double amplitude = 0.0;
    double phase = 0.0;
    double speed = 0.0;
    ASSERT_TRUE(page().session().runVector(0, amplitude, phase, speed));
    EXPECT_NEAR(speed, 50.0, 1e-9);
}

TEST_F(ScreenModulBalancerTest, InvalidEntriesKeepThePageAndStoreNothing)
{
    newProject([](BalBasicDialog&) { });
    ASSERT_NE(page().window(), nullptr);
    pressKey(vk::F2);
    typeAndEnter({ { L"10", L"30", L"60060" } });
    EXPECT_EQ(window().page(), k6200::ValuesPage) << "1001 Hz is out of range";
    EXPECT_TRUE(panel(0).speed().value().isInvalidShown());
    EXPECT_FALSE(page().session().project().isRunUsed(0));

    // Esc leaves the entry without storing.
    pressKey(vk::Escape);
    EXPECT_EQ(window().page(), k6200::RunPage);
    EXPECT_FALSE(page().isKeyboardMode());
    EXPECT_FALSE(page().session().project().isRunUsed(0));

    // F2 on the trial run without a trial mass leads to the trial mass page.
    pressKey(vk::F2);
    typeAndEnter({ { L"10", L"30", L"3000" } });
    pressKey(vk::Down);
    ASSERT_EQ(page().session().currentRun(), 1);
    ASSERT_EQ(window().page(), k6200::RunPage);
    ASSERT_FALSE(page().session().project().trialMassDefined(0));
    {
        MessageRecorder recorder(messages, vk::Return);
        pressKey(vk::F2);
        processEvents();
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), L"Trial not defined|");
    EXPECT_EQ(window().page(), k6200::TrialMassPage);
    typeAndEnter({ { L"0.005" } });
    EXPECT_EQ(window().page(), k6200::TrialMassPage) << "0.005 g is refused";
    EXPECT_TRUE(panel(0).trial().value().isInvalidShown());
}

TEST_F(ScreenModulBalancerTest, ATwoPlaneJobOnOneChannelMeasuresOnePlaneAtATime)
{
    newProject([](BalBasicDialog& dialog) {
        // Planes: dual, then one input.
        dialog.applyChoice(BalBasicDialog::PlanesRow, 1);
        std::vector<ParamRow> rows;
        dialog.fillRows(rows);
        dialog.applyChoice(BalBasicDialog::InputsRow, 0);
    });
    ASSERT_NE(page().window(), nullptr);
    ASSERT_EQ(window().panels().size(), 2u);
    EXPECT_EQ(page().session().planeSelection(), 0);
    EXPECT_EQ(page().session().project().settings().rotorArrangement, k6200::UndefinedTwoPlanes);
    EXPECT_TRUE(panel(0).isMeasured());
    EXPECT_FALSE(panel(1).isMeasured());
    pressKey(vk::Right);
    EXPECT_EQ(page().session().planeSelection(), 1);
    pressKey(vk::Left);
    EXPECT_EQ(page().session().planeSelection(), 0);

    // Run 0 of both planes typed at once; one plane left empty is "Undefined values".
    pressKey(vk::F2);
    typeAndEnter({ { L"10", L"0", L"3000" }, { L"-", L"-", L"-" } });
    EXPECT_FALSE(page().session().project().isRunComplete(0));
    pressKey(vk::F2);
    typeAndEnter({ { L"10", L"0", L"3000" }, { L"8", L"90", L"3000" } });
    EXPECT_TRUE(page().session().project().isRunComplete(0));

    // The status bar names each run on its own, also the two trial runs.
    const auto runTitle = [this] { return page().statusBar()->row(0).left; };
    EXPECT_EQ(runTitle(), L"Balancer01 - Initial measurements");

    // After plane 1's trial run, Down reminds to remove its trial mass.
    pressKey(vk::Down);
    EXPECT_EQ(runTitle(), L"Balancer01 - Measurements with trial in plane1");
    pressKey(vk::F10);
    typeAndEnter({ { L"10" }, {} });
    pressKey(vk::F2);
    typeAndEnter({ { L"5", L"60", L"3000" }, { L"7", L"100", L"3000" } }, vk::Return);
    {
        MessageRecorder recorder(messages, vk::Return);
        pressKey(vk::Down);
        processEvents();
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), L"Remove trial mass|");
    EXPECT_EQ(page().session().currentRun(), 2);
    EXPECT_EQ(k6200::balancerPageText(window().page(), 2, 2), L"Measurements with trial in plane2");
    EXPECT_EQ(runTitle(), L"Balancer01 - Measurements with trial in plane2");
    pressKey(vk::F10);
    ASSERT_EQ(window().page(), k6200::TrialMassPage);
    EXPECT_EQ(runTitle(), L"Balancer01 - Measurements with trial in plane2") << "on every page of the run";
}

TEST_F(ScreenModulBalancerTest, BasicSettingsDialogCodesAndCounts)
{
    k6200::BalancerSettings settings;
    settings.rotorArrangement = k6200::InsideRotorTwoPlanes;
    std::vector<k6200::BalancerPlaneEntry> table(2);
    table[1].channel = 1;
    BalBasicDialog dialog(settings, table);
    const auto rowText = [&](int32_t id) {
        std::vector<ParamRow> rows;
        dialog.fillRows(rows);
        for (const ParamRow& row : rows) {
            if (row.id == id) {
                return row.valueText;
            }
        }
        return std::wstring(L"(none)");
    };

    // The measurement mode: the first choice "single" is the code 1, which the page's start turns
    // into the units' stop mode 0 (the run ends with one result each); a measured run below shows
    // that it ends by itself.
    std::vector<ParamChoice> modes;
    dialog.fillChoices(BalBasicDialog::MeasModeRow, modes);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].label, L"single");
    EXPECT_EQ(modes[1].label, L"online meter");
    dialog.applyChoice(BalBasicDialog::MeasModeRow, 1);
    EXPECT_EQ(dialog.settings().measMode, k6200::measModeOnlineMeter);
    EXPECT_EQ(rowText(BalBasicDialog::MeasModeRow), L"online meter");
    EXPECT_EQ(k6200::unitStopModeFor(dialog.settings().measMode), 1u);
    dialog.applyChoice(BalBasicDialog::MeasModeRow, 0);
    EXPECT_EQ(dialog.settings().measMode, k6200::measModeSingle);
    EXPECT_EQ(k6200::unitStopModeFor(dialog.settings().measMode), 0u);

    // Typed counts above a byte are held at 255.
    ASSERT_TRUE(dialog.parseText(BalBasicDialog::BladesRow, L"300"));
    EXPECT_EQ(dialog.settings().bladeCount, 255);
    EXPECT_EQ(rowText(BalBasicDialog::BladesRow), L"255");
    ASSERT_TRUE(dialog.parseText(BalBasicDialog::BladesRow, L"2"));
    EXPECT_EQ(rowText(BalBasicDialog::BladesRow), L"not used");
    ASSERT_TRUE(dialog.parseText(BalBasicDialog::AveragesRow, L"257"));
    EXPECT_EQ(dialog.settings().averageCount, 255);

    // Dual inputs keep the channels apart; from dual to single planes the rotor stays inside.
    k6200::InstrumentState::instance().createUnits(1, 1);
    ASSERT_GE(k6200::InstrumentState::instance().acChannelCount(), 2);
    dialog.applyChoice(BalBasicDialog::ChannelBRow, 0);
    EXPECT_EQ(dialog.table()[0].channel, 1);
    EXPECT_EQ(dialog.table()[1].channel, 0);
    dialog.applyChoice(BalBasicDialog::PlanesRow, 0);
    rowText(BalBasicDialog::PlanesRow);
    EXPECT_EQ(dialog.settings().rotorArrangement, k6200::InsideRotorOnePlane);
}

namespace {

// The page on the computed unit: a 50 Hz cosine of 1 mm/s RMS on the first input and one tacho
// pulse per turn.
class ComputedBalancerPage : public ScreenModulBalancer {
public:
    using ScreenModulBalancer::ScreenModulBalancer;

protected:
    std::unique_ptr<MeasEngine> makeRunEngine() override
    {
        auto engine = std::make_unique<MeasEngine>();
        engine->filterEnvironment() = filter_test::committedEnvironment();
        return engine;
    }
};

} // namespace

TEST_F(ScreenModulBalancerTest, RunZeroMeasuredOnTheUnit)
{
    COrvDlg::registerModulePage(
        ModuleBalancer, [](const std::wstring& project) { return new ComputedBalancerPage(project); });
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 1);
    k6200::SensorAC velocity;
    velocity.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    velocity.sensitivity = 100.0f;
    for (int32_t channel = 0; channel < state.acChannelCount(); ++channel) {
        state.setAcSensor(channel, velocity);
    }
    state.unit(0)->workingTrigger.triggerSource = 0;
    state.useComputedUnits();

    newProject([](BalBasicDialog&) { });
    ASSERT_NE(page().window(), nullptr);
    {
        MessageRecorder recorder(messages, vk::Return);
        pressKey(vk::Return);
        ASSERT_TRUE(testing_support::waitUntil([&] {
            processEvents();
            return !page().isMeasuring();
        }));
    }
    state.useHardwareUnits();
    double amplitude = 0.0;
    double phase = 0.0;
    double speed = 0.0;
    ASSERT_TRUE(page().session().runVector(0, amplitude, phase, speed));
    EXPECT_NEAR(amplitude, 1.0, 0.02);
    EXPECT_NEAR(speed, 3000.0, 5.0) << "50 Hz in RPM";
    EXPECT_TRUE(page().session().project().isRunComplete(0));
    EXPECT_EQ(page().session().project().getRecord(0, 0)->manual, 0);
}

namespace {

// The page with its measuring units' driver missing.
class DriverlessBalancerPage : public ScreenModulBalancer {
public:
    explicit DriverlessBalancerPage(const std::wstring& project)
        : ScreenModulBalancer(project)
    {
        driver_.setLoaded(false);
    }

protected:
    FtdiDriver& unitDriver() const override { return driver_; }

private:
    mutable testing_support::EmulatedUnitDriver driver_;
};

} // namespace

// Measuring units are set up but their driver is missing: Enter says so and no run starts.
TEST_F(ScreenModulBalancerTest, WithoutTheUnitsDriverNoRunStarts)
{
    COrvDlg::registerModulePage(
        ModuleBalancer, [](const std::wstring& project) { return new DriverlessBalancerPage(project); });
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 1);
    state.useHardwareUnits();
    newProject([](BalBasicDialog&) {});
    ASSERT_NE(page().window(), nullptr);
    {
        MessageRecorder recorder(messages, vk::Return);
        pressKey(vk::Return);
        processEvents();
    }
    EXPECT_EQ(messages, std::vector<std::wstring> { MessagesTexts.SignalBoardNotConnected.str() + L"|" });
    EXPECT_FALSE(page().isMeasuring());
    EXPECT_EQ(page().runEngine(), nullptr);
    EXPECT_FALSE(page().session().project().isRunComplete(0));
}

namespace {

// The page with its measuring units' driver present but no unit answering.
class UnitlessBalancerPage : public ScreenModulBalancer {
public:
    using ScreenModulBalancer::ScreenModulBalancer;

protected:
    FtdiDriver& unitDriver() const override { return driver_; }
    std::unique_ptr<MeasEngine> makeRunEngine() override
    {
        auto engine = std::make_unique<MeasEngine>(nullptr, driver_, table_);
        engine->filterEnvironment() = filter_test::committedEnvironment();
        return engine;
    }

private:
    mutable testing_support::EmulatedUnitDriver driver_;
    UsbUnitTable table_;
};

} // namespace

// Without a measuring unit, STOP pressed while the run still tries to reach one ends it at every
// moment of that: the page is idle again, and no notice about the missing unit follows.
TEST_F(ScreenModulBalancerTest, StopSoonAfterStartWithoutAUnitEndsTheStartQuietly)
{
    COrvDlg::registerModulePage(
        ModuleBalancer, [](const std::wstring& project) { return new UnitlessBalancerPage(project); });
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 1);
    state.useHardwareUnits();
    newProject([](BalBasicDialog&) {});
    ASSERT_NE(page().window(), nullptr);
    for (const int delayMs : { 0, 50, 100 }) {
        SCOPED_TRACE(delayMs);
        std::vector<std::wstring> notices;
        const StopAfterStart outcome
            = startAndStopAfter(page(), vk::Return, vk::Escape, std::chrono::milliseconds(delayMs), notices);
        ASSERT_NE(outcome, StopAfterStart::Failed);
        if (outcome == StopAfterStart::EndedFirst) {
            continue; // the attempt was over before the stop: nothing here was stopped
        }
        EXPECT_FALSE(page().isMeasuring());
        EXPECT_EQ(notices, std::vector<std::wstring> {});
    }
}

TEST_F(ScreenModulBalancerTest, ANewProjectWhoseSettingsAreCancelledStaysWithoutRuns)
{
    ASSERT_TRUE(enterFromLauncher(fixture.window(), ModuleBalancer));
    ASSERT_NE(dynamic_cast<ScreenModulBalancer*>(fixture.window().currentPage()), nullptr);
    {
        DialogAnswerer answerer([](QWidget& dialog) {
            if (dynamic_cast<CTextEditDlg*>(&dialog) != nullptr) {
                pressKey(vk::Return);
            }
        });
        ASSERT_TRUE(chooseMenuItem(page(), vk::F5, MenuProjectTexts.New.str()));
    }
    {
        DialogAnswerer answerer([](QWidget& dialog) {
            if (dynamic_cast<BalBasicDialog*>(&dialog) != nullptr) {
                pressKey(vk::Escape);
            }
        });
        pressKey(vk::Return);
        processEvents();
    }
    EXPECT_EQ(page().currentProject(), L"Balancer01");
    EXPECT_EQ(page().window(), nullptr);
    EXPECT_EQ(page().session().project().getRunCount(), 0);
    for (QWidget* widget : fixture.window().findChildren<QWidget*>()) {
        EXPECT_EQ(dynamic_cast<BalancerAnimation*>(widget), nullptr) << "the dialog's picture went with it";
    }

    // The basic settings from the menu give the job its first run and the window.
    {
        DialogAnswerer answerer([](QWidget& dialog) {
            if (dynamic_cast<BalBasicDialog*>(&dialog) != nullptr) {
                pressKey(vk::Left);
            }
        });
        page().runBasicSettings();
    }
    ASSERT_NE(page().window(), nullptr);
    EXPECT_EQ(page().session().project().getRunCount(), 1);
    pressKey(vk::Escape);
    processEvents();
    EXPECT_TRUE(page().currentProject().empty());
    ASSERT_NE(page().list(), nullptr);

    // The list shows when the selected project last changed, and Enter opens it by its name.
    const CMyStatusBar& bar = *page().statusBar();
    EXPECT_EQ(bar.row(bar.lastRow()).right, fileTimeText(fileModifiedTime(root() / "Balancer01")));
    EXPECT_EQ(page().list()->selectedText(), L"Balancer01");
    {
        // Still without a stored run, the project opens on its basic settings.
        DialogAnswerer answerer([](QWidget& dialog) {
            if (dynamic_cast<BalBasicDialog*>(&dialog) != nullptr) {
                pressKey(vk::Left);
            }
        });
        pressKey(vk::Return);
        processEvents();
    }
    EXPECT_EQ(page().currentProject(), L"Balancer01");
    EXPECT_NE(page().window(), nullptr);
    EXPECT_TRUE(bar.row(bar.lastRow()).right.empty()) << "the time went with the list";
}

TEST_F(ScreenModulBalancerTest, TheReplayedRecordsPreviewTakesTheArrowsWithF3)
{
    // A record of 50 blocks on two inputs as the signal source.
    testing_support::TempDir records;
    testing_support::writeSawRecord(records.path(), L"run1", 50);
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 1);
    ASSERT_TRUE(state.openRecordUnit(records.path().wstring(), L"run1", true));
    k6200::RecordPlayer& player = *state.recordPlayer();

    newProject([](BalBasicDialog&) { });
    ASSERT_NE(page().window(), nullptr);
    LayerWndRecPreview* preview = page().previewLayer();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isActive()) << "inactive the first time";
    EXPECT_EQ(window().geometry().top(), preview->geometry().bottom() + 2) << "the window one pixel below";
    EXPECT_EQ(window().geometry().bottom(), page().height() - 1);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return !player.streams().isBusy();
    }));

    // F3 gives the preview the arrows: Right steps the play position, Down the channel; the keys
    // that would change the run page are off.
    pressKey(vk::F3);
    EXPECT_TRUE(preview->isActive());
    const int64_t start = player.getPosition();
    pressKey(vk::Right);
    EXPECT_GT(player.getPosition(), start);
    pressKey(vk::Left);
    EXPECT_EQ(player.getPosition(), start);
    pressKey(vk::Down);
    EXPECT_EQ(player.getChannel(), 1);
    pressKey(vk::Up);
    EXPECT_EQ(player.getChannel(), 0);
    pressKey(vk::F2);
    pressKey(vk::Escape);
    EXPECT_EQ(window().page(), k6200::RunPage);
    EXPECT_FALSE(page().isKeyboardMode());
    EXPECT_EQ(page().currentProject(), L"Balancer01");

    // Rebuilt with the window, the preview keeps the arrows; F3 hands them back to the run page.
    page().onSettingsChanged();
    preview = page().previewLayer();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isActive());
    pressKey(vk::F3);
    EXPECT_FALSE(preview->isActive());
    pressKey(vk::F2);
    EXPECT_EQ(window().page(), k6200::ValuesPage);
    pressKey(vk::Escape);

    // The live input: the preview goes and the window takes the whole area again.
    state.useHardwareUnits();
    page().onInputDeviceChanged();
    EXPECT_EQ(page().previewLayer(), nullptr);
    EXPECT_EQ(window().geometry().top(), page().statusBar()->bottomEdge());
    pressKey(vk::F3);
    EXPECT_EQ(window().page(), k6200::RunPage);
}

namespace {

// The balancer's copies to the data disc: with the disc apart, and with the data folder as the
// disc (the program started with "data:"), where the project file is its own copy.
class BalancerDiscCopies : public ScreenModulBalancerTest, public ::testing::WithParamInterface<bool> {
protected:
    BalancerDiscCopies()
        : ScreenModulBalancerTest(discIsDataFolder() ? std::function<std::wstring()>(
                                                           [] { return k6200::PathTable::current().dataFolder; })
                                                     : std::function<std::wstring()>())
    {
    }
    static bool discIsDataFolder() { return GetParam(); }
    fs::path discCopy() const { return (discIsDataFolder() ? root() : disc() / "Orvbalancer") / "Balancer01"; }
};

} // namespace

TEST_P(BalancerDiscCopies, NewAndACloseCopyTheProjectAndKeepIt)
{
    MessageRecorder recorder(messages, vk::Return);
    newProject([](BalBasicDialog&) { });
    ASSERT_NE(page().window(), nullptr);
    EXPECT_TRUE(fs::is_regular_file(discCopy())) << "F5 New puts the project on the disc";
    EXPECT_FALSE(fs::exists(root() / "Balancer01.err"));

    pressKey(vk::F2);
    typeAndEnter({ { L"10", L"30", L"3000" } });
    ASSERT_TRUE(page().session().project().isRunComplete(0));
    pressKey(vk::Escape);
    processEvents();
    ASSERT_EQ(page().window(), nullptr);
    ASSERT_TRUE(fs::is_regular_file(root() / "Balancer01")) << "closing a changed project keeps it";
    EXPECT_TRUE(fs::is_regular_file(discCopy()));
    EXPECT_EQ(testing_support::readBytes(discCopy()), testing_support::readBytes(root() / "Balancer01"));
    EXPECT_TRUE(messages.empty()) << platform::toUtf8(messages.front());

    k6200::ProjectBalancer reopened;
    ASSERT_EQ(reopened.open(platform::widePath(root()), L"Balancer01"), 0);
    EXPECT_TRUE(reopened.isRunComplete(0)) << "the typed run is in the kept file";
}

INSTANTIATE_TEST_SUITE_P(Disc, BalancerDiscCopies, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "DataFolder" : "SeparateDisc"; });

TEST_F(ScreenModulBalancerTest, ARenameTheDataDiscCannotFollowGivesTheProjectItsOldName)
{
    ASSERT_TRUE(enterFromLauncher(fixture.window(), ModuleBalancer));
    std::vector<std::wstring> proposals;
    std::vector<QString> answers;
    DialogAnswerer answerer([&](QWidget& dialog) {
        if (auto* editor = dynamic_cast<CTextEditDlg*>(&dialog)) {
            proposals.push_back(editor->entryField().text().toStdWString());
            if (answers.empty()) {
                pressKey(vk::Escape);
                return;
            }
            editor->entryField().setText(answers.front());
            answers.erase(answers.begin());
            pressKey(vk::Return);
        } else if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
            messages.push_back(box->mainText());
            pressKey(vk::Return);
        }
    });
    const auto rename = [&](std::vector<QString> typed) {
        answers = std::move(typed);
        proposals.clear();
        messages.clear();
        return chooseMenuItem(page(), vk::F5, MenuProjectTexts.Rename.str());
    };
    answers = { QStringLiteral("Balancer01") };
    ASSERT_TRUE(chooseMenuItem(page(), vk::F5, MenuProjectTexts.New.str()));
    ASSERT_TRUE(fs::is_regular_file(disc() / "Orvbalancer" / "Balancer01"));
    std::ofstream(disc() / "Orvbalancer" / "Taken") << "a file of the PC program";

    // The unchanged name ends the rename.
    ASSERT_TRUE(rename({ QStringLiteral("Balancer01") }));
    EXPECT_EQ(proposals, (std::vector<std::wstring> { L"Balancer01" }));
    EXPECT_TRUE(messages.empty());

    // The disc holds the new name already: the local file keeps its old name and the editor comes back.
    ASSERT_TRUE(rename({ QStringLiteral("Taken") }));
    EXPECT_EQ(proposals, (std::vector<std::wstring> { L"Balancer01", L"Taken" }));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(fs::exists(root() / "Taken"));
    EXPECT_TRUE(fs::is_regular_file(root() / "Balancer01"));
    EXPECT_TRUE(fs::is_regular_file(disc() / "Orvbalancer" / "Balancer01"));

    ASSERT_TRUE(rename({ QStringLiteral("Pump") }));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(fs::is_regular_file(root() / "Pump"));
    EXPECT_TRUE(fs::is_regular_file(disc() / "Orvbalancer" / "Pump"));
    EXPECT_FALSE(fs::exists(root() / "Balancer01"));
    EXPECT_EQ(page().list()->selectedText(), L"Pump");
}
