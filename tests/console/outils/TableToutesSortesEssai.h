#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Xi/Xi.h"

// A record with a field of every display kind of the Xi viewer. The date, time, duration and
// colour types are doubles and integers whose descriptors carry the names the viewer knows.

struct TDateEssai {
  double Valeur = 0;
};
struct TTimeEssai {
  double Valeur = 0;
};
struct TDureeEssai {
  double Valeur = 0;
};
enum class TCouleurEssai : int32_t {};

constexpr auto KzDecrire(TTypeDecrit<TDateEssai>) {
  return DecrireSimple({.Genre = TypeGenre::tkFloat, .Nom = u"TDate", .Taille = 8});
}
constexpr auto KzDecrire(TTypeDecrit<TTimeEssai>) {
  return DecrireSimple({.Genre = TypeGenre::tkFloat, .Nom = u"TTime", .Taille = 8});
}
constexpr auto KzDecrire(TTypeDecrit<TDureeEssai>) {
  return DecrireSimple({.Genre = TypeGenre::tkFloat, .Nom = u"TypeDuree", .Taille = 8});
}
constexpr auto KzDecrire(TTypeDecrit<TCouleurEssai>) {
  return DecrireSimple(InfoEntier<int32_t>(u"TColor"));
}

struct TPointEssai {
  int32_t X = 0;
  int32_t Y = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TPointEssai, KZ_CHAMP(X), KZ_CHAMP(Y))

struct TypeToutesSortes {
  TDateEssai Jour;
  TDateTime Instant;
  TTimeEssai Heure;
  TDureeEssai Duree;
  TCouleurEssai Couleur{};
  double Reel = 0;
  int32_t Entier = 0;
  uint32_t Cardinal = 0;
  int64_t Grand = 0;
  uint64_t TresGrand = 0;
  String Texte;
  std::vector<int32_t> Liste;
  TPointEssai Point;
};
KZ_DECRIRE_ENREGISTREMENT(TypeToutesSortes, KZ_CHAMP(Jour), KZ_CHAMP(Instant), KZ_CHAMP(Heure),
                          KZ_CHAMP(Duree), KZ_CHAMP(Couleur), KZ_CHAMP(Reel), KZ_CHAMP(Entier),
                          KZ_CHAMP(Cardinal), KZ_CHAMP(Grand), KZ_CHAMP(TresGrand), KZ_CHAMP(Texte),
                          KZ_CHAMP(Liste), KZ_CHAMP(Point))

// Columns of the loaded rows: 0 the number, then the fields in order ("Point" and its two fields
// last).
enum ColonneToutesSortes : int32_t {
  cNumero,
  cJour,
  cInstant,
  cHeure,
  cDuree,
  cCouleur,
  cReel,
  cEntier,
  cCardinal,
  cGrand,
  cTresGrand,
  cTexte,
  cListe,
  cPoint,
  cPointX,
  cPointY
};

// 1 ms as a fraction of a day.
inline constexpr double KUneMs = 1.0 / 86400000.0;
// 2024-03-01 and 2023-12-25 as the platform counts days.
inline constexpr double KJourMars = 45352;
inline constexpr double KJourNoel = 45285;

inline std::vector<TypeToutesSortes> ArticlesToutesSortes() {
  TypeToutesSortes a;
  a.Jour.Valeur = KJourMars;
  a.Instant = KJourMars + KUneMs;
  a.Heure.Valeur = 0.5;
  a.Duree.Valeur = 1.25;
  a.Couleur = TCouleurEssai(0x00FF8000);
  a.Reel = 3.14159;
  a.Entier = -7;
  a.Cardinal = 4000000000u;
  a.Grand = -5000000000;
  a.TresGrand = 18446744073709551000ull;
  a.Texte = u"banane";
  a.Liste = {1, 2};
  a.Point = {3, 4};

  TypeToutesSortes b;
  b.Jour.Valeur = KJourNoel;
  b.Instant = KJourNoel + 0.75;
  b.Heure.Valeur = 0.25;
  b.Duree.Valeur = 0.5;
  b.Couleur = TCouleurEssai(0x000000FF);
  b.Reel = std::numeric_limits<double>::quiet_NaN();
  b.Entier = 12;
  b.Cardinal = 5;
  b.Grand = 7;
  b.TresGrand = 3;
  b.Texte = u"Abricot";
  b.Point = {1, 4};

  TypeToutesSortes c;
  c.Jour.Valeur = KJourMars;
  c.Instant = KJourNoel;
  c.Heure.Valeur = 0.75;
  c.Duree.Valeur = 2;
  c.Couleur = TCouleurEssai(0x00123456);
  c.Reel = -1.5;
  c.Entier = 0;
  c.Cardinal = 10;
  c.Grand = 0;
  c.TresGrand = 9223372036854775808ull;
  c.Texte = u"cerise";
  c.Liste = {9};
  c.Point = {3, 0};
  return {a, b, c};
}
