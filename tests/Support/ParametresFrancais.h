#pragma once

#include "CommunProduits/Base/ParametresRegionaux.h"

// French settings: decimal comma, no-break space between thousands, "1 234,50 €".
inline TParametresRegionaux ParametresFrancais() {
  TParametresRegionaux p;
  p.SeparateurDecimal = u',';
  p.SeparateurMilliers = u'\u00A0';
  p.SymboleMonetaire = u"€";
  p.FormatMonetaire = 3;
  return p;
}
