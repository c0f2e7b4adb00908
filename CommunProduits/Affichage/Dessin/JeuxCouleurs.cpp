/*
 * Supplies the interface's colours, colour set names and fonts from constant tables. The theme
 * getters read the dark mode option at each call and keep nothing, so their results follow a
 * switch at once, whereas a colour already given to a font stays. The sets are rebuilt at each
 * request and take their names from two shared lists, which ChargerNomsJeuxCouleurs must have
 * filled beforehand. Fonts all pass through InitialiserPolice, and the shared zoom level affects
 * only those set by InitialiserPoliceZoom.
 */
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

namespace {

// Filled by position in the tables below, so the order of the fields must not change.
struct TNuances {
  TColor Claire, Moyen, Foncee, Sombre;
};

// The row number is the set number. Values are 0xBBGGRR: 0x0084E1 in set 5 has red E1, green 84
// and no blue, an orange.
constexpr std::array<TNuances, kNombreJeuxCouleurs> kNuances = {{
    {0xC7C7C7, 0xB3B3B3, 0x737373, 0x555555},
    {0xE2E2E2, 0xDCDBD9, 0x776E6B, 0x4B4B4B},
    {0xDBD5ED, 0xCDC2F8, 0x5F33B9, 0x421C91},
    {0xD9D7F1, 0xB9B5FF, 0x443BC2, 0x282097},
    {0xCCD7EE, 0x9DB9FA, 0x2257D0, 0x1140AC},
    {0xBDDBF1, 0x80CAFF, 0x0084E1, 0x0361B9},
    {0xE3D7EA, 0xD8C1E4, 0x7F449D, 0x4E176B},
    {0xEEDFE9, 0xF7C5DC, 0xA35588, 0x88326A},
    {0xEDD9DC, 0xF6BAC8, 0xB15C70, 0x8C3549},
    {0xF2E5DA, 0xF9D6B5, 0xB57332, 0x884B11},
    {0xF2E5DA, 0xF0E0AA, 0xA68102, 0x795F04},
    {0xE9E9D4, 0xDCDE9E, 0x868715, 0x656609},
    {0xDAE9D1, 0xC6E5A1, 0x6A9B0A, 0x547C05},
    {0xC8E4DB, 0x93E8CD, 0x009A69, 0x047A54},
    {0xDDDAE4, 0xC2BECC, 0x797387, 0x60596F},
    {0xCDDCE2, 0x95CBDE, 0x337A93, 0x21637A},
    {0x279FD3, 0x338EB5, 0x0D5C7A, 0x0D5C7A},
}};

// Sets 0 and 1 keep fixed names; the others are translatable texts.
constexpr std::array<const char16_t*, 2> kNomsFixes = {u"GRIS", u"NEUTRE"};
// Entry i names set i + 2, so a set inserted in the shades needs its name at the matching place
// here.
constexpr std::array<const char16_t*, kNombreJeuxCouleurs - 2> kNomsTraduisibles = {
    u"Framboise", u"Fraise",  u"Citrouille", u"Mandarine",  u"Mûre",
    u"Lavande",   u"Prune",   u"Bleu",       u"Bleu océan", u"Bleu canard",
    u"Emeraude",  u"Feuille", u"Taupe",      u"Chocolat",   u"QOV"};

// Rows match kNomsSecondaires by position. The shades are not graded as in the first catalogue:
// 0x5F33B9 is Moyen here but Foncee in set 2 above.
constexpr std::array<TNuances, kNombreJeuxCouleursSecondaires> kNuancesSecondaires = {{
    {0xD2D2FF, 0x645CFF, 0x0F05CE, 0x2F2EA5},
    {0xDBD5ED, 0x5F33B9, 0x412272, 0x271646},
    {0x9CD8FF, 0x0562B3, 0x002E4D, 0x001929},
    {0xFCE7C7, 0xD5780E, 0x7B4B00, 0x543300},
    {0xECEBB4, 0x888408, 0x504E0B, 0x322F06},
    {0xE1EFCA, 0x558600, 0x345700, 0x253E00},
    {0xFFDBEB, 0xC75E93, 0x7F1B4A, 0x5D1337},
}};
constexpr std::array<const char16_t*, kNombreJeuxCouleursSecondaires> kNomsSecondaires = {
    u"Thème VORNET Orlef", u"Bordeaux", u"Jaune", u"Bleu", u"Turquoise", u"Vert", u"Violet"};

// Empty before loading and after freeing; the functions that build the sets test the size and then
// leave the names empty.
std::vector<String> GNomsTraduits;
std::vector<String> GNomsSecondairesTraduits;
uint8_t GNiveauZoom = 0;

// Indexed by TypeFontName, so a new kind of font needs an entry here.
constexpr std::array<int32_t, 3> kTaillesBase = {8, 7, 8};

TColor SelonTheme(TColor AClair, TColor ASombre) { return EstModeSombre() ? ASombre : AClair; }

// The dark theme forces the light variant, whatever the caller asks.
TColor VarianteClaire(bool AVariante, TColor AVarianteClaire, TColor AAutre) {
  return AVariante || EstModeSombre() ? AVarianteClaire : AAutre;
}

}  // namespace

TColor TJeuxCouleurs::GetCouleur(TypeEnumFlagCouleurs AFlag) const {
  switch (AFlag) {
    case fcClaire:
      return CouleurClaire;
    case fcMoyen:
      return CouleurMoyen;
    case fcFoncee:
      return CouleurFoncee;
  }
  // Reached only with a value outside the enumeration. CouleurSombre has no flag and must be read
  // directly.
  return clNone;
}

void ChargerNomsJeuxCouleurs() {
  // assign replaces the contents, so loading again does not double the names, and it keeps the
  // table order that the set builders index by.
  GNomsTraduits.assign(kNomsTraduisibles.begin(), kNomsTraduisibles.end());
  GNomsSecondairesTraduits.assign(kNomsSecondaires.begin(), kNomsSecondaires.end());
}

void LibererNomsJeuxCouleurs() {
  GNomsTraduits.clear();
  GNomsSecondairesTraduits.clear();
}

std::vector<TJeuxCouleurs> JeuxCouleursPredefinis() {
  std::vector<TJeuxCouleurs> jeux(kNombreJeuxCouleurs);
  for (size_t i = 0; i < kNombreJeuxCouleurs; ++i) {
    jeux[i] = {kNuances[i].Claire, kNuances[i].Moyen, kNuances[i].Foncee, kNuances[i].Sombre, {}};
    // Taking the fixed names first also keeps the unsigned subtraction below from wrapping. Set 5
    // then reads translated name 3, "Mandarine".
    if (i < kNomsFixes.size())
      jeux[i].Nom = kNomsFixes[i];
    else if (i - kNomsFixes.size() < GNomsTraduits.size())
      jeux[i].Nom = GNomsTraduits[i - kNomsFixes.size()];
  }
  return jeux;
}

std::vector<TJeuxCouleurs> JeuxCouleursSecondaires() {
  std::vector<TJeuxCouleurs> jeux(kNombreJeuxCouleursSecondaires);
  for (size_t i = 0; i < kNombreJeuxCouleursSecondaires; ++i) {
    const TNuances& n = kNuancesSecondaires[i];
    jeux[i] = {n.Claire, n.Moyen, n.Foncee, n.Sombre, {}};
    if (i < GNomsSecondairesTraduits.size()) jeux[i].Nom = GNomsSecondairesTraduits[i];
  }
  return jeux;
}

bool EstModeSombre() { return OptionsLibrairies().GestionThemesVCL.ModeSombre; }

// The theme is a parameter, not read from the option, so that the colours of the theme not in
// force can be asked for too.
TCouleursPrisesDuTheme CouleursPrisesDuTheme(bool ASombre) {
  if (ASombre) return {clBlack, 0x776E6B, clWhite};
  return {0xF8F8F8, clWhite, clWindowText};
}

TColor GetCouleurFond() { return CouleursPrisesDuTheme(EstModeSombre()).Fond; }
TColor GetCouleurFondSaisie(bool ALectureSeule) {
  return ALectureSeule ? SelonTheme(0xEDEDED, 0x776E6B) : SelonTheme(clWhite, clBlack);
}
TColor GetCouleurTexte(bool AActif) {
  return AActif ? CouleursPrisesDuTheme(EstModeSombre()).Texte : SelonTheme(0x776E6B, 0x808080);
}
TColor GetCouleurIcone(bool AActif) {
  return AActif ? SelonTheme(0x4B4B4B, clWhite) : SelonTheme(0xC5C5C5, 0x776E6B);
}
TColor GetCouleurLien() { return SelonTheme(0xD25214, 0xEF8958); }
TColor GetCouleurBordureSaisie() { return SelonTheme(0x776E6B, 0xF6F6F6); }
TColor GetCouleurTrait() { return SelonTheme(0xC5C5C5, clWhite); }
TColor GetCouleurCadre() { return SelonTheme(0xE2E2E2, 0x4B4B4B); }
TColor GetCouleurFondMessage() { return CouleursPrisesDuTheme(EstModeSombre()).FondMessage; }
// The name holds for the light theme only: in the dark one this gives black and GetCouleurNoire
// gives white, so that a pair of them keeps its contrast.
TColor GetCouleurBlanche() { return SelonTheme(clWhite, clBlack); }
TColor GetCouleurNoire() { return SelonTheme(clBlack, clWhite); }
// This colour and the next two are the same in both themes.
TColor GetCouleurSelection() { return 0xE47501; }
TColor GetCouleurTexteSelection() { return clHighlightText; }
TColor GetCouleurFondMenu() { return 0xF9F9F9; }
TColor GetCouleurGrise(bool AVarianteClaire) {
  return VarianteClaire(AVarianteClaire, 0xDCDBD9, 0x776E6B);
}
TColor GetCouleurOrange(bool AVarianteClaire) {
  return VarianteClaire(AVarianteClaire, 0x507FFF, 0x00A5FF);
}
TColor GetCouleurRouge(bool AVarianteClaire) {
  return VarianteClaire(AVarianteClaire, 0x918BF5, 0x1E00DC);
}
TColor GetCouleurVerte(bool AVarianteClaire) {
  return VarianteClaire(AVarianteClaire, 0xC0DCC0, 0x008000);
}
TColor GetCouleurBleue(bool AVarianteClaire) {
  return VarianteClaire(AVarianteClaire, 0xFACE87, 0xFF0000);
}
TColor GetCouleurBleuClair(bool AVarianteClaire) {
  return VarianteClaire(AVarianteClaire, 0xE6D8AD, 0xD5780E);
}
TColor EchelleGrisTheme(size_t ANiveau) {
  // Level 2 is 0xEDEDED in the light theme and entry 9 - 1 - 2 = 6, 0x949494, in the dark one. The
  // level is not checked and must stay below 9.
  return PaletteNeutre[EstModeSombre() ? PaletteNeutre.size() - 1 - ANiveau : ANiveau];
}

TColor CouleurSelonEtatGrille(TGridDrawState AEtat, const std::array<TColor, 9>& ACouleurs) {
  // The order of the tests is the priority between bits set together. Focused under the pointer
  // gives 0 + 2 = 2, focused alone 4 + 2 = 6, and fixed with row selected gives 4. gdSelected is
  // not consulted, so a cell with that bit alone gets colour 7.
  if (AEtat & gdPressed) return ACouleurs[8];
  const size_t base = (AEtat & gdHotTrack) ? 0 : 4;
  if (AEtat & gdFixed) return ACouleurs[base];
  if (AEtat & gdRowSelected) return ACouleurs[base + 1];
  if (AEtat & gdFocused) return ACouleurs[base + 2];
  return ACouleurs[base + 3];
}

void InitialiserPolice(TFont* AFont, TFontStyles AStyle, int32_t ATaille, TColor ACouleur) {
  if (!AFont) return;
  AFont->SetName(u"Arial");
  AFont->SetSize(ATaille);
  AFont->SetStyle(AStyle);
  AFont->SetColor(ACouleur);
  AFont->SetCharset(DEFAULT_CHARSET);
}

void InitialiserPoliceDefaut(TFont* AFont) {
  // The theme's colour is copied at the time of the call; after a switch the font must be
  // initialised again.
  InitialiserPolice(AFont, 0, 8, GetCouleurTexte(true));
}

void InitialiserPoliceGras(TFont* AFont, TColor ACouleur) {
  InitialiserPolice(AFont, fsBold, 8, ACouleur == clWindowText ? GetCouleurTexte(true) : ACouleur);
}

// Unlike the other default fonts, this one keeps the system's text colour in both themes.
void InitialiserPoliceMessage(TFont* AFont) { InitialiserPolice(AFont, 0, 9, clWindowText); }

void InitialiserPoliceZoom(TFont* AFont) {
  InitialiserPolice(AFont, 0, TaillePoliceSelonZoom(GNiveauZoom, fontDefault),
                    GetCouleurTexte(true));
}

// Only stores the level. Fonts already set keep their size until InitialiserPoliceZoom is applied
// to them again.
void SetNiveauZoomPolice(uint8_t ANiveau) { GNiveauZoom = ANiveau; }
uint8_t GetNiveauZoomPolice() { return GNiveauZoom; }

int32_t TaillePoliceSelonZoom(uint8_t ANiveau, TypeFontName AGenre) {
  // The small font at level 2 gives 7 + 2 = 9.
  return kTaillesBase[AGenre] + ANiveau;
}

uint8_t NiveauZoomSelonTaille(int32_t ATaille, TypeFontName AGenre) {
  // Inverse of TaillePoliceSelonZoom by trial: size 10 in the default font gives level 2. Size 12
  // matches no level and gives 0, the same answer as size 8.
  for (uint8_t niveau = 0; niveau <= 3; ++niveau)
    if (TaillePoliceSelonZoom(niveau, AGenre) == ATaille) return niveau;
  return 0;
}

String LibelleCouleur(TColor ACouleur) {
  String libelle;
  for (const TJeuxCouleurs& jeu : JeuxCouleursPredefinis()) {
    const std::array<std::pair<TColor, const char16_t*>, 4> nuances = {{
        {jeu.CouleurClaire, u"Claire"},
        {jeu.CouleurMoyen, u"Moyen"},
        {jeu.CouleurFoncee, u"Fonce"},
        {jeu.CouleurSombre, u"Sombre"},
    }};
    // The loop goes on after a match, and the test for an empty text keeps the first one. In set
    // 16 0x0D5C7A is both Foncee and Sombre, and is reported as "Fonce".
    for (const auto& [couleur, mot] : nuances)
      if (couleur == ACouleur && libelle.empty())
        libelle = Format(u"[JC%s] %s", {jeu.Nom, StringView(mot)});
    // The lowest set wins: 0xF2E5DA belongs to sets 9 and 10 and is reported under 9. The
    // secondary sets are not searched.
    if (!libelle.empty()) break;
  }
  if (libelle.empty()) {
    // Positions in PaletteNeutre, tried only when no predefined set matched: 0xF6F6F6 gives
    // "[JCNeutre] Legere". Entry 6, 0x949494, is neither listed here nor in a set, so it gets no
    // label.
    const std::array<std::pair<size_t, const char16_t*>, 5> entrees = {
        {{0, u"Light"}, {1, u"Legere"}, {2, u"Legere2"}, {4, u"Moyen1"}, {5, u"Moyen2"}}};
    for (const auto& [entree, mot] : entrees)
      if (PaletteNeutre[entree] == ACouleur) {
        libelle = Format(u"[JC%s] %s", {StringView(u"Neutre"), StringView(mot)});
        break;
      }
  }
  return Format(u"%s %s", {ColorToString(ACouleur), libelle});
}
