#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Texte/OptionsComparaison.h"
#include "CommunProduits/Securite/Crypto/ValeurOffusquee.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"

// A password held obfuscated, compared exactly.
struct TypeMotDePasseOffusque : TValeurOffusqueeComparable<TypeMotDePasseOffusque> {
  static constexpr TCompareOptions kModeEnClair{};

  // Raises "Erreur de déssoffuscation." for a damaged value.
  String GetMotDePasseEnClair() const { return EnClair(); }
};
KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(TypeMotDePasseOffusque,
                                    (DefaultStringRepr(&KStringReprOctetsSecrets)),
                                    KZ_CHAMP(ValeurOffusquee), KZ_CHAMP(ModeComparaison))
// In remote calls: the obfuscated bytes, then the comparison mode.
KZ_ENREGISTREMENT_INVOCABLE(TypeMotDePasseOffusque, 16, (ValeurOffusquee, 0), (ModeComparaison, 8))
