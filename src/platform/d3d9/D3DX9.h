#pragma once

#include "platform/d3d9/D3D9Types.h"

// The few D3DX helpers the renderer builds its transforms with.
struct D3DXMATRIX : public D3DMATRIX {};

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
// Left-handed orthographic projection of the box [left, right] x [bottom, top] x [zn, zf]
// onto x, y in [-1, 1] and z in [0, 1].
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom, float top, float zn,
                                       float zf);
// out = a * b (row vectors: a is applied first).
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
