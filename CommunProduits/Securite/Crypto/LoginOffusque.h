#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/Texte/OptionsComparaison.h"

// A login held obfuscated, compared ignoring case. Value type; the hexadecimal form is described in
// ValeurOffusquee.h.
struct TypeLoginOffusque {
  TBytes ValeurOffusquee;  // empty for a login never set
  TCompareOptions ModeComparaison;

  static TypeLoginOffusque Create(StringView AValeur);
  static TypeLoginOffusque CreateHexa(StringView AValeurHexa);

  // Spaces and control characters at both ends are dropped.
  void AffecterEnClair(StringView AValeur);
  // Raises "Erreur de déssoffuscation." for a damaged value.
  String GetLoginEnClair() const;
  String GetValeurHexa() const;
  void AffecterHexa(StringView AValeurHexa);

  // Under the union of the two modes; raises for a damaged value unless both are byte-equal.
  static int Comparer(const TypeLoginOffusque& AGauche, const TypeLoginOffusque& ADroite);
  bool MemeValeurQue(const TypeLoginOffusque& ALogin) const;
  TypeLoginOffusque Dupliquer() const;
};
