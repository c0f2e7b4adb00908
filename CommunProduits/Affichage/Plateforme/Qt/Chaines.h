#pragma once

// Included only by the layer's .cpp files.
#include <QString>

#include "CommunProduits/Base/String.h"

// Both hold UTF-16: the units are copied as they are, without transcoding.
inline QString EnQString(StringView ATexte) {
  return QString(reinterpret_cast<const QChar*>(ATexte.data()), static_cast<qsizetype>(ATexte.size()));
}

inline String DepuisQString(const QString& ATexte) {
  return String(reinterpret_cast<const char16_t*>(ATexte.utf16()), static_cast<size_t>(ATexte.size()));
}
