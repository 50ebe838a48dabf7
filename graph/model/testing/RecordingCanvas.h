/*
 * Each drawing override writes its arguments into one line of text and hands it to record, which
 * appends it together with the state the base class reports at that moment. The order of the list
 * is therefore the order of drawing, and a test can check both what was drawn and with which pen
 * or font. Setting a pen, brush or font adds no entry of its own; it shows only in the entries
 * that follow. The counting class takes the same calls but builds no text, so a benchmark is not
 * measuring string formatting.
 */
#pragma once

// Canvases for tests and benchmarks of the drawing routines: one that records every call as a
// short text with the pen, brush and font in effect, and one that only counts the calls.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "graph/model/Canvas.h"

// The state is held by value, so an entry keeps the pen and font of its own call even when the
// routine changes or restores them later.
struct DrawCall {
    std::string op; // "move 1,2", "line 3,4", "rect 0,0,10,10", "text 5,6 abc" ...
    DrawPen pen;
    DrawBrush brush;
    GraphFont font;
    uint32_t textColour;
    bool opaque; // the text background
};

class RecordingCanvas : public Canvas {
public:
    using Canvas::Canvas;

    std::vector<DrawCall> calls;
    // What canXor answers. It starts false, so a routine that asks takes its path without
    // exclusive-or unless the test sets this first.
    bool xorAvailable = false;

    // The texts of the calls alone, for comparing with a table.
    std::vector<std::string> ops() const
    {
        std::vector<std::string> out;
        out.reserve(calls.size());
        for (const DrawCall& c : calls) {
            out.push_back(c.op);
        }
        return out;
    }
    // The calls whose text begins with the prefix.
    std::vector<std::string> ops(std::string_view prefix) const
    {
        // The match is on plain leading characters: "text" also finds "textin" and "clip" also
        // finds "clippolygon", while "text " with the space finds only the former. Positions in
        // this result no longer match positions in calls, as they do for the unfiltered list.
        std::vector<std::string> out;
        for (const DrawCall& c : calls) {
            if (c.op.starts_with(prefix)) {
                out.push_back(c.op);
            }
        }
        return out;
    }

    void moveTo(int x, int y) override { record(fmt::format("move {},{}", x, y)); }
    void lineTo(int x, int y) override { record(fmt::format("line {},{}", x, y)); }
    // Every point brings its own leading space, giving "polyline 1,2 3,4"; an empty span leaves
    // the bare word.
    void polyline(std::span<const GraphPoint> points) override { record("polyline" + pointsText(points)); }
    void rectangle(const PixelRect& r) override { record("rect " + rectText(r)); }
    void ellipse(const PixelRect& r) override { record("ellipse " + rectText(r)); }
    void polygon(std::span<const GraphPoint> points) override { record("polygon" + pointsText(points)); }
    // Colours are padded to six hex digits, so 0xff reads "0000ff".
    void fillRect(const PixelRect& r, uint32_t colour) override { record(fmt::format("fill {} {:06x}", rectText(r), colour)); }
    void gradientRect(const PixelRect& r, uint32_t top, uint32_t bottom) override
    {
        record(fmt::format("gradient {} {:06x} {:06x}", rectText(r), top, bottom));
    }
    void setPixel(int x, int y, uint32_t colour) override { record(fmt::format("pixel {},{} {:06x}", x, y, colour)); }
    void text(int x, int y, std::wstring_view text, TextAlign align) override
    {
        // The alignment is written as its enum number before the text: "text 297,197 10 Hz" is the
        // text "Hz" with alignment 10.
        record(fmt::format("text {},{} {} {}", x, y, static_cast<int>(align), narrow(text)));
    }
    void textInRect(const PixelRect& box, std::wstring_view text, TextAlign align) override
    {
        record(fmt::format("textin {} {} {}", rectText(box), static_cast<int>(align), narrow(text)));
    }
    void clipRect(const PixelRect& r) override { record("clip " + rectText(r)); }
    void clipPolygon(std::span<const GraphPoint> points) override { record("clippolygon" + pointsText(points)); }
    void clearClip() override { record("noclip"); }
    bool canXor() const override { return xorAvailable; }
    void setXor(bool on) override { record(on ? "xor on" : "xor off"); }

private:
    void record(std::string op) { calls.push_back({ std::move(op), pen(), brush(), font(), textColour(), opaqueText() }); }
    // The four numbers are edges, not a position and a size.
    static std::string rectText(const PixelRect& r) { return fmt::format("{},{},{},{}", r.left, r.top, r.right, r.bottom); }
    static std::string pointsText(std::span<const GraphPoint> points)
    {
        std::string out;
        for (const GraphPoint& p : points) {
            out += fmt::format(" {},{}", p.x, p.y);
        }
        return out;
    }
    static std::string narrow(std::wstring_view text)
    {
        std::string out;
        for (wchar_t c : text) {
            // Characters outside ASCII become '?', so two texts that differ only in such
            // characters compare equal.
            out += c < 128 ? static_cast<char>(c) : '?';
        }
        return out;
    }
};

// Counts the calls and draws nothing: the cost of a drawing routine alone.
class CountingCanvas : public Canvas {
public:
    using Canvas::Canvas;

    long calls = 0;
    long checksum = 0; // keeps the optimiser from dropping the coordinates

    void moveTo(int x, int y) override { count(x + y); }
    void lineTo(int x, int y) override { count(x + y); }
    // Point lists add only their length, so the points themselves are not read here.
    void polyline(std::span<const GraphPoint> points) override { count(static_cast<long>(points.size())); }
    void rectangle(const PixelRect& r) override { count(r.left + r.bottom); }
    void ellipse(const PixelRect& r) override { count(r.left + r.bottom); }
    void polygon(std::span<const GraphPoint> points) override { count(static_cast<long>(points.size())); }
    void fillRect(const PixelRect& r, uint32_t) override { count(r.left + r.bottom); }
    void gradientRect(const PixelRect& r, uint32_t, uint32_t) override { count(r.left + r.bottom); }
    void setPixel(int x, int y, uint32_t) override { count(x + y); }
    void text(int x, int y, std::wstring_view, TextAlign) override { count(x + y); }
    void textInRect(const PixelRect& r, std::wstring_view, TextAlign) override { count(r.left + r.bottom); }
    // Clipping calls raise the count but leave the checksum as it was.
    void clipRect(const PixelRect&) override { count(0); }
    void clipPolygon(std::span<const GraphPoint>) override { count(0); }
    void clearClip() override { count(0); }

private:
    void count(long value)
    {
        ++calls;
        checksum += value;
    }
};
