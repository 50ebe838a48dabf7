/*
 * Shows the state of a monitoring server in a window of fixed size and, in local mode, offers
 * buttons for its service. The poller's thread posts each decoded reply as a StatusEvent; event()
 * takes it on the window's thread, refreshes the buttons and fills the lists, so the poll thread
 * touches no widget. A click on a service button calls the host and then asks for an early poll,
 * whose update brings the buttons up to date. The poller is created after the widgets and stopped
 * before they are destroyed.
 */
#include "monitor/CR2600_MonitorDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

#include <ctime>

#include "monitor/model/MonitorHost.h"
#include "platform/ThreadHandOff.h"
#include "text/sections/MonitorTexts.h"
#include "ui/resources/QtDrawing.h"

namespace monitor {

namespace {

// A status reply decoded on the poll thread, on its way to the window's thread.
class StatusEvent : public QEvent {
public:
    explicit StatusEvent(StatusUpdate update)
        : QEvent(type())
        , update(std::move(update))
    {
    }
    static QEvent::Type type()
    {
        // Reached from the poll thread through the constructor and from the window's thread
        // through event(). A local static is initialised once even then, so both sides compare the
        // same number.
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
    StatusUpdate update;
};

// The window is laid out in dialog units of its font, as the dialog template gives it.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics metrics(font);
        const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The 52 letters divided by 26 give twice the average width, and adding 1 before halving
        // rounds it: 312 pixels give 12, then 13 / 2 = 6.
        baseX_ = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
        baseY_ = metrics.height();
    }
    QRect rect(int x, int y, int width, int height) const
    {
        // Multiplying before dividing keeps the precision. With bases 6 and 13, a button of 50 x
        // 14 units becomes 300 / 4 = 75 by 182 / 8 = 22 pixels, rounded down.
        return { x * baseX_ / 4, y * baseY_ / 8, width * baseX_ / 4, height * baseY_ / 8 };
    }

private:
    int baseX_ = 6;
    int baseY_ = 13;
};

// The status dots, 10 x 12 pixels: black, red, green, yellow, grey.
QIcon dotIcon(Dot dot)
{
    // Indexed by the value of Dot, so the order must follow that enumeration.
    static const QColor colours[] = { Qt::black, QColor(220, 0, 0), QColor(0, 170, 0), QColor(235, 200, 0), Qt::gray };
    QPixmap pixmap(10, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours[static_cast<int>(dot)]);
    painter.drawEllipse(QRectF(1, 2, 8, 8));
    return QIcon(pixmap);
}

QLabel* label(QWidget* parent, const std::wstring& text, const QRect& at)
{
    auto* widget = new QLabel(qText(text), parent);
    widget->setGeometry(at);
    // The template's width is measured for its own font; a wider substitute must not clip the text.
    widget->setMinimumWidth(widget->sizeHint().width());
    return widget;
}

QPushButton* button(QWidget* parent, const std::wstring& text, const QRect& at)
{
    auto* widget = new QPushButton(qText(text), parent);
    widget->setGeometry(at);
    // Disabled until refreshButtons() has a service state to go by. In watch-only mode it never
    // looks for one, and the constructor enables Exit alone.
    widget->setEnabled(false);
    return widget;
}

} // namespace

CR2600_MonitorDlg::CR2600_MonitorDlg(
    MonitorSettings settings, MonitorHost& host, uint16_t port, std::chrono::milliseconds period)
    : settings_(std::move(settings))
    , host_(host)
{
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    const DialogUnits units(font());
    setFixedSize(units.rect(0, 0, 519, 230).size());
    // The parameter has been moved from by now, so the member is read here and below.
    setWindowTitle(qText(settings_.caption(MonitorTexts.Caption)));

    stop_ = button(this, MonitorTexts.Stop, units.rect(459, 7, 50, 14));
    start_ = button(this, MonitorTexts.Start, units.rect(459, 27, 50, 14));
    runUnit_ = button(this, MonitorTexts.RunKestrelUnit, units.rect(459, 49, 50, 29));
    exit_ = button(this, MonitorTexts.Exit, units.rect(459, 90, 50, 14));
    exit_->setVisible(settings_.watchOnly);
    exit_->setEnabled(settings_.watchOnly);
    QObject::connect(stop_, &QPushButton::clicked, this, [this] { onStop(); });
    QObject::connect(start_, &QPushButton::clicked, this, [this] { onStart(); });
    QObject::connect(runUnit_, &QPushButton::clicked, this, [this] { onRunKestrelUnit(); });
    QObject::connect(exit_, &QPushButton::clicked, this, [this] { close(); });
    // Never shown: a service hook that asks the server to reboot its computer.
    debug_ = button(this, MonitorTexts.Debug, units.rect(459, 139, 50, 14));
    debug_->setVisible(false);
    QObject::connect(debug_, &QPushButton::clicked, this, [this] {
        // The connection is made before the poller exists, hence the test.
        if (poller_) {
            poller_->requestReboot();
        }
    });

    label(this, MonitorTexts.MeasuringBoards, units.rect(7, 7, 57, 8));
    boards_ = new QListWidget(this);
    boards_->setGeometry(units.rect(7, 19, 202, 163));
    boards_->setIconSize(QSize(10, 12));

    label(this, MonitorTexts.Multiplexer, units.rect(7, 185, 34, 8));
    multiplexer_ = new QLabel(this);
    multiplexer_->setGeometry(units.rect(7, 198, 202, 11));
    multiplexer_->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    label(this, MonitorTexts.LoopsAndRelays, units.rect(218, 7, 58, 8));
    loops_ = new QTableWidget(0, 5, this);
    loops_->setGeometry(units.rect(216, 19, 238, 163));
    loops_->setHorizontalHeaderLabels({ qText(MonitorTexts.ColumnId), qText(MonitorTexts.ColumnLoop),
        qText(MonitorTexts.ColumnRelay), qText(MonitorTexts.ColumnBin), qText(MonitorTexts.ColumnRst) });
    loops_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int widths[] = { 30, 80, 80, 80, 80 };
    for (int column = 0; column < 5; ++column) {
        loops_->setColumnWidth(column, widths[column]);
    }
    loops_->verticalHeader()->hide();
    loops_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
    loops_->setShowGrid(true);
    loops_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    loops_->setSelectionBehavior(QAbstractItemView::SelectRows);

    log_ = label(this, {}, units.rect(7, 214, 149, 9));

    log(MonitorTexts.MonitorStart);
    // Created last, because the thread starts polling inside this constructor and may post its
    // first update before the window's own constructor returns. That event waits in the queue
    // until the window's thread processes events.
    poller_ = std::make_unique<StatusPoller>(settings_.host(), port,
        [this](StatusUpdate update) {
            auto* event = new StatusEvent(std::move(update));
            platform::markHandedOver(event);
            // Qt owns the event from here on and deletes it after delivery, so it must not be
            // touched again.
            QCoreApplication::postEvent(this, event);
        },
        period);
}

// Joins the poll thread while the window is still whole, since the sink posts to this object until
// then.
CR2600_MonitorDlg::~CR2600_MonitorDlg() { poller_.reset(); }

bool CR2600_MonitorDlg::event(QEvent* event)
{
    // The counterpart of markHandedOver() in the sink; it comes before the update is read.
    platform::markTakenOver(event);
    if (event->type() == StatusEvent::type()) {
        refreshButtons();
        // The update lives inside the event, which Qt deletes after delivery, so showStatus() must
        // copy whatever it wants to keep.
        showStatus(static_cast<StatusEvent*>(event)->update);
        return true;
    }
    return QWidget::event(event);
}

void CR2600_MonitorDlg::closeEvent(QCloseEvent* event)
{
    // Waits for a poll in progress, then drops the updates still on their way.
    poller_->stop();
    // The thread has been joined by now, so no further update can be queued after this removal.
    QCoreApplication::removePostedEvents(this, StatusEvent::type());
    QWidget::closeEvent(event);
}

// The host's action returns at once, so the buttons refreshed here may still reflect the old
// state. The poll asked for at the end leads to another StatusEvent, and with it to another
// refresh.
void CR2600_MonitorDlg::onStop()
{
    log(MonitorTexts.StopMeasuring);
    host_.stopService();
    refreshButtons();
    poller_->refreshNow();
}

void CR2600_MonitorDlg::onStart()
{
    log(MonitorTexts.StartMeasuring);
    host_.startService();
    refreshButtons();
    poller_->refreshNow();
}

void CR2600_MonitorDlg::onRunKestrelUnit()
{
    host_.runUnitProgram(settings_.unitProgram);
    refreshButtons();
    poller_->refreshNow();
}

void CR2600_MonitorDlg::refreshButtons()
{
    if (settings_.watchOnly) {
        return;
    }
    const uint8_t bits = host_.serviceState();
    // The analyser is asked about only when the service is installed. An empty result leaves the
    // buttons as they were.
    const auto states = buttonRules(bits, bits != 0 && host_.analyserRunning());
    if (states) {
        start_->setEnabled(states->start);
        stop_->setEnabled(states->stop);
        runUnit_->setEnabled(states->runKestrelUnit);
    }
}

void CR2600_MonitorDlg::showStatus(const StatusUpdate& update)
{
    // Polls without an answer are counted too.
    ++updates_;
    log(update.serverAnswered ? MonitorTexts.StatusUpdated : MonitorTexts.ServerNotRunning);
    const StatusView& view = update.view;
    // The boards are rebuilt on each update, but the multiplexer line and the table change only
    // when the view carries them: an absent value keeps what was shown last, an empty one clears
    // it.
    boards_->clear();
    for (const BoardRow& row : view.boards) {
        boards_->addItem(new QListWidgetItem(dotIcon(row.dot), qText(row.text)));
    }
    if (view.multiplexer) {
        multiplexer_->setText(qText(*view.multiplexer));
    }
    if (view.loopsAndRelays) {
        const auto& rows = *view.loopsAndRelays;
        // Shrinking the table deletes the surplus rows. Further down, setItem() takes ownership of
        // the new cell and deletes the one it replaces.
        loops_->setRowCount(static_cast<int>(rows.size()));
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const LoopRelayRow& row = rows[static_cast<size_t>(i)];
            // Must stay in the order of the five column headers set in the constructor.
            const std::wstring* cells[] = { &row.id, &row.loop, &row.relay, &row.bin, &row.reset };
            for (int column = 0; column < 5; ++column) {
                loops_->setItem(i, column, new QTableWidgetItem(qText(*cells[column])));
            }
        }
    }
}

void CR2600_MonitorDlg::log(const std::wstring& text)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // The qualifier is needed: inside the class, logLine names the member that returns the label.
    log_->setText(qText(monitor::logLine(local, text)));
}

} // namespace monitor
