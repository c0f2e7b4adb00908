#pragma once

// Included only by the layer's .cpp files.
#include <QList>
#include <QScreen>

// The screens in the layer's order: the one at the desktop's origin first (the primary), then the
// others from left to right and top to bottom.
QList<QScreen*> Ecrans();
