#include "CommunProduits/Securite/Crypto/LoginOffusque.h"

#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Securite/Crypto/ValeurOffusquee.h"

TypeLoginOffusque TypeLoginOffusque::Create(StringView AValeur) {
  TypeLoginOffusque login;
  login.AffecterEnClair(AValeur);
  return login;
}

TypeLoginOffusque TypeLoginOffusque::CreateHexa(StringView AValeurHexa) {
  TypeLoginOffusque login;
  login.AffecterHexa(AValeurHexa);
  return login;
}

void TypeLoginOffusque::AffecterEnClair(StringView AValeur) {
  ValeurOffusquee = OffusquerSansBlancsExterieurs(AValeur);
  ModeComparaison = TCompareOptions{coIgnoreCase};
}

String TypeLoginOffusque::GetLoginEnClair() const { return DesoffusquerChaine(ValeurOffusquee); }

String TypeLoginOffusque::GetValeurHexa() const {
  return ValeurOffusqueeEnHexa(ValeurOffusquee, ModeComparaison);
}

void TypeLoginOffusque::AffecterHexa(StringView AValeurHexa) {
  HexaEnValeurOffusquee(AValeurHexa, ValeurOffusquee, ModeComparaison);
}

int TypeLoginOffusque::Comparer(const TypeLoginOffusque& AGauche,
                                const TypeLoginOffusque& ADroite) {
  return ComparerOffusques(AGauche.ValeurOffusquee, ADroite.ValeurOffusquee,
                           UnionModes(AGauche.ModeComparaison, ADroite.ModeComparaison));
}

bool TypeLoginOffusque::MemeValeurQue(const TypeLoginOffusque& ALogin) const {
  return Comparer(*this, ALogin) == 0;
}

TypeLoginOffusque TypeLoginOffusque::Dupliquer() const { return *this; }
