#pragma once

#include "platform/d3d9/D3D9Types.h"

// Reference counting shared by every object of the software device: an object is made with
// one reference and destroys itself when the last one is released. The device holds a
// reference on every texture and vertex buffer bound to it, so releasing a bound resource
// never leaves the device with a dangling pointer.
class IUnknown9 {
public:
    IUnknown9() = default;
    IUnknown9(const IUnknown9&) = delete;
    IUnknown9& operator=(const IUnknown9&) = delete;

    UINT AddRef() { return ++references_; }
    UINT Release()
    {
        const UINT left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~IUnknown9() = default;

private:
    UINT references_ = 1;
};

// Releases a pointer held by the device or an owner and empties it.
template <class T>
inline void releaseAndClear(T*& object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}
