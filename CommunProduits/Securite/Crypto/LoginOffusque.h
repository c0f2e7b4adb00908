#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Texte/OptionsComparaison.h"
#include "CommunProduits/Securite/Crypto/ValeurOffusquee.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"

// A login held obfuscated, compared ignoring case.
struct TypeLoginOffusque : TValeurOffusqueeComparable<TypeLoginOffusque> {
  static constexpr TCompareOptions kModeEnClair{coIgnoreCase};

  // Raises "Erreur de déssoffuscation." for a damaged value.
  String GetLoginEnClair() const { return EnClair(); }
};
KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(TypeLoginOffusque,
                                    (DefaultStringRepr(&KStringReprOctetsSecrets)),
                                    KZ_CHAMP(ValeurOffusquee), KZ_CHAMP(ModeComparaison))
// In remote calls: the obfuscated bytes, then the comparison mode.
KZ_ENREGISTREMENT_INVOCABLE(TypeLoginOffusque, 16, (ValeurOffusquee, 0), (ModeComparaison, 8))
