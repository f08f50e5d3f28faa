#pragma once

#include <string>
#include <vector>

#include "scene/object/Placable.h"

namespace vantor::test {

// A placed scene object that writes every operation a command may call on it to a shared
// list ("box1.invoke", "box1.onLDown(10,20)") and then does what the root object does, so
// both the calls and their effect on the flags can be checked.
class CommandProbe : public virtual Placable {
public:
    static std::vector<std::string>& calls()
    {
        static std::vector<std::string> list;
        return list;
    }

    explicit CommandProbe(const std::string& name, const std::string& owner = std::string(), std::int32_t type = 0)
    {
        setName(name);
        setOwner(owner);
        setType(type);
    }
    ~CommandProbe() override { record("deleted"); }

    bool invoke() override { record("invoke"); return Placable::invoke(); }
    bool revoke() override { record("revoke"); return Placable::revoke(); }
    bool start() override { record("start"); return Placable::start(); }
    bool stop() override { record("stop"); return Placable::stop(); }
    bool reset() override { record("reset"); return Placable::reset(); }
    bool lock() override { record("lock"); return Placable::lock(); }
    bool disable() override { record("disable"); return Placable::disable(); }
    bool onMouseOut() override { record("onMouseOut"); return Placable::onMouseOut(); }
    bool isEntered() const override { return entered_; }
    bool onLDown(int x, int y) override { record(at("onLDown", x, y)); return true; }
    bool onLUp(int x, int y) override { record(at("onLUp", x, y)); return true; }
    bool onRDown(int x, int y) override { record(at("onRDown", x, y)); return true; }
    bool onRUp(int x, int y) override { record(at("onRUp", x, y)); return true; }

    bool entered_ = false;

private:
    static std::string at(const char* what, int x, int y)
    {
        return std::string(what) + "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
    void record(const std::string& what) const { calls().push_back(name_ + "." + what); }
};

} // namespace vantor::test
