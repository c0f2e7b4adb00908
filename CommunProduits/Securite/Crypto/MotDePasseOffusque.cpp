#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"

#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Securite/Crypto/ValeurOffusquee.h"

TypeMotDePasseOffusque TypeMotDePasseOffusque::Create(StringView AValeur) {
  TypeMotDePasseOffusque motDePasse;
  motDePasse.AffecterEnClair(AValeur);
  return motDePasse;
}

TypeMotDePasseOffusque TypeMotDePasseOffusque::CreateHexa(StringView AValeurHexa) {
  TypeMotDePasseOffusque motDePasse;
  motDePasse.AffecterHexa(AValeurHexa);
  return motDePasse;
}

void TypeMotDePasseOffusque::AffecterEnClair(StringView AValeur) {
  ValeurOffusquee = OffusquerSansBlancsExterieurs(AValeur);
  ModeComparaison = TCompareOptions{};
}

String TypeMotDePasseOffusque::GetMotDePasseEnClair() const {
  return DesoffusquerChaine(ValeurOffusquee);
}

String TypeMotDePasseOffusque::GetValeurHexa() const {
  return ValeurOffusqueeEnHexa(ValeurOffusquee, ModeComparaison);
}

void TypeMotDePasseOffusque::AffecterHexa(StringView AValeurHexa) {
  HexaEnValeurOffusquee(AValeurHexa, ValeurOffusquee, ModeComparaison);
}

int TypeMotDePasseOffusque::Comparer(const TypeMotDePasseOffusque& AGauche,
                                     const TypeMotDePasseOffusque& ADroite) {
  return ComparerOffusques(AGauche.ValeurOffusquee, ADroite.ValeurOffusquee,
                           UnionModes(AGauche.ModeComparaison, ADroite.ModeComparaison));
}

bool TypeMotDePasseOffusque::MemeValeurQue(const TypeMotDePasseOffusque& AMotDePasse) const {
  return Comparer(*this, AMotDePasse) == 0;
}

TypeMotDePasseOffusque TypeMotDePasseOffusque::Dupliquer() const { return *this; }
