#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d9/Direct3DResource9.h"

// A vertex buffer in system memory: Lock hands out a part of it, DrawPrimitive reads it
// through the stream it is bound to.
class IDirect3DVertexBuffer9 : public IUnknown9 {
public:
    // Null for an empty length.
    static IDirect3DVertexBuffer9* create(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

    // Size 0 locks everything from the offset to the end.
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();

    // --- for the device ---
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t length() const { return bytes_.size(); }
    DWORD fvf() const { return fvf_; }
    bool isLocked() const { return locked_; }

private:
    IDirect3DVertexBuffer9(UINT length, DWORD fvf) : bytes_(length, 0), fvf_(fvf) {}
    ~IDirect3DVertexBuffer9() override = default;

    std::vector<std::uint8_t> bytes_;
    DWORD fvf_;
    bool locked_ = false;
};
