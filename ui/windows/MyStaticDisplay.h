#pragma once

#include <QFont>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A static text with its own colour and, unless transparent, its own background. Transparent ones
// let the parent's picture show through.
class MyStaticDisplay : public QWidget {
public:
    // Alignment of the text in the control: Qt alignment flags, and whether words wrap.
    struct Style {
        int alignment = Qt::AlignLeft | Qt::AlignTop;
        bool wordWrap = true;
    };
    static constexpr Style centred { Qt::AlignCenter, false };
    static constexpr Style leftNoWrap { Qt::AlignLeft | Qt::AlignTop, false };
    static constexpr Style leftCentredNoWrap { Qt::AlignLeft | Qt::AlignVCenter, false };

    explicit MyStaticDisplay(QWidget* parent = nullptr);

    // Without a background colour the control is transparent.
    void create(std::wstring_view text, QWidget* parent, const QFont& font, uint32_t textColour,
        std::optional<uint32_t> background, const QRect& rect, Style style);
    void setText(std::wstring_view text);
    // Shows or blanks the text without changing it.
    void setTextVisible(bool show);
    bool isTextVisible() const { return textShown_; }
    void setDisplayFont(const QFont& font);
    void setTextColour(uint32_t colour);
    int bottom() const { return geometry().bottom() + 1; }
    const std::wstring& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t textColour_ = 0;
    std::optional<uint32_t> background_;
    bool textShown_ = true;
    std::wstring text_;
    Style style_;
};
