#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/Texte/OptionsComparaison.h"

// A password held obfuscated, compared exactly. Value type; the hexadecimal form is described in
// ValeurOffusquee.h.
struct TypeMotDePasseOffusque {
  TBytes ValeurOffusquee;  // empty for a password never set
  TCompareOptions ModeComparaison;

  static TypeMotDePasseOffusque Create(StringView AValeur);
  static TypeMotDePasseOffusque CreateHexa(StringView AValeurHexa);

  // Spaces and control characters at both ends are dropped.
  void AffecterEnClair(StringView AValeur);
  // Raises "Erreur de déssoffuscation." for a damaged value.
  String GetMotDePasseEnClair() const;
  String GetValeurHexa() const;
  void AffecterHexa(StringView AValeurHexa);

  // Under the union of the two modes; raises for a damaged value unless both are byte-equal.
  static int Comparer(const TypeMotDePasseOffusque& AGauche, const TypeMotDePasseOffusque& ADroite);
  bool MemeValeurQue(const TypeMotDePasseOffusque& AMotDePasse) const;
  TypeMotDePasseOffusque Dupliquer() const;
};
