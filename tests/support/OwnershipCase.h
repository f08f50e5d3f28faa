#pragma once

#include <functional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "scene/object/Serializable.h"

namespace vantor::test {

// Counts its own destruction; stands in for the objects a class owns or only refers to.
template <class Base>
class Counted : public Base {
public:
    explicit Counted(int& destroyed) : destroyed_(destroyed) {}
    ~Counted() override { ++destroyed_; }

private:
    int& destroyed_;
};

// One owner built from counted objects: those it owns and those it only refers to, which
// are returned in `others` for the test to free.
struct OwnershipCase {
    const char* name;
    std::function<Serializable*(int& destroyed, std::vector<Serializable*>& others)> make;
    int owned;
};

inline void PrintTo(const OwnershipCase& c, std::ostream* out)
{
    *out << c.name;
}

// Deleting the owner through the root deletes exactly what it owns, and nothing it only
// refers to.
inline void expectDeletesExactlyWhatItOwns(const OwnershipCase& c)
{
    int destroyed = 0;
    std::vector<Serializable*> others;
    Serializable* owner = c.make(destroyed, others);
    delete owner;
    EXPECT_EQ(destroyed, c.owned);
    for (Serializable* other : others)
        delete other;
    EXPECT_EQ(destroyed, c.owned + static_cast<int>(others.size()));
}

} // namespace vantor::test
