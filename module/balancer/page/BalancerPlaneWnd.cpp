/*
 * Shows one correction plane: its measured vector, trial mass, influence values, balancing effect,
 * and either an animation or the correction pictures. The constructor makes the child fields once,
 * layoutFields places them for both the entry and the result layout, and refresh then shows those
 * the page needs, filled from the session. Typed text goes the other way: readField checks a
 * field, the validate methods mark what is wrong, and the store methods hand the numbers to the
 * session. The session also holds the current run and plane selection, so a change there needs a
 * new refresh.
 */
#include "module/balancer/page/BalancerPlaneWnd.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/balancer/ProjectBalancer.h"
#include "core/util/NoValue.h"
#include "core/util/NoValueMath.h"
#include "core/util/Printf.h"
#include "graph/QtGraphCanvas.h"
#include "module/balancer/model/BalanceResultPainter.h"
#include "module/balancer/model/BalancerEntryRanges.h"
#include "module/balancer/model/BalancerMessages.h"
#include "module/balancer/model/BalancerSession.h"
#include "module/balancer/page/BalancerAnimation.h"
#include "module/balancer/page/BalancerResult.h"
#include "text/format/BalancerEnumTexts.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/BalancerTexts.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

// The largest correction picture on the handheld's screen; a larger window shows it larger.
constexpr int largestPicture = 200;
constexpr int animationMeasuringMs = 50;
constexpr int animationMs = 100;
// The order is that of a result column from top to bottom, and layoutFields stacks the fields by
// these indexes. With an angle instead of blades, the first two hold angle and mass and the last
// two stay hidden.
enum ResultField { AngleOrBladeA = 0, MassA, BladeB, MassB };

// One font for the labels of every row: the large display font, or the largest smaller one in which
// the longest label stays narrower than the room a row gives its label, so that no label shrinks
// alone.
QFont labelFontFitting(const std::vector<std::wstring>& labels)
{
    const GuiResources& gui = GuiResources::instance();
    const int limit = gui.layout().pageArea.width() / 5;
    const auto fits = [&](const QFont& font) {
        return std::all_of(labels.begin(), labels.end(), [&](const std::wstring& label) { return lineWidth(font, label) < limit; });
    };
    const QFont& large = gui.font(GuiFont::LargeDisplay);
    // The font set's fonts are 8 pt and up, one point apart; the large display font is 14 pt.
    for (int index = 5; index > 0 && !fits(large); --index) {
        const QFont& smaller = gui.setFont(FontSetKind::Arial, index);
        if (fits(smaller)) {
            return smaller;
        }
    }
    return large;
}

std::wstring noValueText()
{
    // This is what graphNumberText writes for a missing value, so readField can take such text for
    // an empty field instead of a typing error.
    return graphNumberText(kNoValue);
}

uint32_t textColour()
{
    return GuiResources::instance().colour(FixedColour::Black);
}

uint32_t errorColour()
{
    return GuiResources::instance().scheme()[ColourScheme::TextError];
}

// A field shows its value in the normal colour, or in the error colour when the record marks it.
void showValue(Display3& field, const std::wstring& text, bool bad)
{
    field.label().setTextColour(textColour());
    // The fields are reused from run to run; an empty style sheet takes off an error colour left
    // by an earlier value.
    field.value().setStyleSheet(bad ? QStringLiteral("color: %1").arg(toQColor(errorColour()).name()) : QString());
    field.setValueText(text);
    field.show(true);
}

} // namespace

// One plane gets two result columns, for the correction with and without the trial mass; with two
// planes each panel has one. The fields start out read-only, and setEditable opens the ones a page
// lets the user type in.
BalancerPlaneWnd::BalancerPlaneWnd(QWidget* parent, k6200::BalancerSession& session, uint32_t plane)
    : QWidget(parent)
    , session_(session)
    , plane_(plane)
    , columnCount_(session.project().planeCount() == 1 ? 2 : 1)
{
    const GuiResources& gui = GuiResources::instance();
    // Two digits stand behind the influence labels here because setUnits can add two plane numbers
    // to them, and one font has to fit both forms.
    const QFont labelFont = labelFontFitting({ BalancerTexts.Trial.str(), BalancerTexts.RecommendedTrial.str(),
        BalancerTexts.Ampl.str(), BalancerTexts.Phase.str(), BalancerTexts.Speed.str(), BalancerTexts.DFA.str() + L"88:",
        BalancerTexts.DFP.str() + L"88:", BalancerTexts.Effect.str(), BalancerTexts.Quality.str() });
    const QFont& valueFont = gui.font(GuiFont::LargeDisplayBold);
    rowHeight_ = gui.fontHeight(GuiFont::LargeDisplayBold) + 4;
    const uint32_t text = textColour();
    const uint32_t white = gui.colour(FixedColour::White);
    const uint32_t focus = gui.colour(FixedColour::PaleYellow);
    title_.create(printfText(std::wstring_view(L"%s %d"), BalancerTexts.Plane.str(), static_cast<int32_t>(plane + 1)),
        this, gui.font(GuiFont::SmallBold), text, std::nullopt, QRect(), MyStaticDisplay::centred);
    const int labelWidth = k6200::balancerLabelWidth(QtTextMeasure(), GraphFont::Readout) + 4;
    const int valueWidth = lineWidth(valueFont, L"+88888.88");
    struct Named {
        Display3* field;
        const LocalizedText* label;
    };
    const Named named[] = {
        { &amplitude_, &BalancerTexts.Ampl },
        { &phase_, &BalancerTexts.Phase },
        { &speed_, &BalancerTexts.Speed },
        { &dfAmplitude_, &BalancerTexts.DFA },
        { &dfPhase_, &BalancerTexts.DFP },
        { &trial_, &BalancerTexts.Trial },
        { &recommended_, &BalancerTexts.RecommendedTrial },
        { &runLine_, nullptr },
        { &effect_, &BalancerTexts.Effect },
        { &quality_, &BalancerTexts.Quality },
    };
    for (const Named& n : named) {
        n.field->create(labelWidth, valueWidth, rowHeight_, this, valueFont, labelFont, text, focus, white,
            n.label != nullptr ? n.label->str() : std::wstring(), true);
        n.field->value().setReadOnly(true);
        // Click focus keeps the Tab key from visiting these fields; the parent window moves the
        // focus in the order that entryFields gives.
        n.field->value().setFocusPolicy(Qt::ClickFocus);
    }
    for (int j = 0; j < columnCount_; ++j) {
        auto column = std::make_unique<Column>();
        column->caption.create(L"", this, gui.font(GuiFont::SmallBold), text, std::nullopt, QRect(), MyStaticDisplay::centred);
        column->runCaption.create(L"", this, gui.font(GuiFont::SmallDialog), text, std::nullopt, QRect(), MyStaticDisplay::centred);
        for (Display3& field : column->fields) {
            field.create(labelWidth, valueWidth, rowHeight_, this, valueFont, labelFont, text, focus, white, L"", true);
            field.value().setReadOnly(true);
            field.value().setFocusPolicy(Qt::NoFocus);
        }
        column->picture = new BalancerResult(this);
        columns_.push_back(std::move(column));
    }
    animation_ = new BalancerAnimation(this);
    setAutoFillBackground(false);
}

BalancerPlaneWnd::~BalancerPlaneWnd() = default;

void BalancerPlaneWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const GuiResources& gui = GuiResources::instance();
    painter.fillRect(rect(), toQColor(gui.colour(FixedColour::White)));
    painter.setPen(toQColor(gui.colour(FixedColour::Silver)));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void BalancerPlaneWnd::resizeEvent(QResizeEvent*)
{
    // Positions come first: refresh loads the animation for animationArea_ and puts the pictures
    // into the squares set here.
    layoutFields();
    refresh(page_);
}

// Places both layouts at each resize, though a page shows only part of them. The trial rows go
// down from the title, the measurement rows up from the bottom edge, and the animation gets the
// space in between. moveTo hands back the lower edge of the placed row and moveToBottom the upper
// one, where the next row joins.
void BalancerPlaneWnd::layoutFields()
{
    const int w = width();
    const int h = height();
    const int titleHeight = GuiResources::instance().fontHeight(GuiFont::SmallBold) + 4;
    title_.setGeometry(2, 2, std::max(0, w - 4), titleHeight);
    int y = 2 + titleHeight;
    y = trial_.moveTo(4, w - 4, y);
    const int recommendedBottom = recommended_.moveTo(4, w - 4, y);
    int bottom = h - 2;
    bottom = quality_.moveToBottom(4, w - 4, bottom);
    effect_.moveToBottom(4, w - 4, bottom + rowHeight_);
    bottom = effect_.moveToBottom(4, w - 4, bottom);
    // The influence phase takes the row of effect_, and the influence amplitude takes that of
    // runLine_. With rows of 24 and h of 300, quality_ spans 274 to 298, effect_ and dfPhase_ 250
    // to 274, runLine_ and dfAmplitude_ 226 to 250. Shown together, the pairs would cover each
    // other.
    dfPhase_.moveToBottom(4, w - 4, bottom + rowHeight_);
    bottom = runLine_.moveToBottom(4, w - 4, bottom);
    dfAmplitude_.moveToBottom(4, w - 4, bottom + rowHeight_);
    bottom -= rowHeight_ / 2;
    bottom = speed_.moveToBottom(4, w - 4, bottom);
    bottom = phase_.moveToBottom(4, w - 4, bottom);
    const int amplitudeTop = amplitude_.moveToBottom(4, w - 4, bottom);
    // Inside the panel's frame.
    animationArea_ = QRect(2, recommendedBottom, std::max(0, w - 4), std::max(0, amplitudeTop - recommendedBottom));

    // Result columns: four fields from the bottom, the run caption on them, the column caption
    // under the title, the picture square in between.
    const int gap = 4;
    // For w of 400 and two columns this is (400 - 8 - 4) / 2 = 194, so the columns start at 4 and
    // 202 and the second ends at 396, 4 short of the edge.
    const int columnWidth = (w - 8 - gap * (columnCount_ - 1)) / columnCount_;
    int side = 0;
    for (int j = 0; j < columnCount_; ++j) {
        Column& column = *columns_[static_cast<size_t>(j)];
        const int left = 4 + j * (columnWidth + gap);
        int fieldBottom = h - 2;
        for (int f = 3; f >= 0; --f) {
            fieldBottom = column.fields[static_cast<size_t>(f)].moveToBottom(left, left + columnWidth, fieldBottom);
        }
        column.runCaption.setGeometry(left, fieldBottom - rowHeight_, columnWidth, rowHeight_);
        column.caption.setGeometry(left, 2 + titleHeight, columnWidth, rowHeight_);
        const int spaceTop = 2 + titleHeight + rowHeight_;
        const int spaceBottom = fieldBottom - rowHeight_;
        const int largest = static_cast<int>(largestPicture * GuiResources::instance().layout().scale);
        // The square is bounded by the column's width, the free height less a margin of 4, and the
        // scaled largest size. A width of 194 and a free height of 150 give 146; a panel too low
        // for a picture gives 0, not a negative side.
        side = std::max(0, std::min({ columnWidth, spaceBottom - spaceTop - 4, largest }));
        column.square = QRect(left + (columnWidth - side) / 2, spaceTop + (spaceBottom - spaceTop - side) / 2, side, side);
    }
    if (!columns_.empty()) {
        const QRect& first = columns_.front()->square;
        // The columns share width and height, so side from the last pass holds for the first one
        // too. This square is for a single plane whose result needs just one picture, set in the
        // middle of the panel.
        centredSquare_ = QRect((w - side) / 2, first.top(), side, side);
    }
}

bool BalancerPlaneWnd::isMeasured() const
{
    const int32_t selection = session_.planeSelection();
    return selection < 0 || selection == static_cast<int32_t>(plane_);
}

// Trial runs follow run 0 in plane order: run 1 has the mass on plane 0, run 2 on plane 1. Outside
// a trial run the answer is -1, which matches no panel.
int32_t BalancerPlaneWnd::trialPlane() const
{
    return session_.isTrialRun() ? session_.currentRun() - 1 : -1;
}

void BalancerPlaneWnd::setUnits()
{
    const k6200::BalancerSettings& settings = session_.project().settings();
    const std::wstring amplitudeUnit
        = unitLabelText(&settings.vibrationUnit, &settings.detector, nullptr, false, false, false, nullptr);
    amplitude_.setUnit(amplitudeUnit);
    phase_.setUnit(L"\u00B0");
    speed_.setUnit(unitText(&settings.speedUnit));
    dfAmplitude_.setUnit(k6200::influenceUnitText());
    dfPhase_.setUnit(L"\u00B0");
    trial_.setUnit(unitText(&settings.massUnit));
    recommended_.setUnit(unitText(&settings.massUnit));
    runLine_.setUnit(amplitudeUnit);
    effect_.setUnit(L"%");
    runLine_.setLabel(balancerRunText(0, false) + L":");
    // With two planes an influence value needs both numbers: first the plane with the trial mass,
    // then the plane of this panel. A mass on the second plane seen by the first panel gives the
    // digits 21.
    if (session_.project().planeCount() == 2 && trialPlane() >= 0) {
        const auto label = [&](const LocalizedText& text) {
            return printfText(std::wstring_view(L"%s%d%d:"), text.str(), trialPlane() + 1, static_cast<int32_t>(plane_ + 1));
        };
        dfAmplitude_.setLabel(label(BalancerTexts.DFA));
        dfPhase_.setLabel(label(BalancerTexts.DFP));
    } else {
        dfAmplitude_.setLabel(BalancerTexts.DFA.str() + L":");
        dfPhase_.setLabel(BalancerTexts.DFP.str() + L":");
    }
}

void BalancerPlaneWnd::showVectors(bool shown)
{
    amplitude_.show(shown);
    phase_.show(shown);
    speed_.show(shown);
}

// Called on each refresh, so fields opened for one page are closed again on the next; on the run
// and result pages all six are read-only.
void BalancerPlaneWnd::setEditable(int32_t page)
{
    for (Display3* field : { &amplitude_, &phase_, &speed_ }) {
        field->value().setReadOnly(page != k6200::ValuesPage);
    }
    for (Display3* field : { &dfAmplitude_, &dfPhase_ }) {
        field->value().setReadOnly(page != k6200::InfluencePage);
    }
    trial_.value().setReadOnly(page != k6200::TrialMassPage);
}

// The order is the one in which the parent window steps the focus. On the trial mass page only the
// panel that carries the mass offers a field, and pages without typing give an empty list.
std::vector<MyDisplay*> BalancerPlaneWnd::entryFields(int32_t page)
{
    switch (page) {
    case k6200::TrialMassPage:
        return trialPlane() == static_cast<int32_t>(plane_) ? std::vector<MyDisplay*> { &trial_.value() }
                                                             : std::vector<MyDisplay*> {};
    case k6200::ValuesPage:
        return { &amplitude_.value(), &phase_.value(), &speed_.value() };
    case k6200::InfluencePage:
        return { &dfAmplitude_.value(), &dfPhase_.value() };
    default:
        return {};
    }
}

// Hides what an earlier page may have left, then shows the fields of the new one. The amplitude,
// phase and speed fields are not in the hiding loops, so each page branch has to show or hide them
// itself.
void BalancerPlaneWnd::refresh(int32_t page)
{
    page_ = page;
    setEditable(page);
    for (auto& column : columns_) {
        column->caption.hide();
        column->runCaption.hide();
        for (Display3& field : column->fields) {
            field.show(false);
        }
        column->picture->hide();
    }
    for (Display3* field : { &dfAmplitude_, &dfPhase_, &trial_, &recommended_, &runLine_, &effect_, &quality_ }) {
        field->show(false);
    }
    setUnits();
    const bool trialPanel = trialPlane() == static_cast<int32_t>(plane_);
    double amplitude = kNoValue;
    double phase = kNoValue;
    double speed = kNoValue;
    session_.runVector(plane_, amplitude, phase, speed);
    setEnabled(true);
    switch (page) {
    case k6200::TrialMassPage:
        showVectors(false);
        if (trialPanel) {
            showValue(trial_, graphNumberText(session_.trialMassWeight(plane_)), false);
            showValue(recommended_, graphNumberText(session_.recommendedTrialMass()), false);
        }
        chooseAnimation();
        break;
    case k6200::ValuesPage:
        showValue(amplitude_, graphNumberText(amplitude), false);
        showValue(phase_, phaseText(phase), false);
        showValue(speed_, graphNumberText(speed), false);
        chooseAnimation();
        break;
    case k6200::InfluencePage: {
        showVectors(false);
        int32_t trial = -1;
        double dfAmplitude = kNoValue;
        double dfPhase = kNoValue;
        session_.influence(plane_, trial, dfAmplitude, dfPhase);
        showValue(dfAmplitude_, graphNumberText(dfAmplitude), false);
        showValue(dfPhase_, phaseText(dfPhase), false);
        chooseAnimation();
        break;
    }
    case k6200::RunPage:
        showRunPage();
        break;
    case k6200::ResultPage:
        showResultPage();
        break;
    default:
        break;
    }
}

void BalancerPlaneWnd::showRunPage()
{
    chooseAnimation();
    const k6200::ProjectBalancer& project = session_.project();
    const int32_t run = session_.currentRun();
    double amplitude = kNoValue;
    double phase = kNoValue;
    double speed = kNoValue;
    session_.runVector(plane_, amplitude, phase, speed);
    const std::array<bool, 4> marks = project.getRecordMarks(run, plane_);
    const bool complete = project.isRecordComplete(run, plane_);
    // The marks count only for a complete record, so a partly filled one is not coloured. Marks 0
    // to 2 belong to amplitude, phase and speed; mark 3 covers both influence fields.
    showValue(amplitude_, graphNumberText(amplitude), complete && marks[0]);
    showValue(phase_, phaseText(phase), complete && marks[1]);
    showValue(speed_, graphNumberText(speed), complete && marks[2]);
    if (session_.isTrialRun()) {
        int32_t trial = -1;
        double dfAmplitude = kNoValue;
        double dfPhase = kNoValue;
        session_.influence(plane_, trial, dfAmplitude, dfPhase);
        showValue(dfAmplitude_, graphNumberText(dfAmplitude), complete && marks[3]);
        showValue(dfPhase_, phaseText(dfPhase), complete && marks[3]);
    }
    double initial = kNoValue;
    double reduction = kNoValue;
    double grade = kNoValue;
    // While measuring, results of the stored record would stand next to live values, so they stay
    // hidden until a refresh after the measurement.
    if (!measuring_ && project.getBalancingResult(run, plane_, initial, reduction, grade)) {
        showValue(runLine_, graphNumberText(initial), false);
        showValue(effect_, graphNumberText(reduction), false);
        // A result can come without a grade; the row is then blank instead of showing the no-value
        // text.
        showValue(quality_, isNoValue(grade) ? std::wstring() : graphNumberText(grade), false);
    }
    if (trialPlane() == static_cast<int32_t>(plane_)) {
        showValue(trial_, graphNumberText(session_.trialMassWeight(plane_)), false);
        showValue(recommended_, graphNumberText(session_.recommendedTrialMass()), false);
    }
    const bool measured = isMeasured();
    for (Display3* field : { &amplitude_, &phase_, &speed_, &dfAmplitude_, &dfPhase_, &runLine_, &effect_, &quality_ }) {
        field->enable(measured);
    }
    if (animation_ != nullptr) {
        animation_->setEnabled(measured);
    }
}

// Fills one column from the session, through the trial-kept calls or the plain ones. With fewer
// than 3 blades it shows an angle and one mass; from 3 blades on, two blade numbers with a mass
// each. The session call also sets clockwise, which goes on to the picture together with the angle
// or blades.
void BalancerPlaneWnd::showResultColumn(Column& column, bool trialKept)
{
    const k6200::BalancerSettings& settings = session_.project().settings();
    column.fields[AngleOrBladeA].show(true);
    column.fields[MassA].show(true);
    bool clockwise = true;
    if (settings.bladeCount < 3) {
        double mass = kNoValue;
        double angle = kNoValue;
        if (trialKept) {
            session_.correctionMassTrialKept(plane_, mass, angle, clockwise);
        } else {
            session_.correctionMass(plane_, mass, angle, clockwise);
        }
        column.fields[AngleOrBladeA].setAll(BalancerTexts.Angle.str(), phaseText(angle), L"\u00B0");
        column.fields[MassA].setAll(BalancerTexts.Weight.str(), graphNumberText(mass), unitText(&settings.massUnit));
        column.fields[BladeB].clear();
        column.fields[MassB].clear();
        column.picture->drawMass(angle, clockwise);
    } else {
        double massA = kNoValue;
        double massB = kNoValue;
        int32_t bladeA = 1;
        int32_t bladeB = 1;
        if (trialKept) {
            session_.correctionBladesTrialKept(plane_, massA, massB, bladeA, bladeB, clockwise);
        } else {
            session_.correctionBlades(plane_, massA, massB, bladeA, bladeB, clockwise);
        }
        const std::wstring massUnit = unitText(&settings.massUnit);
        column.fields[AngleOrBladeA].setAll(BalancerTexts.Blade.str(), std::to_wstring(bladeA), L"");
        column.fields[MassA].setAll(BalancerTexts.Weight.str(), graphNumberText(massA), massUnit);
        column.fields[BladeB].setAll(BalancerTexts.Blade.str(), std::to_wstring(bladeB), L"");
        column.fields[MassB].setAll(BalancerTexts.Weight.str(), graphNumberText(massB), massUnit);
        column.fields[BladeB].show(true);
        column.fields[MassB].show(true);
        column.picture->drawBlades(settings.bladeCount, bladeA, bladeB, clockwise);
    }
    column.picture->show();
}

void BalancerPlaneWnd::showResultPage()
{
    showVectors(false);
    // The correction pictures take the room of the mounting animation.
    stopAnimation();
    if (animation_ != nullptr) {
        animation_->hide();
    }
    const k6200::ProjectBalancer& project = session_.project();
    const k6200::BalancerSettings& settings = project.settings();
    const int32_t run = session_.currentRun();
    const uint32_t planes = project.planeCount();
    Column& first = *columns_.front();
    std::wstring caption;
    // With two planes, run 2 has its trial mass on the second plane, and the caption tells from
    // trialMassKept which case the single column stands for.
    if (planes == 2 && run == 2) {
        caption = (settings.trialMassKept == 1 ? BalancerTexts.WithTrial : BalancerTexts.WithoutTrial).str();
    }
    uint32_t kind = 0;
    uint32_t trim = 0;
    // The caption is for the run that follows this one, hence run + 1; a trim of 0 leaves it
    // blank.
    project.getRunKind(run + 1, kind, trim);
    const std::wstring runCaption = trim != 0 ? balancerRunText(static_cast<int32_t>(kind), true) : std::wstring();
    showResultColumn(first, false);
    // columns_[1] exists only when the job has one plane, so that test must stay in front of its
    // use.
    const bool kept = planes == 1 && project.hasTrialKeptResult(run);
    if (kept) {
        Column& second = *columns_[1];
        first.caption.setText(BalancerTexts.WithoutTrial.str());
        second.caption.setText(BalancerTexts.WithTrial.str());
        for (Column* column : { &first, &second }) {
            column->runCaption.setText(runCaption);
            column->caption.show();
            column->runCaption.show();
            column->picture->setGeometry(column->square);
        }
        showResultColumn(second, true);
    } else {
        first.caption.setText(caption);
        first.runCaption.setText(runCaption);
        first.caption.show();
        first.runCaption.show();
        first.picture->setGeometry(planes == 1 ? centredSquare_ : first.square);
    }
}

// Picks the picture sequence for this plane and starts it. A plane that is not measured gets no
// trial mass and no movie, and is drawn grey. Repeated refreshes come through here with a sequence
// perhaps still running, hence the stop before loading.
void BalancerPlaneWnd::chooseAnimation()
{
    if (animation_ == nullptr) {
        return;
    }
    const k6200::BalancerSettings& settings = session_.project().settings();
    const bool measured = isMeasured();
    const int32_t trial = measured ? trialPlane() : -1;
    const bool movie = measured && measuring_;
    animation_->stop();
    // load has to run first, because noAnimation() reports what that call found for the job.
    if (!animation_->load(animationArea_.size(), !measured, settings, false, plane_, trial, movie)
        || animation_->noAnimation()) {
        animation_->hide();
        return;
    }
    animation_->setEnabled(measured);
    animation_->centreAt(animationArea_.center().x(), animationArea_.center().y());
    animation_->play(settings, movie ? animationMeasuringMs : animationMs);
}

void BalancerPlaneWnd::stopAnimation()
{
    if (animation_ != nullptr) {
        animation_->stop();
    }
}

// Has three outcomes. Empty text or the no-value text passes with value at kNoValue; a number in
// range passes with value set to it; anything else marks the field and returns false, with value
// again at kNoValue.
bool BalancerPlaneWnd::readField(MyDisplay& field, double& value, const std::function<bool(double)>& inRange) const
{
    value = kNoValue;
    const std::wstring text = field.displayText();
    if (text == noValueText() || text.empty()) {
        return true;
    }
    const double typed = field.value();
    if (isNoValue(typed) || !inRange(typed)) {
        field.showInvalid();
        return false;
    }
    value = typed;
    return true;
}

// Reads each field for its check alone and throws the number away. readField stands before the &&
// so that three wrong fields are all marked in one go, not just the first.
bool BalancerPlaneWnd::validateValues()
{
    const k6200::Unit speedUnit = session_.project().settings().speedUnit;
    double value = 0.0;
    bool valid = readField(amplitude_.value(), value, k6200::amplitudeInRange);
    valid = readField(phase_.value(), value, k6200::phaseInRange) && valid;
    valid = readField(speed_.value(), value, [&](double v) { return k6200::speedInRange(v, speedUnit); }) && valid;
    return valid;
}

bool BalancerPlaneWnd::validateInfluence()
{
    double value = 0.0;
    bool valid = readField(dfAmplitude_.value(), value, k6200::influenceAmplitudeInRange);
    valid = readField(dfPhase_.value(), value, k6200::phaseInRange) && valid;
    return valid;
}

// Reads the fields afresh and does not look at readField's answer: an empty or refused field is
// stored as kNoValue. Callers that want refused text to stop the storing run validateValues first.
void BalancerPlaneWnd::storeValues(const FILETIME& time)
{
    const k6200::Unit speedUnit = session_.project().settings().speedUnit;
    double amplitude = kNoValue;
    double phase = kNoValue;
    double speed = kNoValue;
    readField(amplitude_.value(), amplitude, k6200::amplitudeInRange);
    readField(phase_.value(), phase, k6200::phaseInRange);
    readField(speed_.value(), speed, [&](double v) { return k6200::speedInRange(v, speedUnit); });
    session_.storeValues(plane_, time, true, amplitude, normalizeAngle180(phase), speed);
}

void BalancerPlaneWnd::storeInfluence(const FILETIME& time)
{
    double amplitude = kNoValue;
    double phase = kNoValue;
    readField(dfAmplitude_.value(), amplitude, k6200::influenceAmplitudeInRange);
    readField(dfPhase_.value(), phase, k6200::phaseInRange);
    // The phase is normalised only here, after the range check has seen the number as typed.
    session_.setInfluence(plane_, time, amplitude, normalizeAngle180(phase));
}

// Panels without the trial mass have nothing to store and answer true, so they do not hold up the
// parent's combined answer. On the trial plane a refused number leaves the session's mass
// untouched, whereas an empty field passes and hands over kNoValue.
bool BalancerPlaneWnd::storeTrialMass()
{
    if (trialPlane() != static_cast<int32_t>(plane_)) {
        return true;
    }
    const k6200::Unit massUnit = session_.project().settings().massUnit;
    double mass = kNoValue;
    if (!readField(trial_.value(), mass, [&](double v) { return k6200::trialMassInRange(v, massUnit); })) {
        return false;
    }
    session_.setTrialMassWeight(plane_, mass);
    return true;
}

// Changes only the text of the three fields; visibility and colour stay as the last refresh left
// them. When the session has no live values for this plane, the old text remains.
void BalancerPlaneWnd::showLiveValues()
{
    double amplitude = kNoValue;
    double phase = kNoValue;
    double speed = kNoValue;
    bool low = false;
    bool high = false;
    if (!session_.liveValues(plane_, amplitude, phase, speed, low, high)) {
        return;
    }
    amplitude_.setValueText(graphNumberText(amplitude));
    phase_.setValueText(phaseText(phase));
    speed_.setValueText(graphNumberText(speed));
}
