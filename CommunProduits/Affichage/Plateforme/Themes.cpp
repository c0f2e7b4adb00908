/*
 * Holds the list of themes, tells which one is active, and pushes its colours, metrics and fonts
 * to the application. Themes come from two built-in ones and from JSON read by LireTheme;
 * Enregistrer adds or replaces them by name, and Installer makes one active. Drawing code does not
 * keep theme values: the colour callback and the style services look up the active theme at each
 * call. Position 0 is the light theme, which is also the base for files and the meaning of "no
 * custom style".
 */
#include "CommunProduits/Affichage/Plateforme/Themes.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Affichage/Noyau/Ressources.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Peinture.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Json.h"

namespace {

// The light theme: the platform's default system colours.
TTheme ThemeClair() {
  TTheme theme{kThemeClair, {}, {}};
  for (int i = 0; i < kNombreCouleursSysteme; ++i)
    theme.Couleurs[i] = CouleurSystemeParDefaut(static_cast<uint8_t>(i));
  theme.Metriques = {{u"HauteurElementMenu", 22},
                     {u"LargeurCocheMenu", 16},
                     {u"MargeElementMenu", 2},
                     {u"HauteurBarreMenu", 20}};
  // The screen's menu and hint fonts, in points.
  theme.Metriques.insert({{u"TaillePoliceMenu", 8}, {u"TaillePoliceIndication", 8}});
  return theme;
}

// Ours: dark surfaces, light text, the selection kept blue.
TTheme ThemeSombre(const TTheme& AClair) {
  // Starts from a copy, so colours not listed below and all the metrics are those of the light
  // theme.
  TTheme theme = AClair;
  theme.Nom = kThemeSombre;
  const std::pair<TColor, uint32_t> couleurs[] = {
      {clScrollBar, 0x3C3C3C},     {clBackground, 0x202020},    {clMenu, 0x2B2B2B},
      {clWindow, 0x1E1E1E},        {clWindowFrame, 0x5A5A5A},   {clMenuText, 0xF0F0F0},
      {clWindowText, 0xF0F0F0},    {clAppWorkSpace, 0x252525},  {clHighlight, 0xD77800},
      {clHighlightText, 0xFFFFFF}, {clBtnFace, 0x2D2D2D},       {clBtnShadow, 0x1A1A1A},
      {clGrayText, 0x8C8C8C},      {clBtnText, 0xF0F0F0},       {clBtnHighlight, 0x4A4A4A},
      {cl3DDkShadow, 0x101010},    {cl3DLight, 0x3A3A3A},       {clInfoText, 0xF0F0F0},
      {clInfoBk, 0x3A3A3A},        {clMenuHighlight, 0x5A4A3A}, {clMenuBar, 0x2B2B2B},
  };
  // The low byte of a system colour is its index. The values are 0x00BBGGRR: 0xD77800 is blue D7,
  // green 78, red 00.
  for (const auto& [couleur, valeur] : couleurs) theme.Couleurs[couleur & 0xFF] = valeur;
  return theme;
}

struct TRegistreThemes {
  std::vector<TTheme> Themes;
  // An index into Themes. It stays valid because themes are added at the end or replaced in place,
  // and none is removed.
  size_t Actif = 0;
};

TRegistreThemes& Registre() {
  // Built at first use; the light theme must go in first, since index 0 has a special meaning.
  static TRegistreThemes registre = [] {
    TRegistreThemes r;
    r.Themes.push_back(ThemeClair());
    r.Themes.push_back(ThemeSombre(r.Themes[0]));
    return r;
  }();
  return registre;
}

// The callback given to DefinirCouleursSysteme. An index beyond the table gives 0, which is black.
uint32_t CouleurDuTheme(uint8_t AIndex) {
  const TTheme& theme = TStyleManager::Actif();
  return AIndex < theme.Couleurs.size() ? theme.Couleurs[AIndex] : 0;
}

[[noreturn]] void Refuser(const std::string& ACle) {
  throw EStyleEngineException(
      Format(u"Fichier de thème refusé : valeur de « %s » invalide", {DepuisUtf8(ACle)}));
}

// "#RRGGBB" as 0x00BBGGRR.
bool LireCouleur(const nlohmann::ordered_json& AValeur, uint32_t& ACouleur) {
  if (!AValeur.is_string()) return false;
  const std::string texte = AValeur.get<std::string>();
  // Checked in full before the conversion, because std::stoul would accept a sign or stop at the
  // first bad character, and throws when there is no digit.
  if (texte.size() != 7 || texte[0] != '#' ||
      !std::all_of(texte.begin() + 1, texte.end(), [](char c) { return std::isxdigit(c); }))
    return false;
  const uint32_t rgb = static_cast<uint32_t>(std::stoul(texte.substr(1), nullptr, 16));
  // Swaps red and blue: "#0078D7" is read as 0x0078D7 and becomes 0xD77800.
  ACouleur = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  return true;
}

// Every window of the application's forms repaints with the new colours.
void Installer(size_t AIndex) {
  // Set first, since the colour callback and the screen's fonts read the active theme.
  Registre().Actif = AIndex;
  DefinirCouleursSysteme(&CouleurDuTheme);
  Screen()->PolicesSelonTheme();
  TApplication* application = Application();
  // Without an application, the colours and fonts are in place and there are no forms to tell.
  if (!application) return;
  application->ChangementTheme();
  for (int32_t i = 0; i < application->GetComponentCount(); ++i)
    if (auto* fiche = dynamic_cast<TCustomForm*>(application->GetComponents(i))) {
      fiche->Perform(CM_STYLECHANGED);
      // A form without a window has nothing on screen to repaint.
      if (fiche->HandleAllocated())
        RedrawWindow(fiche->GetHandle(), nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

String Enregistrer(TTheme ATheme) {
  std::vector<TTheme>& themes = Registre().Themes;
  // Copied before the theme is moved away, as it is both the search key and the result.
  const String nom = ATheme.Nom;
  const auto it = std::ranges::find(themes, nom, &TTheme::Nom);
  if (it == themes.end()) {
    themes.push_back(std::move(ATheme));
    return nom;
  }
  *it = std::move(ATheme);
  // A theme replaced while active shows at once.
  if (static_cast<size_t>(it - themes.begin()) == Registre().Actif) Installer(Registre().Actif);
  return nom;
}

}  // namespace

TTheme LireTheme(std::string_view ATexte) {
  if (ATexte.size() > kTailleFichierThemeMax)
    throw EStyleEngineException(Format(u"Fichier de thème refusé : plus de %d octets",
                                       {static_cast<int64_t>(kTailleFichierThemeMax)}));
  nlohmann::ordered_json document;
  if (!AnalyserJson(ATexte, document) || !document.is_object())
    throw EStyleEngineException(u"Fichier de thème refusé : ce n'est pas un objet JSON lisible");
  // A file needs to give only what differs from the theme at index 0. The work is done on a local
  // copy, so a refused file leaves the registry as it was.
  TTheme theme = Registre().Themes[0];
  const auto nom = document.find("nom");
  // The name is the one required entry: a string, and not empty, since themes are found by it.
  if (nom == document.end() || !nom->is_string() || nom->get<std::string>().empty()) Refuser("nom");
  theme.Nom = DepuisUtf8(nom->get<std::string>());
  if (const auto couleurs = document.find("couleurs"); couleurs != document.end()) {
    if (!couleurs->is_object()) Refuser("couleurs");
    for (const auto& [cle, valeur] : couleurs->items()) {
      TColor couleur;
      // Only system colours, which are negative, have a place in the table; unknown names are
      // passed over, so they do not cause a refusal.
      if (!IdentToColor(DepuisUtf8(cle), couleur) || couleur >= 0) continue;  // not ours
      // A known colour with a bad value, on the other hand, refuses the whole file.
      if (!LireCouleur(valeur, theme.Couleurs[couleur & 0xFF])) Refuser(cle);
    }
  }
  if (const auto metriques = document.find("metriques"); metriques != document.end()) {
    if (!metriques->is_object()) Refuser("metriques");
    for (const auto& [cle, valeur] : metriques->items()) {
      // Looked up, never inserted: the set of metrics stays that of the base theme, which the
      // calls to at() elsewhere rely on.
      const auto it = theme.Metriques.find(DepuisUtf8(cle));
      if (it == theme.Metriques.end()) continue;
      // Accepts 1 to 1000. The type is tested first, because get on a string would throw the JSON
      // library's own exception instead of ours.
      if (!valeur.is_number_integer() || valeur.get<int64_t>() <= 0 || valeur.get<int64_t>() > 1000)
        Refuser(cle);
      it->second = valeur.get<int32_t>();
    }
  }
  return theme;
}

// The theme's colour is used on two conditions: a theme other than index 0 is active, and the
// control lets that part be styled. Otherwise the control keeps its own.
TColor CouleurStyle(const TControl& AControle, TStyleElements APartie, TColor APropre,
                    TColor ATheme) {
  return TStyleManager::IsCustomStyleActive() && (AControle.GetStyleElements() & APartie) ? ATheme
                                                                                          : APropre;
}

bool TCustomStyleServices::IsSystemStyle() const { return !TStyleManager::IsCustomStyleActive(); }

TSize TCustomStyleServices::GetElementSize(TElementTheme AElement, int32_t ADpi) const {
  const auto& metriques = TStyleManager::Actif().Metriques;
  // Metrics are stored for 96 dpi: a menu item height of 22 becomes 33 at 144 dpi.
  const auto mesure = [&](const char16_t* ANom) { return MulDiv(metriques.at(ANom), ADpi, 96); };
  switch (AElement) {
    case tmPopupItemNormal:
      // The theme fixes only the height here, so the width is returned as 0.
      return {0, mesure(u"HauteurElementMenu")};
    case tmPopupCheckNormal:
      return {mesure(u"LargeurCocheMenu"), mesure(u"LargeurCocheMenu")};
    case tmMenuBarItemNormal:
      return {0, mesure(u"HauteurBarreMenu")};
  }
  return {};
}

int32_t TCustomStyleServices::GetElementMargins(TElementTheme AElement, int32_t ADpi) const {
  (void)AElement;
  // One margin serves every element: 2 at 96 dpi, 3 at 144.
  return MulDiv(TStyleManager::Actif().Metriques.at(u"MargeElementMenu"), ADpi, 96);
}

TCustomStyleServices& StyleServices() {
  static TCustomStyleServices services;
  return services;
}

bool IsThemeActive() { return true; }

std::vector<String> TStyleManager::StyleNames() {
  std::vector<String> noms;
  for (const TTheme& theme : Registre().Themes) noms.push_back(theme.Nom);
  return noms;
}

String TStyleManager::ActiveStyleName() { return Actif().Nom; }

// Refers into the vector, so adding a theme can invalidate the reference; use it at once rather
// than keep it.
const TTheme& TStyleManager::Actif() { return Registre().Themes[Registre().Actif]; }

bool TStyleManager::IsCustomStyleActive() { return Registre().Actif != 0; }

bool TStyleManager::TrySetStyle(StringView ANom) {
  const std::vector<TTheme>& themes = Registre().Themes;
  const auto it = std::ranges::find(themes, String(ANom), &TTheme::Nom);
  if (it == themes.end()) return false;
  const auto index = static_cast<size_t>(it - themes.begin());
  // Choosing the theme already active succeeds without repainting anything.
  if (index != Registre().Actif) Installer(index);
  return true;
}

void TStyleManager::SetStyle(StringView ANom) {
  if (!TrySetStyle(ANom))
    throw EStyleEngineException(Format(u"Thème « %s » introuvable", {String(ANom)}));
}

String TStyleManager::LoadFromFile(StringView AChemin) {
  // A larger file is read only as far as its size tells: LireTheme refuses it by its size.
  std::vector<uint8_t> octets;
  // One byte more than LireTheme allows, so that a file of exactly the maximum size is within the
  // limit.
  if (const uint32_t erreur = LireFichierEntier(AChemin, octets, kTailleFichierThemeMax + 1)) {
    // Reported as a file that is too large, with the same words LireTheme uses.
    if (erreur == CodesErreur::MemoireInsuffisante)
      throw EStyleEngineException(Format(u"Fichier de thème refusé : plus de %d octets",
                                         {static_cast<int64_t>(kTailleFichierThemeMax)}));
    throw EStyleEngineException(Format(u"Fichier de thème « %s » illisible (%d)",
                                       {String(AChemin), static_cast<int64_t>(erreur)}));
  }
  // Loading registers the theme but does not select it; the returned name is what SetStyle
  // expects.
  return Enregistrer(LireTheme({reinterpret_cast<const char*>(octets.data()), octets.size()}));
}

String TStyleManager::LoadFromResource(StringView ANom) {
  const auto octets = TrouverRessource(u"VCLSTYLE", ANom);
  if (!octets)
    throw EStyleEngineException(Format(u"Ressource de thème « %s » introuvable", {String(ANom)}));
  // Resources go through the same reading and the same refusals as files.
  return Enregistrer(LireTheme({reinterpret_cast<const char*>(octets->data()), octets->size()}));
}

void TScreen::PolicesSelonTheme() {
  // The two fonts are created together, so testing one is enough. Later calls change the same
  // objects, and pointers already handed out stay good after a change of theme.
  if (!FMenuFont) {
    FMenuFont = std::make_unique<TFont>();
    FHintFont = std::make_unique<TFont>();
  }
  const auto& metriques = TStyleManager::Actif().Metriques;
  for (auto [police, taille, couleur] :
       {std::tuple{FMenuFont.get(), u"TaillePoliceMenu", clMenuText},
        std::tuple{FHintFont.get(), u"TaillePoliceIndication", clInfoText}}) {
    police->SetName(u"Arial");
    police->SetSize(metriques.at(taille));
    police->SetStyle(0);
    // A system colour rather than a fixed value, so it is the theme that decides what it looks
    // like.
    police->SetColor(couleur);
  }
}

TFont* TScreen::GetMenuFont() {
  // Built on first request if no theme has been installed yet.
  if (!FMenuFont) PolicesSelonTheme();
  return FMenuFont.get();
}

TFont* TScreen::GetHintFont() {
  if (!FHintFont) PolicesSelonTheme();
  return FHintFont.get();
}
