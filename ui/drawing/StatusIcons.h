#pragma once

#include <QRect>

#include <string_view>
#include <vector>

class BitmapImage;
class QBrush;
class QPainter;

// Drawing objects that the fault-source graph places on its surface: a picture with an optional
// selection frame, a picture with a text over a 20-step level meter, a picture with texts and an
// ISO 10816 zone disc, and a pie chart of a few shares. The owner lays them out and draws them into
// its own picture.
class DisplayObject {
public:
    virtual ~DisplayObject() = default;
    // The inner rectangle shrinks by 3 pixels on each side while the object is selected.
    virtual void layout(const QRect& rect);
    const QRect& rect() const { return rect_; }
    const QRect& inner() const { return inner_; }
    bool isSelected() const { return selected_; }

protected:
    QRect rect_;
    QRect inner_;
    bool selected_ = false;
};

class DisplayIcon : public DisplayObject {
public:
    // Not owned; none allowed. Drawn stretched with black transparent.
    void setPicture(const BitmapImage* picture) { picture_ = picture; }
    // A change lays the object out again in its rectangle.
    void setSelected(bool selected);
    void layout(const QRect& rect) override;
    void draw(QPainter& painter) const;
    // Where the picture is drawn.
    const QRect& pictureRect() const { return square_; }

protected:
    const BitmapImage* picture_ = nullptr;
    QRect square_;
};

// Twenty bars from green to red standing on the bottom edge, each a step higher than the last.
class LevelBars {
public:
    void setRect(const QRect& rect);
    // Bars below lit in their colours, the others in the scheme's unlit colour.
    void draw(QPainter& painter, int lit) const;
    QRect bar(int i) const;

private:
    QRect rect_;
    int stepWidth_ = 0;
    int widthRemainder_ = 0;
    int stepHeight_ = 0;
    int heightRemainder_ = 0;
};

class DisplayIconBars : public DisplayIcon {
public:
    // Set the selection first: a change of it does not redo the text line and the bars.
    void layoutWithText(const QRect& rect, bool textOnTop);
    void draw(QPainter& painter, std::wstring_view text, int lit) const;
    const LevelBars& bars() const { return bars_; }

private:
    QRect textRect_;
    LevelBars bars_;
};

class DisplayIconIso : public DisplayIcon {
public:
    void layout(const QRect& rect) override;
    // Zone 0 draws no disc; 2, 3 and 4 are "B", "C" and "D", any other "A".
    void draw(QPainter& painter, std::wstring_view first, std::wstring_view second, int zone) const;
    const QRect& disc() const { return disc_; }

private:
    QRect disc_;
};

// Shares as wedges counter-clockwise from the top; shares below 1.5 degrees are left to the next.
class PieChart {
public:
    void setRect(const QRect& rect);
    void setBrushes(std::vector<const QBrush*> brushes) { brushes_ = std::move(brushes); }
    void setValues(const std::vector<double>& values);
    void draw(QPainter& painter) const;
    const std::vector<double>& angles() const { return angles_; }

private:
    QRect square_;
    std::vector<double> angles_;
    std::vector<const QBrush*> brushes_;
};
