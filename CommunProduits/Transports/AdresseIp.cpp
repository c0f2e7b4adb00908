#include "CommunProduits/Transports/AdresseIp.h"

#include <algorithm>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"

KZ_CHAINE_RESSOURCE(AdresseIp, TexteInvalide, u"\"%s\" n'est pas une adresse IP valide.");
KZ_CHAINE_RESSOURCE(AdresseIp, PlageVide, u"Plage d'adresses IP vide.");

namespace {

KZ_CHAINE_RESSOURCE(AdresseIp, AdresseInvalide, u"Adresse IP invalide.");

[[noreturn]] void RaiserAdresseInvalide() {
  throw Exception(ChargerChaine(AdresseIp_RS_AdresseInvalide));
}

void VerifierMemeTaille(const TypePlageIp& APlage) {
  if (APlage.Debut.size() != APlage.Fin.size()) RaiserAdresseInvalide();
}

bool LireOctetDecimal(StringView APartie, uint8_t& AOctet) {
  if (APartie.empty()) return false;
  unsigned valeur = 0;
  for (char16_t c : APartie) {
    if (c < u'0' || c > u'9') return false;
    valeur = valeur * 10 + (c - u'0');
    if (valeur > 255) return false;
  }
  AOctet = static_cast<uint8_t>(valeur);
  return true;
}

bool LireIPv4(StringView ATexte, TBytes& AOctets) {
  TBytes octets(4);
  size_t debut = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t fin = i < 3 ? ATexte.find(u'.', debut) : ATexte.size();
    if (fin == StringView::npos) return false;
    if (!LireOctetDecimal(ATexte.substr(debut, fin - debut), octets[i])) return false;
    debut = fin + 1;
  }
  AOctets = std::move(octets);
  return true;
}

// Appends the groups of a part of the text; an empty part has none, an empty group fails.
bool AjouterGroupes(StringView APartie, std::vector<StringView>& AGroupes) {
  if (APartie.empty()) return true;
  size_t debut = 0;
  for (;;) {
    const size_t fin = APartie.find(u':', debut);
    const StringView groupe = APartie.substr(debut, fin == StringView::npos ? fin : fin - debut);
    if (groupe.empty() || groupe.size() > 4) return false;
    AGroupes.push_back(groupe);
    if (fin == StringView::npos) return true;
    debut = fin + 1;
  }
}

bool LireIPv6(StringView ATexte, TBytes& AOctets) {
  std::vector<StringView> groupes;
  const size_t doublePoint = ATexte.find(u"::");
  if (doublePoint != StringView::npos) {
    std::vector<StringView> apres;
    if (!AjouterGroupes(ATexte.substr(0, doublePoint), groupes) || groupes.size() > 6) return false;
    if (!AjouterGroupes(ATexte.substr(doublePoint + 2), apres) || apres.size() > 6 - groupes.size())
      return false;
    groupes.resize(8 - apres.size(), u"0");
    groupes.insert(groupes.end(), apres.begin(), apres.end());
  } else if (!AjouterGroupes(ATexte, groupes) || groupes.size() != 8) {
    return false;
  }
  String chiffres;
  for (StringView groupe : groupes) {
    chiffres.append(4 - groupe.size(), u'0');
    chiffres.append(groupe);
  }
  return TryHexaEnOctets(chiffres, AOctets);
}

String GroupeEnTexte(unsigned AGroupe, bool AComplet) {
  constexpr char16_t kChiffres[] = u"0123456789abcdef";
  String texte;
  for (int decalage = 12; decalage >= 0; decalage -= 4) {
    const unsigned chiffre = (AGroupe >> decalage) & 0xF;
    if (AComplet || chiffre != 0 || !texte.empty() || decalage == 0)
      texte.push_back(kChiffres[chiffre]);
  }
  return texte;
}

String IPv6EnTexte(const TBytes& AOctets, TypeFormatIPv6 AFormat) {
  unsigned groupes[8];
  for (int i = 0; i < 8; ++i) groupes[i] = (AOctets[2 * i] << 8) | AOctets[2 * i + 1];
  // The longest run of two zero groups or more, the leftmost among equals.
  int debutRun = -1, longueurRun = 1;
  if (AFormat == fiCompresse) {
    for (int i = 0; i < 8;) {
      int j = i;
      while (j < 8 && groupes[j] == 0) ++j;
      if (j - i > longueurRun) {
        debutRun = i;
        longueurRun = j - i;
      }
      i = j == i ? i + 1 : j;
    }
  }
  String texte;
  for (int i = 0; i < 8; ++i) {
    if (i == debutRun) {
      texte += u"::";
      i += longueurRun - 1;
      continue;
    }
    if (!texte.empty() && texte.back() != u':') texte += u':';
    texte += GroupeEnTexte(groupes[i], AFormat == fiComplet);
  }
  return texte;
}

// The block of the largest prefix ANombreBits aligned on AAdresse.
TypeBlocIp Bloc(const TBytes& AAdresse, int32_t ANombreBits) {
  TypeBlocIp bloc;
  bloc.InitDepuisSuffixe(AAdresse, ANombreBits);
  return bloc;
}

bool Bit(const TBytes& AOctets, size_t APosition) {
  return (AOctets[APosition / 8] >> (7 - APosition % 8)) & 1;
}

struct TBlocOrigine {
  TypeBlocIp Bloc;
  int32_t Origine;
};

void AjouterPlage(const TypePlageIp& APlage, int32_t AOrigine, std::vector<TBlocOrigine>& AListe) {
  for (TypeBlocIp& bloc : PlageEnBlocsIp(APlage)) AListe.push_back({std::move(bloc), AOrigine});
}

// Cuts a run of blocks whose ranges form one union, in order of their starts, where the arbiter
// decides which overlapping addresses go to which origin.
void DecouperAvecArbitre(const std::vector<TBlocOrigine>& ARun, IArbitreFusionBlocsIp& AArbitre,
                         std::vector<TBlocOrigine>& ASortie) {
  TypePlageIp c = ARun[0].Bloc.Plage;
  int32_t o = ARun[0].Origine;
  for (size_t i = 1; i < ARun.size(); ++i) {
    const TypePlageIp& s = ARun[i].Bloc.Plage;
    const int32_t e = ARun[i].Origine;
    if (AArbitre.PeutFusionner(o, e)) {
      if (ComparerAdressesIp(s.Fin, c.Fin) > 0) c.Fin = s.Fin;
    } else if (ComparerAdressesIp(s.Debut, c.Fin) > 0) {
      AjouterPlage(c, o, ASortie);
      c = s;
      o = e;
    } else if (e < 0) {
      if (ComparerAdressesIp(c.Debut, s.Debut) < 0)
        AjouterPlage({c.Debut, AdresseIpPrecedente(s.Debut)}, o, ASortie);
      if (ComparerAdressesIp(c.Fin, s.Fin) > 0) {
        AjouterPlage(s, e, ASortie);
        c.Debut = AdresseIpSuivante(s.Fin);
      } else {
        c = s;
        o = e;
      }
    } else if (ComparerAdressesIp(c.Fin, s.Fin) < 0) {
      AjouterPlage(c, o, ASortie);
      c = {AdresseIpSuivante(c.Fin), s.Fin};
      o = e;
    }
  }
  AjouterPlage(c, o, ASortie);
}

}  // namespace

int ComparerAdressesIp(const TBytes& A, const TBytes& B) {
  int resultat = 0;
  ComparerTableauxOctets(A, B, resultat);
  return resultat;
}

void VerifierTailleIPv4(const TBytes& AOctets) {
  if (AOctets.size() != 4) RaiserAdresseInvalide();
}

void VerifierTailleIPv6(const TBytes& AOctets) {
  if (AOctets.size() != 16) RaiserAdresseInvalide();
}

String AdresseIpEnTexte(const TBytes& AOctets, TypeFormatIPv6 AFormat) {
  if (AOctets.empty()) return {};
  if (AOctets.size() == 16) return IPv6EnTexte(AOctets, AFormat);
  VerifierTailleIPv4(AOctets);
  return Format(u"%d.%d.%d.%d", {AOctets[0], AOctets[1], AOctets[2], AOctets[3]});
}

bool EssayerTexteEnAdresseIp(StringView ATexte, TBytes& AOctets) {
  if (ATexte.empty()) {
    AOctets.clear();
    return true;
  }
  return LireIPv4(ATexte, AOctets) || LireIPv6(ATexte, AOctets);
}

TBytes TexteEnAdresseIp(StringView ATexte) {
  TBytes octets;
  if (!EssayerTexteEnAdresseIp(ATexte, octets))
    throw EConvertError(Format(ChargerChaine(AdresseIp_RS_TexteInvalide), {ATexte}));
  return octets;
}

bool IncrementerAdresseIp(const TBytes& AOctets, TBytes& AResultat) {
  AResultat = AOctets;
  for (size_t i = AResultat.size(); i-- > 0;)
    if (++AResultat[i] != 0) return true;
  return false;
}

TBytes AdresseIpSuivante(const TBytes& AAdresse) {
  TBytes suivante;
  IncrementerAdresseIp(AAdresse, suivante);
  return suivante;
}

TBytes AdresseIpPrecedente(const TBytes& AAdresse) {
  TBytes precedente;
  DecrementerAdresseIp(AAdresse, precedente);
  return precedente;
}

bool DecrementerAdresseIp(const TBytes& AOctets, TBytes& AResultat) {
  AResultat = AOctets;
  for (size_t i = AResultat.size(); i-- > 0;)
    if (AResultat[i]-- != 0) return true;
  return false;
}

int NombreBitsMasque(const TBytes& AMasque) {
  for (size_t i = AMasque.size(); i-- > 0;) {
    if (AMasque[i] == 0) continue;
    int bits = 8;
    while (!((AMasque[i] >> (8 - bits)) & 1)) --bits;
    return static_cast<int>(i * 8) + bits;
  }
  return 0;
}

bool TypePlageIp::EssayerFusionner(const TypePlageIp& AAutre) {
  if (Debut.size() != AAutre.Debut.size()) return false;
  if (ComparerAdressesIp(AAutre.Fin, Fin) <= 0) return true;
  TBytes apresFin;
  // Nothing ends after all-ones, so Fin has a successor here.
  IncrementerAdresseIp(Fin, apresFin);
  if (ComparerAdressesIp(AAutre.Debut, apresFin) > 0) return false;
  Fin = AAutre.Fin;
  return true;
}

void TypeBlocIp::InitDepuisSuffixe(const TBytes& AAdresse, int32_t ANombreBits) {
  const int32_t maximum = static_cast<int32_t>(AAdresse.size() * 8);
  if (ANombreBits < 0 || ANombreBits > maximum)
    throw Exception(
        Format(u"Le suffixe /%0.d est hors bornes, sa valeur doit être comprise entre 0 et %1:d.",
               {ANombreBits, maximum}));
  static constexpr uint8_t kMasques[] = {0, 128, 192, 224, 240, 248, 252, 254};
  Plage.Debut = AAdresse;
  Plage.Fin = AAdresse;
  int32_t restants = ANombreBits;
  for (size_t i = 0; i < AAdresse.size(); ++i, restants -= 8) {
    if (restants >= 8) continue;
    const uint8_t masque = restants <= 0 ? 0 : kMasques[restants];
    Plage.Debut[i] &= masque;
    Plage.Fin[i] |= static_cast<uint8_t>(~masque);
  }
  NombreBits = ANombreBits;
}

int TypeBlocIp::ComparerAdresse(const TBytes& AAdresse) const {
  if (AAdresse.size() != Plage.Debut.size())
    return static_cast<int>(AAdresse.size()) - static_cast<int>(Plage.Debut.size());
  const size_t entiers = static_cast<size_t>(NombreBits) / 8;
  for (size_t i = 0; i < entiers; ++i)
    if (AAdresse[i] != Plage.Debut[i]) return AAdresse[i] - Plage.Debut[i];
  const int reste = NombreBits % 8;
  if (reste == 0) return 0;
  const uint8_t masque = static_cast<uint8_t>(0xFF << (8 - reste));
  return (AAdresse[entiers] & masque) - Plage.Debut[entiers];
}

String BlocIpEnTexte(const TypeBlocIp& ABloc, TypeFormatIPv6 AFormat) {
  return AdresseIpEnTexte(ABloc.Plage.Debut, AFormat) + u"/" + Format(u"%d", {ABloc.NombreBits});
}

std::vector<TypeBlocIp> PlageEnBlocsIp(const TypePlageIp& APlage) {
  VerifierMemeTaille(APlage);
  const TBytes& fin = APlage.Fin;
  const size_t bits = fin.size() * 8;
  std::vector<TypeBlocIp> blocs;
  TBytes courante = APlage.Debut;
  for (;;) {
    size_t i = 0;
    while (i < fin.size() && courante[i] == fin[i]) ++i;
    if (i == fin.size()) {
      blocs.push_back(Bloc(courante, static_cast<int32_t>(bits)));
      return blocs;
    }
    if (fin[i] < courante[i]) throw Exception(ChargerChaine(AdresseIp_RS_PlageVide));
    size_t p = i * 8;
    while (Bit(courante, p) == Bit(fin, p)) ++p;
    size_t dernierBit = 0;
    for (size_t b = p + 1; b < bits; ++b)
      if (Bit(courante, b)) dernierBit = b + 1;
    TypeBlocIp bloc;
    if (dernierBit != 0) {
      bloc = Bloc(courante, static_cast<int32_t>(dernierBit));
    } else {
      bloc = Bloc(courante, static_cast<int32_t>(p));
      if (bloc.Plage.Fin == fin) {
        blocs.push_back(std::move(bloc));
        return blocs;
      }
      bloc = Bloc(courante, static_cast<int32_t>(p + 1));
    }
    courante = AdresseIpSuivante(bloc.Plage.Fin);
    blocs.push_back(std::move(bloc));
  }
}

std::vector<TypeBlocIp> FusionnerBlocsIpAvecArbitre(const std::vector<TypeBlocIp>& A,
                                                    const std::vector<TypeBlocIp>& B,
                                                    IArbitreFusionBlocsIp* AArbitre,
                                                    std::vector<int32_t>& AOrigines) {
  std::vector<TBlocOrigine> fusion;
  fusion.reserve(A.size() + B.size());
  for (size_t a = 0, b = 0; a < A.size() || b < B.size();) {
    if (a < A.size() &&
        (b == B.size() || ComparerAdressesIp(A[a].Plage.Debut, B[b].Plage.Debut) < 0)) {
      fusion.push_back({A[a], static_cast<int32_t>(a)});
      ++a;
    } else {
      fusion.push_back({B[b], -static_cast<int32_t>(b) - 1});
      ++b;
    }
  }

  // The result is built in order; a run may take back blocks already written that absorb it.
  std::vector<TBlocOrigine> sortie;
  sortie.reserve(fusion.size());
  const size_t n = fusion.size();
  for (size_t j = 0; j < n;) {
    const bool autreListe = j + 1 < n && (fusion[j].Origine < 0) != (fusion[j + 1].Origine < 0);
    TypePlageIp unionRun = fusion[j].Bloc.Plage;
    size_t k = j;
    if (autreListe)
      while (k + 1 < n && unionRun.EssayerFusionner(fusion[k + 1].Bloc.Plage)) ++k;
    if (k == j) {
      sortie.push_back(std::move(fusion[j]));
      ++j;
      continue;
    }
    size_t v = sortie.size();
    while (v > 0) {
      TypePlageIp avant = sortie[v - 1].Bloc.Plage;
      if (!avant.EssayerFusionner(unionRun)) break;
      unionRun = std::move(avant);
      --v;
    }
    std::vector<TBlocOrigine> run(std::make_move_iterator(sortie.begin() + v),
                                  std::make_move_iterator(sortie.end()));
    sortie.resize(v);
    for (size_t r = j; r <= k; ++r) run.push_back(std::move(fusion[r]));
    if (AArbitre)
      DecouperAvecArbitre(run, *AArbitre, sortie);
    else
      AjouterPlage(unionRun, run[0].Origine, sortie);
    j = k + 1;
  }

  std::vector<TypeBlocIp> blocs;
  blocs.reserve(sortie.size());
  AOrigines.clear();
  AOrigines.reserve(sortie.size());
  for (TBlocOrigine& b : sortie) {
    blocs.push_back(std::move(b.Bloc));
    AOrigines.push_back(b.Origine);
  }
  return blocs;
}

std::vector<TypeBlocIp> FusionnerBlocsIp(const std::vector<TypeBlocIp>& A,
                                         const std::vector<TypeBlocIp>& B) {
  std::vector<int32_t> origines;
  return FusionnerBlocsIpAvecArbitre(A, B, nullptr, origines);
}
