#pragma once

// Included only by the layer's .cpp files.
#include <QCursor>

#include <cstdint>

struct TCurseurQt {
  QCursor Curseur;
};

// The toolkit's cursor of a number: a standard shape, one of the screen's cursors, else the arrow.
QCursor CurseurQt(int16_t ACursor);
