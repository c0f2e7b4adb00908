/*
 * Reads typed values out of a property tree by path. TrouverValeur gives null for an absent key,
 * so the caller's current value acts as the default.
 */
#include "CommunProduits/Affichage/Impression/LectureProprietes.h"

void LirePropriete(const TProprietes& AProps, StringView AChemin, int32_t& AValeur) {
  // The accessor runs before the assignment, so when it raises on a wrong kind, AValeur is
  // unchanged; the other overloads work the same way.
  if (const TypeValeurProp* valeur = AProps.TrouverValeur(AChemin)) AValeur = valeur->VInteger();
}

void LirePropriete(const TProprietes& AProps, StringView AChemin, uint32_t& AValeur) {
  if (const TypeValeurProp* valeur = AProps.TrouverValeur(AChemin)) AValeur = valeur->VCardinal();
}

void LirePropriete(const TProprietes& AProps, StringView AChemin, double& AValeur) {
  if (const TypeValeurProp* valeur = AProps.TrouverValeur(AChemin)) AValeur = valeur->VDouble();
}

void LirePropriete(const TProprietes& AProps, StringView AChemin, bool& AValeur) {
  if (const TypeValeurProp* valeur = AProps.TrouverValeur(AChemin)) AValeur = valeur->VBoolean();
}

void LirePropriete(const TProprietes& AProps, StringView AChemin, String& AValeur) {
  if (const TypeValeurProp* valeur = AProps.TrouverValeur(AChemin)) AValeur = valeur->VString();
}

const TProprietes* SousArbre(const TProprietes& AProps, StringView AChemin) {
  const TypeValeurProp* valeur = AProps.TrouverValeur(AChemin);
  // Points into AProps without a copy, so it is valid only while that tree lives unchanged.
  return valeur ? &valeur->VProprietes() : nullptr;
}
