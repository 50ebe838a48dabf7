#pragma once

// The picture-and-meter widget of the lubrication page: the oiler picture of the state (green,
// or a frame of the yellow or red animation) beside a meter of 20 rising bars.

#include "graph/model/OilMeter.h"
#include "ui/pictures/EmfImage.h"
#include "ui/windows/WindowBases.h"

class CGraphOil : public CWndDoubleBuffer {
public:
    explicit CGraphOil(QWidget* parent = nullptr);

    // The eleven oiler drawings from the program's picture folder.
    void loadPictures();
    void choosePictures(OilPictureSet set) { set_ = set; }
    void setValue(double value) { value_ = value; }
    // Every lit bar in the first meter colour.
    void setLow(bool low) { low_ = low; }
    void drawPicture(int frame);
    void drawMeter();

    const QRect& pictureRect() const { return pictureRect_; }
    const QRect& meterRect() const { return meterRect_; }

protected:
    void onResize(int cx, int cy) override;
    void drawBuffer(QPainter& painter) override;

private:
    void paintPicture(QPainter& painter, int frame) const;
    void paintMeter(QPainter& painter) const;

    EmfImageList green_;
    EmfImageList yellow_;
    EmfImageList red_;
    OilPictureSet set_ = OilPictureSet::None;
    double value_ = 0.0;
    bool low_ = false;
    QRect pictureRect_;
    QRect meterRect_;
};
