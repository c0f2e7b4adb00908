#include "CommunProduits/Transports/ListesAdressesIp.h"

#include <algorithm>

namespace {

TypeBlocIp BlocConstant(StringView AAdresse, int32_t ANombreBits) {
  TypeBlocIp bloc;
  bloc.InitDepuisSuffixe(TexteEnAdresseIp(AAdresse), ANombreBits);
  return bloc;
}

const std::vector<TypeBlocIp>& BlocsPrives() {
  static const std::vector<TypeBlocIp> blocs = {
      BlocConstant(u"10.0.0.0", 8), BlocConstant(u"172.16.0.0", 12),
      BlocConstant(u"192.168.0.0", 16), BlocConstant(u"fc00::", 7)};
  return blocs;
}

const std::vector<TypeBlocIp>& BlocsBouclage() {
  static const std::vector<TypeBlocIp> blocs = {BlocConstant(u"127.0.0.0", 8),
                                                BlocConstant(u"::1", 128)};
  return blocs;
}

bool EstDansTable(const std::vector<TypeBlocIp>& ATable, const TBytes& AAdresse) {
  return EstDansBlocsIp(ATable, static_cast<int32_t>(ATable.size()) - 1, AAdresse);
}

}  // namespace

bool EstAdresseIpPrivee(const TBytes& AAdresse) { return EstDansTable(BlocsPrives(), AAdresse); }

bool EstAdresseIpBouclage(const TBytes& AAdresse) {
  return EstDansTable(BlocsBouclage(), AAdresse);
}

int32_t ChercherBlocIp(const std::vector<TypeBlocIp>& ABlocs, int32_t ADernierePosition,
                       const TBytes& AAdresse) {
  int32_t bas = 0;
  int32_t haut = std::min(ADernierePosition, static_cast<int32_t>(ABlocs.size()) - 1);
  while (bas <= haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    const int comparaison = ABlocs[static_cast<size_t>(milieu)].ComparerAdresse(AAdresse);
    if (comparaison == 0) return milieu;
    if (comparaison < 0)
      haut = milieu - 1;
    else
      bas = milieu + 1;
  }
  return -1;
}

bool EstDansBlocsIp(const std::vector<TypeBlocIp>& ABlocs, int32_t ADernierePosition,
                    const TBytes& AAdresse) {
  return ChercherBlocIp(ABlocs, ADernierePosition, AAdresse) >= 0;
}

void AjouterPlageIp(std::vector<TypePlageIp>& APlages, const TypePlageIp& APlage) {
  // Sorted input, as a block table gives, inserts at the end: no walk, no move.
  auto courante = std::lower_bound(APlages.begin(), APlages.end(), APlage,
                                   [](const TypePlageIp& p, const TypePlageIp& nouvelle) {
                                     return ComparerAdressesIp(p.Debut, nouvelle.Debut) < 0;
                                   });
  courante = APlages.insert(courante, APlage);
  if (courante != APlages.begin() && std::prev(courante)->EssayerFusionner(*courante))
    courante = std::prev(APlages.erase(courante));
  auto suivante = std::next(courante);
  while (suivante != APlages.end() && courante->EssayerFusionner(*suivante))
    suivante = APlages.erase(suivante);
}

void RetirerPlageIp(std::vector<TypePlageIp>& APlages, const TypePlageIp& APlage) {
  const TBytes& debut = APlage.Debut;
  const TBytes& fin = APlage.Fin;
  // The ranges are apart, so their ends are sorted too: those ending before D are skipped at once.
  size_t i = static_cast<size_t>(std::lower_bound(APlages.begin(), APlages.end(), debut,
                                                  [](const TypePlageIp& p, const TBytes& d) {
                                                    return ComparerAdressesIp(p.Fin, d) < 0;
                                                  }) -
                                 APlages.begin());
  while (i < APlages.size()) {
    TypePlageIp& p = APlages[i];
    if (ComparerAdressesIp(p.Debut, fin) > 0) return;
    const bool commenceDedans = ComparerAdressesIp(p.Debut, debut) >= 0;
    const bool finitDedans = ComparerAdressesIp(p.Fin, fin) <= 0;
    if (commenceDedans && finitDedans) {
      APlages.erase(APlages.begin() + static_cast<ptrdiff_t>(i));
    } else if (commenceDedans) {
      p.Debut = AdresseIpSuivante(fin);
      return;
    } else if (!finitDedans) {
      TypePlageIp avant{p.Debut, AdresseIpPrecedente(debut)};
      p.Debut = AdresseIpSuivante(fin);
      APlages.insert(APlages.begin() + static_cast<ptrdiff_t>(i), std::move(avant));
      return;
    } else {
      p.Fin = AdresseIpPrecedente(debut);
      ++i;
    }
  }
}

void RetirerPlagesIp(std::vector<TypePlageIp>& APlages, const std::vector<TypePlageIp>& AARetirer) {
  for (const TypePlageIp& plage : AARetirer) RetirerPlageIp(APlages, plage);
}

std::vector<TypeBlocIp> PlagesEnBlocsIp(const std::vector<TypePlageIp>& APlages) {
  std::vector<TypeBlocIp> blocs;
  for (const TypePlageIp& plage : APlages) {
    std::vector<TypeBlocIp> morceaux = PlageEnBlocsIp(plage);
    blocs.insert(blocs.end(), std::make_move_iterator(morceaux.begin()),
                 std::make_move_iterator(morceaux.end()));
  }
  return blocs;
}

std::vector<TypePlageIp> BlocsEnPlagesIp(const std::vector<TypeBlocIp>& ABlocs) {
  std::vector<TypePlageIp> plages;
  for (const TypeBlocIp& bloc : ABlocs) AjouterPlageIp(plages, bloc.Plage);
  return plages;
}

std::vector<TypeBlocIp> ComplementBlocsIp(const std::vector<TypeBlocIp>& ABlocs) {
  std::vector<TypePlageIp> plages = {{TBytes(4, 0), TBytes(4, 0xFF)},
                                     {TBytes(16, 0), TBytes(16, 0xFF)}};
  RetirerPlagesIp(plages, BlocsEnPlagesIp(ABlocs));
  return PlagesEnBlocsIp(plages);
}

bool EssayerTexteEnBlocIp(StringView ATexte, TypeBlocIp& ABloc) {
  const size_t barre = ATexte.find(u'/');
  if (barre == StringView::npos) return false;
  const StringView bits = ATexte.substr(barre + 1);
  // Three digits reach past 128 already: longer texts cannot be a prefix length.
  if (bits.empty() || bits.size() > 3) return false;
  int32_t nombreBits = 0;
  for (char16_t c : bits) {
    if (c < u'0' || c > u'9') return false;
    nombreBits = nombreBits * 10 + (c - u'0');
  }
  TBytes adresse;
  if (!EssayerTexteEnAdresseIp(ATexte.substr(0, barre), adresse) || adresse.empty()) return false;
  if (nombreBits > static_cast<int32_t>(adresse.size() * 8)) return false;
  ABloc.InitDepuisSuffixe(adresse, nombreBits);
  return true;
}
