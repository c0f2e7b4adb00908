#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Texte/OptionsComparaison.h"
#include "CommunProduits/Securite/Crypto/ValeurOffusquee.h"

// A login held obfuscated, compared ignoring case.
struct TypeLoginOffusque : TValeurOffusqueeComparable<TypeLoginOffusque> {
  static constexpr TCompareOptions kModeEnClair{coIgnoreCase};

  // Raises "Erreur de déssoffuscation." for a damaged value.
  String GetLoginEnClair() const { return EnClair(); }
};
