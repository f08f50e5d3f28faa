/*
 * Makes zero-filled vertex buffers and lets one lock at a time hand out a byte range of them.
 */
#include "platform/d3d9/Direct3DVertexBuffer9.h"

IDirect3DVertexBuffer9* IDirect3DVertexBuffer9::create(UINT length, DWORD /*usage*/, DWORD fvf, D3DPOOL /*pool*/)
{
    if (length == 0)
        return nullptr;
    return new IDirect3DVertexBuffer9(length, fvf);
}

HRESULT IDirect3DVertexBuffer9::Lock(UINT offset, UINT size, void** data, DWORD /*flags*/)
{
    if (data == nullptr || locked_ || offset > bytes_.size())
        return D3DERR_INVALIDCALL;
    if (size == 0)
        size = static_cast<UINT>(bytes_.size() - offset);
    // Comparing with the bytes left avoids the overflow offset + size could have; the offset check
    // above keeps the subtraction from wrapping.
    if (size > bytes_.size() - offset)
        return D3DERR_INVALIDCALL;
    *data = bytes_.data() + offset;
    locked_ = true;
    return D3D_OK;
}

HRESULT IDirect3DVertexBuffer9::Unlock()
{
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}
