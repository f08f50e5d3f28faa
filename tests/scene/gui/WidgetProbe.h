#pragma once

#include <string>
#include <vector>

#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"

namespace vantor::test {

// A widget's image that writes down what its widget asks of it: each draw (by name, into
// a shared log) and each move, and answers hit tests with a set rectangle.
class WidgetImage : public DynamicObject {
public:
    WidgetImage(const std::string& name, std::vector<std::string>* drawn)
        : Serializable(name), Blitable(name), DynamicObject(name), drawn_(drawn)
    {
    }

    bool draw(const SDL_Rect* /*clip*/) override
    {
        if (drawn_ != nullptr)
            drawn_->push_back(name_);
        return true;
    }
    bool drawClipped(const SDL_Rect* clip) override { return draw(clip); }
    bool isInside(int x, int y) const override { return hit_.contains(x, y); }
    double moveX(double dx) override
    {
        movedX_ += dx;
        return 0.0;
    }
    bool update(int dt) override
    {
        updated_ += dt;
        return true;
    }
    void sleep() override { ++slept_; }
    void wakeUp() override { ++woken_; }
    bool fadeIn(int ms) override
    {
        fadedInMs_ = ms;
        return true;
    }

    std::vector<std::string>* drawn_;
    Vector5d hit_;
    double movedX_ = 0.0;
    int updated_ = 0;
    int slept_ = 0;
    int woken_ = 0;
    int fadedInMs_ = -1;
};

// The events on the bus as "source kind" texts, in order; the bus is emptied.
inline std::vector<std::string> takeEvents()
{
    std::vector<std::string> texts;
    for (const Event& event : ObjectManager::getBus())
        texts.push_back(event.source_ + " " + std::to_string(static_cast<int>(event.type_)));
    ObjectManager::bus_.clear();
    return texts;
}

// A binding of the watched object's event kind to a method word, as level data holds it.
inline ObjEvCb binding(const std::string& object, int type, int target)
{
    ObjEvCb b;
    b.object_ = object;
    b.type_ = static_cast<ObjectEvent>(type);
    b.target_ = target;
    return b;
}

inline Event eventFrom(const std::string& source, int type, const std::string& value)
{
    return Event(source, static_cast<ObjectEvent>(type), 0, "", "", value);
}

} // namespace vantor::test
