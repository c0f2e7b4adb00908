#include "CommunProduits/Transports/DroitsWindows.h"

#include <algorithm>
#include <span>

#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Plateforme/Acces.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

class TDroitsWindows : public TImplemente<TObjetInterfacable, IDroitsWindows> {
 public:
  TDroitsWindows(StringView ASddl, bool AHeriterHandles)
      : TImplemente(true), FSddl(ASddl), FHeriterHandles(AHeriterHandles) {}

  String GetSddl() override { return FSddl; }
  bool GetHeriterHandles() override { return FHeriterHandles; }

 private:
  String FSddl;
  bool FHeriterHandles;
};

constexpr StringView kAliasSid[] = {
    u"AA", u"AC", u"AN", u"AO", u"AP", u"AS", u"AU", u"BA", u"BG", u"BO", u"BU",
    u"CA", u"CD", u"CG", u"CN", u"CO", u"CY", u"DA", u"DC", u"DD", u"DG", u"DU",
    u"EA", u"ED", u"EK", u"ER", u"ES", u"HA", u"HI", u"IS", u"IU", u"KA", u"LA",
    u"LG", u"LS", u"LU", u"LW", u"ME", u"MP", u"MS", u"MU", u"NO", u"NS", u"NU",
    u"OW", u"PA", u"PO", u"PS", u"PU", u"RA", u"RC", u"RD", u"RE", u"RM", u"RO",
    u"RS", u"RU", u"SA", u"SI", u"SO", u"SS", u"SU", u"SY", u"UD", u"WD", u"WR"};
constexpr StringView kTypesAce[] = {u"A",  u"D",  u"OA", u"OD", u"AU", u"AL", u"OU", u"OL",
                                    u"ML", u"XA", u"XD", u"ZA", u"XU", u"RA", u"SP", u"SC"};
constexpr StringView kDrapeauxAce[] = {u"CI", u"OI", u"NP", u"IO", u"ID",
                                       u"SA", u"FA", u"TP", u"CR"};
constexpr StringView kDroits[] = {u"GA", u"GR", u"GW", u"GX", u"RC", u"SD", u"WD",
                                  u"WO", u"RP", u"WP", u"CC", u"DC", u"LC", u"SW",
                                  u"LO", u"DT", u"CR", u"FA", u"FR", u"FW", u"FX",
                                  u"KA", u"KR", u"KW", u"KX", u"NR", u"NW", u"NX"};
constexpr StringView kDrapeauxAcl[] = {u"NO_ACCESS_CONTROL", u"AI", u"AR", u"P"};

bool EstDans(StringView ATexte, std::span<const StringView> AListe) {
  return std::find(AListe.begin(), AListe.end(), ATexte) != AListe.end();
}

bool EstChiffre(char16_t c) { return c >= u'0' && c <= u'9'; }
bool EstHexa(char16_t c) {
  return EstChiffre(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// A list of two-letter codes written one after the other.
bool EstSuiteDeCodes(StringView ATexte, std::span<const StringView> ACodes) {
  if (ATexte.size() % 2 != 0) return false;
  for (size_t i = 0; i < ATexte.size(); i += 2)
    if (!EstDans(ATexte.substr(i, 2), ACodes)) return false;
  return true;
}

// Decimal digits, or "0x" and hexadecimal digits, within 32 bits (or ABits).
bool EstNombre(StringView ATexte, int ABits = 32) {
  const bool hexa =
      ATexte.size() > 2 && ATexte[0] == u'0' && (ATexte[1] == u'x' || ATexte[1] == u'X');
  const StringView chiffres = hexa ? ATexte.substr(2) : ATexte;
  if (chiffres.empty()) return false;
  const uint64_t maximum = ABits >= 64 ? UINT64_MAX : (uint64_t{1} << ABits) - 1;
  uint64_t valeur = 0;
  for (char16_t c : chiffres) {
    if (!(hexa ? EstHexa(c) : EstChiffre(c))) return false;
    const uint64_t chiffre = EstChiffre(c) ? c - u'0' : (c | 0x20) - u'a' + 10;
    if (valeur > (maximum - chiffre) / (hexa ? 16 : 10)) return false;
    valeur = valeur * (hexa ? 16 : 10) + chiffre;
  }
  return true;
}

bool EstGuid(StringView ATexte) {
  if (ATexte.empty()) return true;
  if (ATexte.size() != 36) return false;
  for (size_t i = 0; i < 36; ++i) {
    const bool tiret = i == 8 || i == 13 || i == 18 || i == 23;
    if (tiret ? ATexte[i] != u'-' : !EstHexa(ATexte[i])) return false;
  }
  return true;
}

// "S-1-<authority>-<sub>..." with 1 to 15 sub-authorities.
bool EstSidNumerique(StringView ATexte) {
  if (ATexte.substr(0, 4) != u"S-1-") return false;
  StringView reste = ATexte.substr(4);
  int parties = 0;
  for (;;) {
    const size_t tiret = reste.find(u'-');
    const StringView partie = reste.substr(0, tiret);
    if (!EstNombre(partie, parties == 0 ? 48 : 32)) return false;
    ++parties;
    if (tiret == StringView::npos) break;
    reste.remove_prefix(tiret + 1);
  }
  return parties >= 2 && parties <= 16;
}

bool EstSid(StringView ATexte) {
  return (ATexte.size() == 2 && EstDans(ATexte, kAliasSid)) || EstSidNumerique(ATexte);
}

// The optional last field of an ACE: a condition or an attribute, with balanced parentheses.
bool EstExpression(StringView ATexte) {
  int profondeur = 0;
  bool guillemets = false;
  for (char16_t c : ATexte) {
    if (c == u'"') guillemets = !guillemets;
    if (guillemets) continue;
    if (c == u'(') ++profondeur;
    if (c == u')' && --profondeur < 0) return false;
  }
  return profondeur == 0 && !guillemets;
}

// The end of the ACE that starts at APosition (on its "("), or npos.
size_t FinAce(StringView ATexte, size_t APosition) {
  int profondeur = 0;
  bool guillemets = false;
  for (size_t i = APosition; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (c == u'"') guillemets = !guillemets;
    if (guillemets) continue;
    if (c == u'(') ++profondeur;
    if (c == u')' && --profondeur == 0) return i;
  }
  return StringView::npos;
}

// "type;flags;rights;object;inherited object;account" and an optional condition or attribute.
bool EstAce(StringView AContenu) {
  StringView champs[6];
  for (int i = 0; i < 5; ++i) {
    const size_t fin = AContenu.find(u';');
    if (fin == StringView::npos) return false;
    champs[i] = AContenu.substr(0, fin);
    AContenu.remove_prefix(fin + 1);
  }
  const size_t fin = AContenu.find(u';');
  champs[5] = AContenu.substr(0, fin);
  if (fin != StringView::npos && !EstExpression(AContenu.substr(fin + 1))) return false;
  return EstDans(champs[0], kTypesAce) && EstSuiteDeCodes(champs[1], kDrapeauxAce) &&
         (EstNombre(champs[2]) || (!champs[2].empty() && EstSuiteDeCodes(champs[2], kDroits))) &&
         EstGuid(champs[3]) && EstGuid(champs[4]) && EstSid(champs[5]);
}

bool EstAcl(StringView ATexte) {
  size_t i = 0;
  while (i < ATexte.size() && ATexte[i] != u'(') {
    const auto drapeau =
        std::find_if(std::begin(kDrapeauxAcl), std::end(kDrapeauxAcl),
                     [&](StringView d) { return ATexte.substr(i, d.size()) == d; });
    if (drapeau == std::end(kDrapeauxAcl)) return false;
    i += drapeau->size();
  }
  while (i < ATexte.size()) {
    if (ATexte[i] != u'(') return false;
    const size_t fin = FinAce(ATexte, i);
    if (fin == StringView::npos || !EstAce(ATexte.substr(i + 1, fin - i - 1))) return false;
    i = fin + 1;
  }
  return true;
}

// Calls AVisiteur(section, content) for each section of the text ("OGDS".find of its letter); false
// for a text that is not a sequence of sections, each at most once.
template <typename V>
bool ParcourirSections(StringView ATexte, V&& AVisiteur) {
  bool vues[4] = {};
  constexpr StringView kSections = u"OGDS";
  while (!ATexte.empty()) {
    const size_t section = kSections.find(ATexte[0]);
    if (section == StringView::npos || ATexte.size() < 2 || ATexte[1] != u':' || vues[section])
      return false;
    vues[section] = true;
    ATexte.remove_prefix(2);
    // A section ends where the next one starts: a section letter and ":" outside any ACE.
    size_t fin = 0;
    int profondeur = 0;
    while (fin < ATexte.size()) {
      const char16_t c = ATexte[fin];
      if (c == u'(') ++profondeur;
      if (c == u')') --profondeur;
      if (profondeur == 0 && fin + 1 < ATexte.size() && ATexte[fin + 1] == u':' &&
          kSections.find(c) != StringView::npos)
        break;
      ++fin;
    }
    if (!AVisiteur(section, ATexte.substr(0, fin))) return false;
    ATexte.remove_prefix(fin);
  }
  return true;
}

bool EstSddl(StringView ATexte) {
  return ParcourirSections(ATexte, [](size_t ASection, StringView AContenu) {
    return ASection < 2 ? EstSid(AContenu) : EstAcl(AContenu);
  });
}

// The numbers of kTypesAce, in its order.
constexpr uint8_t kNumerosTypesAce[] = {0, 1, 5, 6, 2, 3, 7, 8, 0x11, 9, 10, 11, 13, 0x12, 0x13, 0x14};
static_assert(std::size(kNumerosTypesAce) == std::size(kTypesAce));

// The masks of kDroits, in its order.
constexpr uint32_t kMasquesDroits[] = {
    0x10000000, 0x80000000, 0x40000000, 0x20000000, 0x20000, 0x10000, 0x40000,
    0x80000,    0x10,       0x20,       0x1,        0x2,     0x4,     0x8,
    0x80,       0x40,       0x100,      0x1F01FF,   0x120089, 0x120116, 0x1200A0,
    0xF003F,    0x20019,    0x20006,    0x20019,    0x1,     0x2,     0x4};
static_assert(std::size(kMasquesDroits) == std::size(kDroits));

struct TSidConnu {
  StringView Alias;
  StringView Sid;
};

constexpr TSidConnu kSidsConnus[] = {
    {u"WD", u"S-1-1-0"},      {u"CO", u"S-1-3-0"},      {u"CG", u"S-1-3-1"},
    {u"NU", u"S-1-5-2"},      {u"IU", u"S-1-5-4"},      {u"SU", u"S-1-5-6"},
    {u"AN", u"S-1-5-7"},      {u"ED", u"S-1-5-9"},      {u"PS", u"S-1-5-10"},
    {u"AU", u"S-1-5-11"},     {u"RC", u"S-1-5-12"},     {u"SY", u"S-1-5-18"},
    {u"LS", u"S-1-5-19"},     {u"NS", u"S-1-5-20"},     {u"BA", u"S-1-5-32-544"},
    {u"BU", u"S-1-5-32-545"}, {u"BG", u"S-1-5-32-546"}, {u"PU", u"S-1-5-32-547"},
    {u"AO", u"S-1-5-32-548"}, {u"SO", u"S-1-5-32-549"}, {u"PO", u"S-1-5-32-550"},
    {u"BO", u"S-1-5-32-551"}, {u"RE", u"S-1-5-32-552"}, {u"RU", u"S-1-5-32-554"},
    {u"RD", u"S-1-5-32-555"}, {u"NO", u"S-1-5-32-556"}, {u"MU", u"S-1-5-32-558"},
    {u"LU", u"S-1-5-32-559"}, {u"IS", u"S-1-5-32-568"}, {u"CY", u"S-1-5-32-569"},
    {u"ER", u"S-1-5-32-573"}, {u"AC", u"S-1-15-2-1"},   {u"LW", u"S-1-16-4096"},
    {u"ME", u"S-1-16-8192"},  {u"MP", u"S-1-16-8448"},  {u"HI", u"S-1-16-12288"},
    {u"SI", u"S-1-16-16384"},
};

String SidEnClair(StringView ACompte) {
  for (const TSidConnu& sid : kSidsConnus)
    if (sid.Alias == ACompte) return String(sid.Sid);
  return String(ACompte);
}

uint32_t ValeurNombre(StringView ATexte) {
  const bool hexa = ATexte.size() > 2 && ATexte[0] == u'0' && (ATexte[1] | 0x20) == u'x';
  uint32_t valeur = 0;
  for (char16_t c : hexa ? ATexte.substr(2) : ATexte)
    valeur = valeur * (hexa ? 16 : 10) + (EstChiffre(c) ? c - u'0' : (c | 0x20) - u'a' + 10);
  return valeur;
}

// An ACE already checked by EstAce.
TypeAceDroits LireAce(StringView AContenu) {
  StringView champs[6];
  for (StringView& champ : champs) {
    const size_t fin = AContenu.find(u';');
    champ = AContenu.substr(0, fin);
    AContenu.remove_prefix(fin == StringView::npos ? AContenu.size() : fin + 1);
  }
  TypeAceDroits ace;
  ace.Type = kNumerosTypesAce[std::find(std::begin(kTypesAce), std::end(kTypesAce), champs[0]) -
                              std::begin(kTypesAce)];
  if (EstNombre(champs[2])) {
    ace.Masque = ValeurNombre(champs[2]);
  } else {
    for (size_t i = 0; i < champs[2].size(); i += 2)
      ace.Masque |= kMasquesDroits[std::find(std::begin(kDroits), std::end(kDroits),
                                             champs[2].substr(i, 2)) -
                                   std::begin(kDroits)];
  }
  ace.Compte = SidEnClair(champs[5]);
  return ace;
}

[[noreturn]] void RefuserSddl() {
  throw CreerExceptionErreurWindows(
      u"Le descripteur de sécurité n'a pas pu être créé [0x%0:.8x] : %1:s",
      CodesErreur::ParametreIncorrect, u"");
}

}  // namespace

IPtr<IDroitsWindows> CreerDroitsWindows(StringView ASddl, bool AHeriterHandles) {
  if (!EstSddl(ASddl)) RefuserSddl();
  return CreerReference<TDroitsWindows>(ASddl, AHeriterHandles);
}

TypeDaclDroits LireDaclSddl(StringView ASddl) {
  if (!EstSddl(ASddl)) RefuserSddl();
  TypeDaclDroits dacl;
  ParcourirSections(ASddl, [&](size_t ASection, StringView AContenu) {
    if (ASection != 2) return true;
    dacl.Presente = true;
    size_t i = 0;
    while (i < AContenu.size() && AContenu[i] != u'(') {
      if (AContenu.substr(i).starts_with(u"NO_ACCESS_CONTROL")) dacl.Nulle = true;
      ++i;
    }
    while (i < AContenu.size()) {
      const size_t fin = FinAce(AContenu, i);
      dacl.Aces.push_back(LireAce(AContenu.substr(i + 1, fin - i - 1)));
      i = fin + 1;
    }
    return true;
  });
  return dacl;
}

uint32_t AccorderControleTotalUtilisateurs(StringView AChemin, bool AForcer) {
  return AccorderAccesGroupeAdministrateurs(AChemin, AForcer);
}

bool EstMembreAdministrateurs() { return EstSuperUtilisateur(); }
