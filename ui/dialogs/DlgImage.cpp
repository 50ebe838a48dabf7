/*
 * Shows a wrapped title above a picture that the caller paints beforehand. The order is setRect(),
 * then beginPicture(), which lays out the dialog and lends a painter on picture_, then opening,
 * which ends that painter so that paintEvent() can draw the image. The painter stays owned by the
 * dialog.
 */
#include "ui/dialogs/DlgImage.h"

#include "text/sections/ButtonsTexts.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

void DlgImage::setRect(int left, int top, int right, int bottom)
{
    // QRect corners are inclusive, so 10 to 110 becomes 10 to 109, a width of 100.
    area_ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void DlgImage::layout()
{
    const int width = area_.width();
    const int height = area_.height();
    wrappedTitle_ = title_;
    const int h = wrapText(GuiResources::instance().font(GuiFont::Dialog), wrappedTitle_, width - 10).height();
    titleRect_ = QRect(QPoint(5, 5), QPoint(width - 5 - 1, h + 5 - 1));
    pictureRect_ = QRect(QPoint(5, h + 10), QPoint(width - 5 - 1, height - 5 - 1));
}

QPainter* DlgImage::beginPicture()
{
    layout();
    // A QPainter must end before the image it paints on is replaced.
    painter_.reset();
    picture_ = QImage();
    if (pictureRect_.width() < 1 || pictureRect_.height() < 1)
        return nullptr;
    picture_ = QImage(pictureRect_.size(), QImage::Format_RGB32);
    if (picture_.isNull())
        return nullptr;
    picture_.fill(Qt::white);
    painter_ = std::make_unique<QPainter>(&picture_);
    return painter_.get();
}

bool DlgImage::onInitDialog()
{
    painter_.reset();
    // Needed when beginPicture() has not laid out the dialog yet; the title then shows without a
    // picture.
    if (titleRect_.isNull())
        layout();
    SoftKeyBar& keys = SoftKeyBar::keyboard();
    keys.reset(1);
    keys.setKey(softkeys::EnterKey, KeyPictureId::Start, &ButtonsTexts.Ok, true);
    keys.showPage(false);
    setGeometry(area_);
    return true;
}

void DlgImage::paintEvent(QPaintEvent*)
{
    const GuiResources& gui = GuiResources::instance();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QPen frame(toQColor(gui.colour(FixedColour::DialogFrame)), 3);
    frame.setJoinStyle(Qt::MiterJoin);
    painter.setPen(frame);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
    painter.setFont(gui.font(GuiFont::Dialog));
    painter.setPen(Qt::black);
    painter.drawText(titleRect_, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdWString(wrappedTitle_));
    if (!picture_.isNull())
        painter.drawImage(pictureRect_.topLeft(), picture_);
}
