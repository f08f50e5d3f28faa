/*
 * Compares what was written with what was read back, member by member, the read value first and
 * the written one as the expected second. EXPECT checks go on after a mismatch, so one run can
 * report several differing members. Objects reached through pointers are compared by class and
 * name only, not by their contents.
 */
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include <SDL/SDL_video.h>
#include <gtest/gtest.h>

#include "scene/base/Vectors.h"
#include "scene/object/Serializable.h"
#include "support/DynamicType.h"

// Field-by-field expectations shared by the persistence tests of the object families.
namespace vantor::test {

inline void expectSameRoot(const Serializable& written, const Serializable& read)
{
    EXPECT_EQ(read.name_, written.name_);
    EXPECT_EQ(read.type_, written.type_);
    EXPECT_EQ(read.flags_, written.flags_);
    EXPECT_EQ(read.status_, written.status_);
}

// Both null, or both there as the same class with the same name.
inline void expectSameObject(const Serializable* written, const Serializable* read, const char* what)
{
    SCOPED_TRACE(what);
    // Ends this function when just one side is null, before the dereferences below; the calling
    // test goes on.
    ASSERT_EQ(read == nullptr, written == nullptr);
    if (written == nullptr)
        return;
    EXPECT_EQ(test::dynamicType(read), test::dynamicType(written));
    EXPECT_EQ(read->name_, written->name_);
}

template <class T>
inline void expectSameObjects(const std::vector<T*>& written, const std::vector<T*>& read, const char* what)
{
    // A differing length stops here, since read[i] could otherwise run past the end.
    ASSERT_EQ(read.size(), written.size()) << what;
    for (std::size_t i = 0; i < written.size(); ++i)
        expectSameObject(written[i], read[i], what);
}

inline void expectSameRect(const SDL_Rect& written, const SDL_Rect& read)
{
    EXPECT_EQ(read.x, written.x);
    EXPECT_EQ(read.y, written.y);
    EXPECT_EQ(read.w, written.w);
    EXPECT_EQ(read.h, written.h);
}

inline void expectSameVector(const Vector2d& written, const Vector2d& read)
{
    EXPECT_EQ(read.x_, written.x_);
    EXPECT_EQ(read.y_, written.y_);
}

// Returns the pointer it got, so an object can be named within an expression; it must not be null.
template <class T>
T* named(T* object, const std::string& name)
{
    object->name_ = name;
    return object;
}

} // namespace vantor::test
