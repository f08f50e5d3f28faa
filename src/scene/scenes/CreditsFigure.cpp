#include "scene/scenes/CreditsFigure.h"

#include <array>

#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"

namespace vantor {

namespace {

// A quill over an open book, in the 1024 x 768 design space: x1, y1, x2, y2.
constexpr std::array<std::array<float, 4>, 16> STROKES{{
    // the book's two pages
    {312.0f, 520.0f, 512.0f, 560.0f},
    {512.0f, 560.0f, 712.0f, 520.0f},
    {312.0f, 520.0f, 312.0f, 440.0f},
    {712.0f, 520.0f, 712.0f, 440.0f},
    {312.0f, 440.0f, 512.0f, 480.0f},
    {512.0f, 480.0f, 712.0f, 440.0f},
    {512.0f, 480.0f, 512.0f, 560.0f},
    // the quill's shaft and nib
    {560.0f, 470.0f, 680.0f, 210.0f},
    {560.0f, 470.0f, 552.0f, 490.0f},
    // the vane, left and right of the shaft
    {680.0f, 210.0f, 630.0f, 260.0f},
    {630.0f, 260.0f, 600.0f, 380.0f},
    {600.0f, 380.0f, 585.0f, 415.0f},
    {680.0f, 210.0f, 690.0f, 280.0f},
    {690.0f, 280.0f, 650.0f, 390.0f},
    {650.0f, 390.0f, 600.0f, 440.0f},
    // a line of writing
    {350.0f, 470.0f, 470.0f, 495.0f},
}};

// Built before the program's entry point runs, at the design size.
const CreditsFigure staticFigure(0.0f, 0.0f, 1024.0f, 768.0f);

} // namespace

CreditsFigure::CreditsFigure(float offsetX0, float offsetY0, float targetWidth, float targetHeight)
    : offsetX(offsetX0), offsetY(offsetY0), scaleX(targetWidth / designWidth), scaleY(targetHeight / designHeight)
{
    for (const auto& stroke : STROKES)
        addSegment(stroke[0], stroke[1], stroke[2], stroke[3]);
}

void CreditsFigure::addSegment(float x1, float y1, float x2, float y2)
{
    polylines.push_back({Point(x1 * scaleX, y1 * scaleY), Point(x2 * scaleX, y2 * scaleY)});
}

void CreditsFigure::draw() const
{
    RendererBase& renderer = getRenderer();
    for (const std::vector<Point>& line : polylines)
        for (std::size_t i = 1; i < line.size(); ++i)
            renderer.drawLine(line[i - 1].first + offsetX, line[i - 1].second + offsetY, line[i].first + offsetX,
                              line[i].second + offsetY, 4.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}

const CreditsFigure& CreditsFigure::instance()
{
    return staticFigure;
}

} // namespace vantor
