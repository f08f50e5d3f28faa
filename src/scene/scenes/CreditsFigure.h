#pragma once

#include <utility>
#include <vector>

namespace vantor {

// A fixed white line drawing painted over the finished picture on one day of the year
// (SceneManager::isCreditsDay). Its strokes are given in the 1024 x 768 design space and
// scaled to the target size; it is no scene object: it is never stored and takes no input.
class CreditsFigure {
public:
    using Point = std::pair<float, float>;

    // Offset 0, 0, design size 1024 x 768, scale 1, no strokes.
    CreditsFigure() = default;
    // The figure's strokes scaled to the target size and shifted by the offset.
    CreditsFigure(float offsetX, float offsetY, float targetWidth, float targetHeight);

    // A two-point stroke, scaled.
    void addSegment(float x1, float y1, float x2, float y2);
    // Every stroke as white lines 4 units wide through the current renderer.
    void draw() const;

    // The one figure the frame draw paints.
    static const CreditsFigure& instance();

    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float designWidth = 1024.0f;
    float designHeight = 768.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::vector<std::vector<Point>> polylines;
};

} // namespace vantor
