#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "ui/pictures/BitmapImage.h"

// A child window that plays a short picture sequence from a folder, looping forward or backward,
// and shows a blurred, lightened copy of the first picture while it is disabled. The owner makes
// it hidden and without size, loads it, and places it, which shows it at the size of its pictures.
class BitmapPlayer : public QWidget {
public:
    explicit BitmapPlayer(QWidget* parent);
    ~BitmapPlayer() override;

    // The pictures of the folder's size folder with the largest height not above the limit; the
    // disabled picture is made when asked. False, without pictures, when none could be loaded.
    bool load(const std::wstring& folder, int heightLimit, bool makeDisabledImage);
    void clearFrames();

    // From the first picture, one step every period; a disabled window only goes to the first.
    void play(bool backward, int periodMs);
    void stop();
    bool isPlaying() const { return timer_ != 0; }

    // The pictures' size as shown: scaled by fitInto.
    QSize frameSize() const;
    // Shows the pictures as large as the room holds them, keeping their shape: enlarged in a room
    // larger than the largest size folder, reduced in one narrower than they are; an empty room
    // shows them as they are.
    void fitInto(QSize room);
    int frameCount() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }
    bool hasDisabledImage() const { return disabledReady_; }
    const BitmapImage& disabledImage() const { return disabled_; }

    void centreAt(int x, int y);
    void placeBottomRightAt(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void makeDisabledImage();
    void stopTimer();

    std::vector<std::unique_ptr<BitmapImage>> frames_;
    BitmapImage disabled_;
    bool disabledReady_ = false;
    int current_ = 0;
    int timer_ = 0;
    bool backward_ = false;
    double scale_ = 1.0;
};
