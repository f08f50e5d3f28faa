#include "scene/text/Dialog.h"

#include "scene/gui/Cursor.h"

namespace vantor {

Dialog::Dialog() = default;

Dialog::~Dialog()
{
    for (Serializable* piece : {static_cast<Serializable*>(frameTexture_), static_cast<Serializable*>(lineTop_),
                                static_cast<Serializable*>(lineBottom_), static_cast<Serializable*>(lineLeft_),
                                static_cast<Serializable*>(lineRight_), static_cast<Serializable*>(cornerLT_),
                                static_cast<Serializable*>(cornerLB_), static_cast<Serializable*>(cornerRT_),
                                static_cast<Serializable*>(cornerRB_)}) {
        if (piece == nullptr)
            continue;
        // The cursor keeps plain pointers to what lies under the pointer.
        Cursor::forget(piece);
        delete piece;
    }
}

} // namespace vantor
