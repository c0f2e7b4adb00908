/*
 * Creates and drives the buttons of the list's vertical scroll bar: a fixed set described by a
 * table, one button per cumul level, and the export button with its menu. Fixed buttons are made
 * on first request and kept in an array indexed by their ordinal, which is also how a click finds
 * its action. Most actions go to the host's events, some with a default on the list when no
 * handler is set. Level buttons carry a tag from which the level is computed back. Freezing saves
 * each button's state before disabling it, and restoring consumes that save.
 */
#include "CommunProduits/Affichage/Listes/BoutonsAscenseur.h"

#include <algorithm>
#include <array>
#include <limits>

#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"

namespace {

// Indexed by the ordinal of TypeBoutonInterne, so the rows must keep the order of that
// enumeration. An empty last hint means that one hint serves both states of the button.
constexpr std::array<TypeDescriptionBoutonInterne, kNombreBoutonsInternes> kBoutons{{
    {u'\uF002', 0, false, u"Rechercher dans les lignes affichées (Ctrl + F)", {}},
    {u'\uF0AD', 0, false, u"Personnaliser les colonnes de la liste", {}},
    {u'\uF040', 0, false, {}, {}},
    {u'\uF067', 0, false, {}, {}},
    {u'\uF014', 0, false, {}, {}},
    {u'\uE95D', u'\uE96C', true, u"Tout réduire / Tout déployer", {}},
    {u'\uF188', 0, false, u"[DEBUG] Visualiser le contenu de la table d'affichage", {}},
    {u'\uEA0F', 0, true, {}, {}},
    {u'\uE961', u'\uF03A', true, u"Ordonner par rubrique de famille", u"Présenter en liste simple"},
    {u'\uE946', 0, false, {}, {}},
    {u'\uE908', 0, false, u"Importer la liste (format CSV)", {}},
    {u'\uF077', 0, false, u"Intervertir cet élément avec le précédent", {}},
    {u'\uF078', 0, false, u"Intervertir cet élément avec le suivant", {}},
}};

constexpr char16_t kGlypheNiveau = u'\uE95D';
constexpr char16_t kGlypheSansCumul = u'0';
// Serves both as the slot in FBoutonsNiveau and as the Tag of the button without cumul; the
// handlers read this tag as level 0.
constexpr intptr_t kTagSansCumul = 9;

constexpr StringView kCopier = u"Copier dans le presse-papier (format CSV)";
constexpr StringView kCopierSelection = u"Copier la sélection dans le presse-papier (format CSV)";
constexpr StringView kTableur = u"DEBUG - Activer le mode \"Tableur et statistiques\"";
constexpr StringView kHintExportDebug = u"Export, tableur et statistiques";
constexpr StringView kCopierTout = u"Copier toutes les lignes avec les groupements";
constexpr StringView kCopierSansGroupements = u"Copier les lignes sans les groupements";

// The buttons the smart search disables, in ordinal order.
constexpr std::array<TypeBoutonInterne, 8> kBoutonsGeles{
    bRecherche, bCle, bPlus, bDeploiement, bStat, bCumulEnListe, bFlecheHaut, bFlecheBas};

bool OptionDebug() { return OptionsLibrairies().debug; }

}  // namespace

const TypeDescriptionBoutonInterne& DescriptionBoutonInterne(TypeBoutonInterne ABouton) {
  return kBoutons[ABouton];
}

// The level's digits follow the glyph: level 2 gives U+E95D and then "2".
String GlypheNiveauCumul(int32_t ANiveau) {
  return String(1, kGlypheNiveau) + Format(u"%d", {ANiveau});
}

// Level 1 reads "1er" and level 2 "2ème"; anything outside 1 to 10 gets an empty hint.
String HintNiveau(int32_t ANiveau) {
  if (ANiveau < 1 || ANiveau > 10) return {};
  return Format(u"Réduire / Déployer le %d%s niveau", {ANiveau, ANiveau == 1 ? u"er" : u"ème"});
}

// A text in AGlypheTexte takes precedence over AGlyphe. The button starts hidden, so the caller or
// the visibility update has to show it.
TKzSkinListeBoutonImage* TKzAscenseurVListe::CreerBouton(StringView ANom, char16_t AGlyphe,
                                                         char16_t AGlypheBas, bool AFocus,
                                                         StringView AGlypheTexte) {
  // Owned by the host, which outlives its panels' buttons' users.
  auto* bouton = CreerComposant<TKzSkinListeBoutonImage>(&FSkinListe, &FSkinListe, AFocus);
  if (!AGlypheTexte.empty()) {
    bouton->SetInfosChar(TypeInfoChar::CreateBaseString(AGlypheTexte, clNone, efsNormal),
                         AGlypheBas
                             ? TypeInfoChar::CreateBasic(AGlypheBas, clNone, efsNormal, rNormal)
                             : TypeInfoChar::Empty());
  } else {
    bouton->SetGlyphes(AGlyphe, AGlypheBas, clNone, clNone);
  }
  // The prefix keeps names such as "2Cumul" from starting with a digit, which a component name may
  // not do.
  bouton->SetName(u"_" + String(ANom));
  bouton->SetParent(this);
  bouton->SetShowHint(true);
  bouton->SetTabStop(false);
  bouton->SetVisible(false);
  bouton->SetDrawButtonFace(false);
  return bouton;
}

// Creates the button on first request and returns the same one afterwards. The local is a
// reference to the array slot, so the slot is already filled when ConstruireMenuExport reads it
// further down.
TKzSkinListeBoutonImage* TKzAscenseurVListe::GetBoutonInterne(TypeBoutonInterne ABouton) {
  TKzSkinListeBoutonImage*& bouton = FBoutonsInternes[ABouton];
  if (bouton) return bouton;
  const TypeDescriptionBoutonInterne& description = kBoutons[ABouton];
  bouton = CreerBouton(IdentifiantValeur(ABouton), description.Glyphe, description.GlypheBas,
                       ABouton != bRecherche);
  // The ordinal gives each toggle a group of its own, so pressing one doesn't release another, and
  // AllowAllUp lets a second click raise it again.
  if (description.Bascule) {
    bouton->SetAllowAllUp(true);
    bouton->GroupIndex = ABouton;
  }
  bouton->OnClick = TNotifyEvent(this, &TKzAscenseurVListe::ClicBoutonInterne);
  if (description.HintBas.empty()) {
    bouton->SetHint(description.Hint);
  } else {
    bouton->HintUp = String(description.Hint);
    bouton->HintDown = String(description.HintBas);
  }
  switch (ABouton) {
    case bFlecheHaut:
      // The tag is the direction passed to DoBoutonFlecheClick: -1 for the previous item, 1 for
      // the next.
      bouton->Tag = -1;
      break;
    case bFlecheBas:
      bouton->Tag = 1;
      break;
    case bDeploiement:
      bouton->SetPlimFontRatio(rMoyen);
      break;
    case bVisuTableAff:
      bouton->SetGlyphe(description.Glyphe, clRed);
      break;
    case bExport:
      // This also replaces the OnClick set above with PreparerMenuExport, so the export button
      // doesn't go through ClicBoutonInterne.
      ConstruireMenuExport();
      break;
    default:
      break;
  }
  return bouton;
}

// The button's place in the array is its ordinal; a sender not found there is ignored. For the bin
// and the statistics a host handler replaces the default action, whereas deploying acts on the
// list first and then raises the event.
void TKzAscenseurVListe::ClicBoutonInterne(TObject* ASender) {
  auto* bouton = static_cast<TKzSkinListeBoutonImage*>(ASender);
  const auto trouve = std::find(FBoutonsInternes.begin(), FBoutonsInternes.end(), bouton);
  if (trouve == FBoutonsInternes.end()) return;
  TKzCustomSkinListe& hote = FSkinListe;
  const auto lancer = [&hote](const TNotifyEvent& AEvenement) {
    if (AEvenement) AEvenement(&hote);
  };
  switch (static_cast<TypeBoutonInterne>(trouve - FBoutonsInternes.begin())) {
    case bRecherche:
      hote.AfficherRecherche();
      break;
    case bCle:
      ClicCle();
      break;
    case bCrayon:
      lancer(hote.OnBoutonCrayonClick);
      break;
    case bPlus:
      lancer(hote.OnBoutonPlusClick);
      break;
    case bPoubelle:
      if (hote.OnBoutonPoubelleClick)
        hote.OnBoutonPoubelleClick(&hote);
      else
        FListe->SupprimerSelection();
      break;
    case bDeploiement:
      FListe->DeployerTout(bouton->GetDown());
      lancer(hote.OnBoutonDeploiementClick);
      break;
    case bVisuTableAff:
      hote.AfficherVisualiseur();
      break;
    case bStat:
      if (hote.OnBoutonStatClick)
        lancer(hote.OnBoutonStatClick);
      else
        ClicTableur(nullptr);
      break;
    case bCumulEnListe:
      lancer(hote.OnBoutonFamillesClick);
      break;
    case bExport:
      break;  // the drop-down menu, prepared by PreparerMenuExport
    case bImport:
      lancer(hote.OnBoutonImportClick);
      break;
    case bFlecheHaut:
    case bFlecheBas:
      hote.DoBoutonFlecheClick(bouton->Tag);
      break;
  }
}

// Open statistics are closed first, whether the host's handler or the default dialogue follows.
void TKzAscenseurVListe::ClicCle() {
  TKzCustomSkinListe& hote = FSkinListe;
  if (hote.StatistiquesOuvertes()) hote.SurFermetureStatistiques();
  if (hote.OnBoutonCleClick) {
    hote.OnBoutonCleClick(&hote);
    return;
  }
  std::vector<String> fixes;
  // Displayed columns count from 1 here: with 2 fixed columns, ranks 1 and 2 are read. Columns
  // without a name are left out.
  for (int32_t rang = 1; rang <= FListe->GetFixedCols(); ++rang) {
    const String nom = hote.GetNomColonneAffichee(rang);
    if (!nom.empty()) fixes.push_back(nom);
  }
  int32_t cumuls = 0;
  hote.PersonnaliserListe(fixes, {}, {}, {}, cumuls, 0, nullptr, true);
}

// --- Level buttons ---

void TKzAscenseurVListe::LibererBoutonsNiveau() {
  // The array also holds the button without cumul, so that one is destroyed too and comes back
  // only through SetAvecBoutonSansCumul.
  for (TKzSkinListeBoutonImage*& bouton : FBoutonsNiveau) {
    // A frozen button rebuilt meanwhile is not restored.
    if (FSauvegardeBoutons && bouton)
      std::erase_if(*FSauvegardeBoutons,
                    [bouton](const TypeEtatBouton& AEtat) { return AEtat.Bouton == bouton; });
    // Its saved state has to be gone by now, because RestaurerBoutons would otherwise write to a
    // destroyed button.
    Detruire(bouton);
    bouton = nullptr;
  }
}

void TKzAscenseurVListe::CreerBoutonsNiveau() {
  LibererBoutonsNiveau();
  const int32_t nombre = FSkinListe.GetNombreNiveaux();
  // The highest level comes first: with 3 levels, tags 0, 1 and 2 stand for levels 3, 2 and 1.
  // ClicBoutonNiveau and PreparerMenuExport undo this with the number of levels minus the tag.
  for (int32_t i = 0; i < nombre; ++i) {
    const int32_t niveau = nombre - i;
    TKzSkinListeBoutonImage* bouton =
        CreerBouton(Format(u"%dCumul", {niveau}), 0, 0, true, GlypheNiveauCumul(niveau));
    bouton->Tag = i;
    bouton->OnClick = TNotifyEvent(this, &TKzAscenseurVListe::ClicBoutonNiveau);
    bouton->SetHint(HintNiveau(niveau));
    bouton->SetVisible(true);
    FBoutonsNiveau[static_cast<size_t>(i)] = bouton;
  }
}

bool TKzAscenseurVListe::GetAvecBoutonSansCumul() const {
  return FBoutonsNiveau[kTagSansCumul] && FBoutonsNiveau[kTagSansCumul]->GetVisible();
}

// Showing is refused while the host has no level. Once created, the button is only hidden or
// shown, not destroyed, by this method.
void TKzAscenseurVListe::SetAvecBoutonSansCumul(bool AValeur) {
  if (FSkinListe.GetNombreNiveaux() < 1 && AValeur) return;
  if (FBoutonsNiveau[kTagSansCumul]) {
    FBoutonsNiveau[kTagSansCumul]->SetVisible(AValeur);
  } else if (AValeur) {
    TKzSkinListeBoutonImage* bouton = CreerBouton(u"SansCumul", kGlypheSansCumul, 0, true);
    bouton->Tag = kTagSansCumul;
    bouton->OnClick = TNotifyEvent(this, &TKzAscenseurVListe::ClicBoutonNiveau);
    bouton->SetVisible(true);
    FBoutonsNiveau[kTagSansCumul] = bouton;
  }
  MettreAJourVisibilite();
}

// With 3 levels, tag 1 selects level 2 and tag 9 level 0. The host's current level is set before
// its handler runs, so the handler can read it; without a handler the list is moved to that level.
void TKzAscenseurVListe::ClicBoutonNiveau(TObject* ASender) {
  const intptr_t tag = static_cast<TComponent*>(ASender)->Tag;
  TKzCustomSkinListe& hote = FSkinListe;
  hote.SetNiveauCourant(tag == kTagSansCumul ? 0
                                             : hote.GetNombreNiveaux() - static_cast<int32_t>(tag));
  if (hote.OnBoutonNiveauClick)
    hote.OnBoutonNiveauClick(&hote);
  else
    FListe->SetNiveau(hote.GetNiveauCourant());
}

// --- Export menu ---

void TKzAscenseurVListe::ConstruireMenuExport() {
  // Can be called again: the menu is reused, its items are cleared and the item fields are set
  // anew. It does nothing until the export button exists.
  TKzSkinListeBoutonImage* bouton = FBoutonsInternes[bExport];
  if (!bouton) return;
  bouton->OnClick = TNotifyEvent(this, &TKzAscenseurVListe::PreparerMenuExport);
  const bool debug = OptionDebug();
  bouton->SetHint(debug ? kHintExportDebug : kCopier);
  TKzPopupMenu* menu = bouton->GetMenuDeroulant();
  if (!menu) {
    menu = CreerComposant<TKzPopupMenu>(this);
    menu->AutoHotkeys = maManual;
    bouton->SetMenuDeroulant(menu);
  }
  menu->GetItems()->Clear();
  const auto ajouter = [menu](StringView ACaption, TShortCut ARaccourci, TNotifyEvent AClic) {
    auto* item = CreerComposant<TMenuItem>(menu);
    item->Caption = String(ACaption);
    item->ShortCut = ARaccourci;
    item->OnClick = AClic;
    menu->GetItems()->Add(item);
    return item;
  };
  FItemCopier = ajouter(kCopier, ShortCut(u'C', ssCtrl | ssShift),
                        TNotifyEvent(this, &TKzAscenseurVListe::ClicCopier));
  FItemCopierSelection = ajouter(kCopierSelection, ShortCut(u'C', ssCtrl),
                                 TNotifyEvent(this, &TKzAscenseurVListe::ClicCopierSelection));
  // The spreadsheet item exists only in debug mode, so its pointer must not keep an item of the
  // menu just cleared.
  FItemTableur = nullptr;
  if (debug) {
    FItemTableur = ajouter(kTableur, scNone, TNotifyEvent(this, &TKzAscenseurVListe::ClicTableur));
    FItemTableur->Visible = InstanciateursServicesComposants() != nullptr;
  }
}

// A host handler replaces the copy altogether. Otherwise a click on the menu item does nothing
// when it has sub-items, while a call with a null sender or from another control still copies.
// ConstruireMenuExport must have set FItemCopier before.
void TKzAscenseurVListe::ClicCopier(TObject* ASender) {
  TKzCustomSkinListe& hote = FSkinListe;
  if (hote.OnBoutonCSVClick) {
    hote.OnBoutonCSVClick(&hote);
    return;
  }
  const bool depuisMenu = ASender && ASender->ClasseType().HeriteDe(TMenuItem::Classe());
  // With the level sub-menu, the sub-items copy.
  if (FItemCopier->GetCount() > 0 && depuisMenu) return;
  hote.CopierListe(nullptr, -1);
}

void TKzAscenseurVListe::ClicCopierSelection(TObject*) { FSkinListe.CopierPressePapiers(true); }

// Doesn't use its sender, which lets ClicBoutonInterne call it with null.
void TKzAscenseurVListe::ClicTableur(TObject*) {
  if (FSkinListe.StatistiquesOuvertes())
    FSkinListe.SurFermetureStatistiques();
  else
    FSkinListe.BasculerModeTableur();
}

// The item's tag is the level to copy; -1 is the value ClicCopier also passes for the whole list.
void TKzAscenseurVListe::ClicCopierNiveau(TObject* ASender) {
  FSkinListe.CopierListe(nullptr, static_cast<int32_t>(static_cast<TComponent*>(ASender)->Tag));
}

// A negative AIndex appends the item; otherwise it is inserted at that place.
void TKzAscenseurVListe::AjouterItemNiveau(StringView ACaption, int32_t ANiveau, int32_t AIndex) {
  auto* item = CreerComposant<TMenuItem>(FItemCopier);
  item->Caption = String(ACaption);
  item->Tag = ANiveau;
  item->OnClick = TNotifyEvent(this, &TKzAscenseurVListe::ClicCopierNiveau);
  if (AIndex < 0)
    FItemCopier->Add(item);
  else
    FItemCopier->Insert(AIndex, item);
}

// Runs on each click of the export button, since the selection and the levels present may have
// changed since the last one. With a host handler for the copy, the menu is left as it is.
void TKzAscenseurVListe::PreparerMenuExport(TObject*) {
  TKzCustomSkinListe& hote = FSkinListe;
  if (hote.OnBoutonCSVClick || !FItemCopier) return;
  FItemCopier->Clear();
  if (FListe->GetColCount() == 0) return;
  FItemCopierSelection->Enabled =
      FListe->GetNombreLignesSelectionnees() > 0 || !FListe->GetCellulesSelectionnees().empty();
  // Outside debug mode the copy item keeps no sub-items, so ClicCopier copies directly.
  if (!OptionDebug()) return;
  // The cumul levels of the data rows: a plain row is level 0.
  int32_t plusPetit = std::numeric_limits<int32_t>::max();
  // Stays at -1 when there is no data row, which the test after the loop relies on.
  int32_t plusGrand = -1;
  for (int32_t ligne = FListe->GetFixedRows(); ligne < FListe->GetRowCount(); ++ligne) {
    TypeInfoCumul cumul;
    const int32_t niveau = FListe->GetInfoCumul(ligne, cumul) ? cumul.FLevel : 0;
    plusPetit = std::min(plusPetit, niveau);
    plusGrand = std::max(plusGrand, niveau);
  }
  if (plusGrand < 0) return;
  // A choice of level is offered only from level 2 up; below that the copy item acts on its own.
  if (plusGrand <= 1) return;
  const int32_t nombreNiveaux = hote.GetNombreNiveaux();
  int32_t ajoutes = 0;
  for (size_t i = 0; i < FBoutonsNiveau.size(); ++i) {
    const TKzSkinListeBoutonImage* bouton = FBoutonsNiveau[i];
    if (!bouton) continue;
    // The button without cumul shows level 0, as its click does.
    const int32_t niveau =
        bouton->Tag == kTagSansCumul ? 0 : nombreNiveaux - static_cast<int32_t>(bouton->Tag);
    // Levels above those found in the rows are skipped: with 3 levels and rows up to level 2, the
    // button with tag 0 adds nothing.
    if (niveau > plusGrand) continue;
    AjouterItemNiveau(Format(u"Copier les lignes affichées de niveau \"%s\"", {bouton->GetHint()}),
                      niveau);
    ++ajoutes;
  }
  // When no plain row exists, the deepest level stands in for the ungrouped lines. Rows of levels
  // 0 to 2 give level 0 and a count of 2; rows of levels 1 to 3 give level 3 and a count of 2,
  // since level 3 already has its item.
  const int32_t sansGroupements = plusPetit > 0 ? plusGrand : 0;
  const int32_t compte = plusPetit > 0 ? plusGrand - 1 : plusGrand;
  AjouterItemNiveau(kCopierSansGroupements, sansGroupements);
  if (ajoutes > 0) {
    // Both go in at index 0, so the separator is inserted first and the full copy ends up above
    // it, at the top of the sub-menu.
    AjouterItemNiveau(u"-", 0, 0);
    AjouterItemNiveau(kCopierTout, -1, 0);
    return;
  }
  AjouterItemNiveau(kCopierTout, -1);
  AjouterItemNiveau(u"-", 0);
  for (int32_t j = 1; j <= compte; ++j)
    AjouterItemNiveau(Format(u"Copier les lignes affichées de niveau %d", {j}), j);
}

// --- Freezing while the smart search is open ---

void TKzAscenseurVListe::GelerBoutons() {
  if (!FSauvegardeBoutons) FSauvegardeBoutons = std::make_unique<std::vector<TypeEtatBouton>>();
  const auto geler = [this](TKzFlatBoutonImage* ABouton) {
    if (!ABouton) return;
    // The state has to be recorded before the button is disabled, or restoring would find it
    // disabled.
    FSauvegardeBoutons->push_back({ABouton, ABouton->GetEnabled(), ABouton->GetDown()});
    ABouton->SetEnabled(false);
  };
  // Only the internal buttons of the list above are frozen, so export and import among others keep
  // their state; the extra buttons and the level buttons are all frozen.
  for (TypeBoutonInterne bouton : kBoutonsGeles) geler(FBoutonsInternes[bouton]);
  for (TKzFlatBoutonImage* bouton : FBoutons) geler(bouton);
  for (TKzSkinListeBoutonImage* bouton : FBoutonsNiveau) geler(bouton);
}

// Puts back both the enabled and the pressed state, then drops the save, so a second call does
// nothing. The save holds plain pointers, which is why LibererBoutonsNiveau removes its own
// buttons from it.
void TKzAscenseurVListe::RestaurerBoutons() {
  if (!FSauvegardeBoutons) return;
  for (const TypeEtatBouton& etat : *FSauvegardeBoutons) {
    etat.Bouton->SetEnabled(etat.Enabled);
    etat.Bouton->SetDown(etat.Down);
  }
  FSauvegardeBoutons.reset();
}
