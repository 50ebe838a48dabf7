#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include <memory>
#include <string>

#include "ui/dialogs/MyDialog.h"

// Shows one picture that the caller drew beforehand, under a title, until the user confirms with
// Enter: the balancer's vector diagrams and total masses.
class DlgImage : public MyDialog {
public:
    // The dialog's rectangle in the main window.
    void setRect(int left, int top, int right, int bottom);
    void setTitle(std::wstring title) { title_ = std::move(title); }
    // Lays out and makes the picture, the size of the picture rectangle; the caller draws with the
    // painter, then runs the dialog. Null when the picture cannot be made: the dialog then shows
    // its title alone.
    QPainter* beginPicture();

    const QRect& titleRect() const { return titleRect_; }
    const QRect& pictureRect() const { return pictureRect_; }
    const QImage& picture() const { return picture_; }

protected:
    bool onInitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layout();

    std::wstring title_;
    std::wstring wrappedTitle_;
    QRect area_;
    QRect titleRect_;
    QRect pictureRect_;
    QImage picture_;
    std::unique_ptr<QPainter> painter_;
};
