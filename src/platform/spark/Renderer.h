#pragma once

#include <string>

#include "platform/spark/Registerable.h"
#include "platform/spark/Vector3D.h"

namespace SPK {

class Group;

enum BlendingMode {
    BLENDING_NONE = 0,
    BLENDING_ADD = 1,   // colours add up (glows)
    BLENDING_ALPHA = 2, // the usual see-through blending
};

enum RenderingHint { ALPHA_TEST = 1, DEPTH_TEST = 2, DEPTH_WRITE = 4 };

// Draws the particles of the groups it is given to.
class Renderer : public Registerable {
public:
    virtual void setBlending(BlendingMode blending) { blending_ = blending; }
    BlendingMode getBlending() const { return blending_; }
    virtual void render(const Group& group) = 0;

    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }
    void enableRenderingHint(RenderingHint hint, bool enable)
    {
        hints_ = enable ? (hints_ | hint) : (hints_ & ~static_cast<int>(hint));
    }
    bool isRenderingHintEnabled(RenderingHint hint) const { return (hints_ & hint) != 0; }

private:
    BlendingMode blending_ = BLENDING_NONE;
    bool active_ = true;
    int hints_ = DEPTH_TEST | DEPTH_WRITE;
};

enum TexturingMode { TEXTURE_NONE = 0, TEXTURE_2D = 1, TEXTURE_3D = 2 };

enum OrientationMode {
    FACING_CAMERA = 0,     // quads lie in the screen's plane
    DIRECTION_ALIGNED = 1, // the quad's height follows the particle's velocity
};

// The settings of a renderer that draws each particle as a quad of size x scale, textured
// with the whole texture or, with an atlas, with the cell of the particle's texture index
// (cells counted left to right, then top to bottom).
class QuadRendererInterface {
public:
    virtual ~QuadRendererInterface() = default;

    void setScale(float x, float y)
    {
        scaleX_ = x;
        scaleY_ = y;
    }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Cells across (x) and down (y); values below 1 count as 1.
    void setAtlasDimensions(int x, int y)
    {
        atlasX_ = x > 0 ? x : 1;
        atlasY_ = y > 0 ? y : 1;
    }
    int getAtlasDimensionX() const { return atlasX_; }
    int getAtlasDimensionY() const { return atlasY_; }
    void setTexturingMode(TexturingMode mode) { texturingMode_ = mode; }
    TexturingMode getTexturingMode() const { return texturingMode_; }
    // The device's texture-colour operation (modulate), as the device numbers it.
    void setTextureBlending(int value) { textureBlending_ = value; }
    int getTextureBlending() const { return textureBlending_; }

private:
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    int atlasX_ = 1;
    int atlasY_ = 1;
    TexturingMode texturingMode_ = TEXTURE_NONE;
    int textureBlending_ = 0;
};

class Oriented3DRendererInterface {
public:
    virtual ~Oriented3DRendererInterface() = default;
    void setOrientation(OrientationMode mode) { orientation_ = mode; }
    OrientationMode getOrientation() const { return orientation_; }

private:
    OrientationMode orientation_ = FACING_CAMERA;
};

} // namespace SPK
