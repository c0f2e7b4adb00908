/*
 * Turns a JSON message, read from a stream or an HTML resource, into an HTML viewer and, for four
 * kinds of message, the box around it. Each load drops the previous viewer and box, reads the
 * fields over default values, measures the HTML at the wanted width, then sizes the box to that
 * measure. The panel owns both components and forgets either one when told of its removal.
 */
#include "CommunProduits/Affichage/Widgets/Dialogues/MessageEditeur.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <utility>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dialogues/BoitesMessages.h"
#include "CommunProduits/Affichage/Noyau/Ressources.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Serialisation/Json/JSONUtilitaire.h"

namespace {

constexpr int32_t kLargeurParDefaut = 800;
// 1024 sets bit 10 alone; it stands when the message gives no "boutons".
constexpr uint32_t kBoutonsParDefaut = 1024;
constexpr int32_t kHauteurMaximale = 768;

std::string LireTout(TFlux& AFlux) {
  std::string texte;
  char tampon[4096];
  while (const size_t lus = AFlux.Lire(tampon, sizeof tampon)) texte.append(tampon, lus);
  return texte;
}

// Bits from kNombreBoutonsDialogue up are ignored: 5 gives the buttons of rank 0 and 2, whatever
// higher bits come with it.
TKzBDBoutons BoutonsDepuisBits(uint32_t ABits) {
  TKzBDBoutons boutons;
  for (int32_t bit = 0; bit < kNombreBoutonsDialogue; ++bit)
    if (ABits & (uint32_t{1} << bit)) boutons.Inclure(static_cast<TKzBDBouton>(bit));
  return boutons;
}

}  // namespace

TKzBDBoutons BoutonsDepuisTexte(StringView ATexte) {
  const std::string texte = EnUtf8(ATexte);
  uint64_t valeur = 0;
  const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  // from_chars skips no leading space, and fin must reach the end of the text, so "12 " is refused
  // whole instead of being read as 12. The 64-bit value lets 4294967296 be parsed, then refused by
  // the range test.
  if (texte.empty() || erreur != std::errc() || fin != texte.data() + texte.size() ||
      valeur > std::numeric_limits<uint32_t>::max())
    return {};
  return BoutonsDepuisBits(static_cast<uint32_t>(valeur));
}

TKzTraductionEditeur::TKzTraductionEditeur(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinPanel(ACle, AOwner) {}

// A viewer or box destroyed elsewhere must be forgotten here, or Vider would destroy it a second
// time.
void TKzTraductionEditeur::Notification(TComponent* AComponent, TOperation AOperation) {
  TKzSkinPanel::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  if (AComponent == FBoite) FBoite = nullptr;
  if (AComponent == FVisionneuse) FVisionneuse = nullptr;
}

void TKzTraductionEditeur::Vider() {
  // The viewer first: the box parents it but does not own it.
  if (FVisionneuse) Detruire(std::exchange(FVisionneuse, nullptr));
  // The member is null before the destruction starts, so Notification finds nothing left to match.
  if (FBoite) Detruire(std::exchange(FBoite, nullptr));
  FGenre = bmeAucune;
}

void TKzTraductionEditeur::ChargerRessource(const String& ANom) {
  FNomRessource = ANom;
  TResourceStream flux(HInstance, ANom, u"HTML");
  Charger(flux);
}

void TKzTraductionEditeur::Charger(TFlux& AFlux) {
  Vider();
  const std::string texte = LireTout(AFlux);
  // An empty stream leaves neither viewer nor box. A text that does not parse goes on with the
  // defaults instead: it gets a viewer without content, and no box.
  if (texte.empty()) return;
  String html;
  String titre;
  int32_t genre = bmeAucune;
  int32_t largeur = kLargeurParDefaut;
  TKzBDBoutons boutons = BoutonsDepuisBits(kBoutonsParDefaut);
  if (std::optional<TJson> json = TJSONUtilitaire::Parse(DepuisUtf8(texte))) {
    TJSONUtilitaire::GetVariable(&*json, u"html", TypeHttpVariable::TypeHttpChaineBrute, html);
    TJSONUtilitaire::GetString(&*json, u"titre", titre, 0);
    TJSONUtilitaire::GetInteger(&*json, u"type", genre);
    TJSONUtilitaire::GetInteger(&*json, u"width", largeur);
    // "height" is left unread: the box's height follows the content.
    String texteBoutons;
    // Without the key the default set stays; with a key whose text is not a valid number the set
    // becomes empty.
    if (TJSONUtilitaire::GetVariable(&*json, u"boutons", TypeHttpVariable::TypeHttpSetOf_MrFiche,
                                     texteBoutons))
      boutons = BoutonsDepuisTexte(texteBoutons);
  }
  // Without the range test the cast would cut 257 down to 1 and open a general box. A value such
  // as 7 is kept, and GetGenre returns it, but it builds no box.
  FGenre = genre >= 0 && genre <= 255 ? static_cast<uint8_t>(genre) : uint8_t{bmeAucune};
  if (OptionsLibrairies().EspionStructureVesk) titre = Format(u"[%s] %s", {FNomRessource, titre});

  CreerComposantDans(FVisionneuse, this);
  FVisionneuse->SetParentColor(true);
  FVisionneuse->AutoScroll = true;
  FVisionneuse->Document().Reglages().LineSpacing = THtmlDocument::lsTiny;
  FVisionneuse->CompactMode = true;
  FVisionneuse->SetHtml(html);
  TRect contenu;
  FVisionneuse->CalculerRectContenu(contenu, ValeurSelonDPICourant(largeur), nullptr, false);
  contenu.Bottom = std::min(contenu.Bottom, contenu.Top + ValeurSelonDPICourant(kHauteurMaximale));

  TCustomForm* parente = GetFicheParenteDialogue();
  switch (FGenre) {
    case bmeGenerale:
      FBoite = CreerComposant<TKzBoiteDeDialogueGenerale>(this, boutons, titre, FVisionneuse);
      break;
    case bmeInformation:
      FBoite = CreerComposant<TKzInformation>(this, FVisionneuse);
      break;
    case bmeConfirmation:
      FBoite = CreerComposant<TKzConfirmation>(this, boutons, FVisionneuse);
      break;
    case bmeFiche:
      FBoite = CreerComposant<TKzMrFiche>(this, titre, FVisionneuse);
      break;
    default:
      // The viewer stays, owned by the panel, while GetBoite returns null.
      return;
  }
  FBoite->PopupParent = parente;
  // The width of a vertical scroll bar is added to the content's, which leaves room for the bar
  // when the height was cut to kHauteurMaximale.
  FBoite->SetTailleControle(
      contenu.Right - contenu.Left + GetSystemMetricsForDpi(SM_CXVSCROLL, PPIControle(this)),
      contenu.Bottom - contenu.Top);
  FVisionneuse->SetHtml(html);
}
