#pragma once

#include <QWidget>

#include <functional>
#include <string>

#include "core/paths/PictureFile.h"
#include "text/lang/LocalizedText.h"
#include "ui/pictures/Picture.h"

// One tile of the launcher's grid: a skin background that follows the keyboard focus, the module's
// picture and its caption. A mouse press focuses it and tells the listener.
class Icon : public QWidget {
public:
    explicit Icon(int moduleId, QWidget* parent = nullptr);

    int moduleId() const { return moduleId_; }
    void setListener(std::function<void(Icon&)> listener) { listener_ = std::move(listener); }
    void setBackgrounds(const Picture* focused, const Picture* unfocused);
    bool loadPicture(const k6200::PictureFile& file);
    // The caption follows the language text it refers to.
    void setCaption(const LocalizedText* caption) { caption_ = caption; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int moduleId_;
    std::function<void(Icon&)> listener_;
    const Picture* focused_ = nullptr;
    const Picture* unfocused_ = nullptr;
    Picture picture_;
    const LocalizedText* caption_ = nullptr;
};
