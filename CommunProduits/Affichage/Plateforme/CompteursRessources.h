#pragma once

#include <cstdint>

// The live canvases (each with its own pen and brush), bitmaps and fonts of the process, as a
// Windows program's GDI object count. Any thread.
int32_t NombreObjetsGdiVivants();

// Inside the layer: GDI objects made (ADelta > 0) or freed.
void CompterObjetsGdi(int32_t ADelta);
