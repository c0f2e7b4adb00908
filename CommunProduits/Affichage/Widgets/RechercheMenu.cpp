/*
 * Offers the clickable entries of a popup menu as candidates of a smart search box in a small
 * modal window, then runs the click of the one picked. Chercher creates the form at the menu's
 * point; its constructor walks the menu tree and fills the box, and SurAffichage gives the window
 * its final size. A picked row arrives in Valider, the close button in Annuler, and both end the
 * modal loop through ModalResult, which Chercher turns into its answer. The box holds bare item
 * pointers, so Valider looks for the chosen one in the menu before using it.
 */
#include "CommunProduits/Affichage/Widgets/RechercheMenu.h"

#include <memory>

#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Animation.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"

namespace {

constexpr const char16_t* kTitre = u"Chercher dans ce menu";
constexpr const char16_t* kIndication = u"Validez avec la touche \"Entrée\"";
constexpr const char16_t* kSeparateurChemin = u" > ";
constexpr int32_t kRemplissage = 6;
constexpr int32_t kResultatsMax = 10;
constexpr int32_t kCoteBoutonFermer = 14;  // at 96 dpi
// The client width in multiples of the edit's height: an edit 24 high gives 480.
constexpr int32_t kLargeurEnHauteursSaisie = 20;

// Walks the tree depth first, carrying the parents' path: "&Ouvrir" under "&Fichier" gives
// "Fichier > Ouvrir". A hidden or disabled parent is skipped before the recursion, so its whole
// submenu is left out with it.
void Collecter(const TMenuItem& AParent, const String& AChemin,
               std::vector<TEntreeRecherchable>& AEntrees) {
  for (int32_t i = 0; i < AParent.GetCount(); ++i) {
    TMenuItem* item = AParent.GetItems(i);
    if (!item->Visible || !item->Enabled || item->IsLine()) continue;
    const String texte = AChemin.empty()
                             ? SansPremiereEsperluette(item->Caption)
                             : AChemin + kSeparateurChemin + SansPremiereEsperluette(item->Caption);
    // An item with children contributes its descendants only, even when it has a click handler of
    // its own.
    if (item->GetCount() > 0)
      Collecter(*item, texte, AEntrees);
    else if (item->OnClick && item->Tag != kTagItemRecherche)
      AEntrees.push_back({texte, item});
  }
}

// Compares addresses and never reads through AItem, so the pointer of an item destroyed meanwhile
// can be asked about.
bool Contient(const TMenuItem& AParent, const TObject* AItem) {
  for (int32_t i = 0; i < AParent.GetCount(); ++i) {
    const TMenuItem* item = AParent.GetItems(i);
    if (item == AItem || Contient(*item, AItem)) return true;
  }
  return false;
}

}  // namespace

std::vector<TEntreeRecherchable> EntreesRecherchables(const TMenuItem& ARacine) {
  std::vector<TEntreeRecherchable> entrees;
  Collecter(ARacine, {}, entrees);
  return entrees;
}

TFicheRechercheMenu::TFicheRechercheMenu(TCleComposant ACle, TComponent* AOwner, TPopupMenu* AMenu)
    : TKzSkinForm(ACle, AOwner, CreateNew, u"", 1), FMenu(AMenu) {
  SetSansBordure(true);
  SetPadding({kRemplissage, kRemplissage, kRemplissage, kRemplissage});
  SetCadre(true);
  TSizeConstraints limites = GetConstraints();
  // Lifts the minimum height, as the window is only about two edit heights tall.
  limites.MinHeight = 0;
  SetConstraints(limites);
  SetTabStop(false);
  SetShowCaption(kTitre);
  SetShowCaptionHAlign(taLeftJustify);
  SetShowCaptionVAlign(taAlignTop);
  SetShowCaptionFormat(pcfMainInformation);

  CreerComposantDans(FPanneau, this);
  FPanneau->SetParent(this);
  CreerComposantDans(FRecherche, FPanneau);
  FRecherche->SetParent(FPanneau);
  FRecherche->SetAlign(alClient);
  FRecherche->MaxResults = kResultatsMax;
  // One typed character already searches; the box's default is 2.
  FRecherche->MinSearchLength = 1;
  FRecherche->SetTexteIndicatif(kIndication);
  FRecherche->SetAlwaysShowButton(false);
  FRecherche->OnItemSelected = TNotifyEvent(this, &TFicheRechercheMenu::Valider);
  const int32_t hauteur = FRecherche->GetHeight();
  // The panel takes the edit's height and sits at the bottom, which leaves the space above it to
  // the caption.
  FPanneau->SetHeight(hauteur);
  FPanneau->SetAlign(alBottom);
  const TPadding& remplissage = GetPadding();

  CreerComposantDans(FBoutonFermer, this);
  FBoutonFermer->SetParent(this);
  FBoutonFermer->SetAutosize(false);
  FBoutonFermer->SetDrawButtonFace(false);
  FBoutonFermer->SetGlyphe(C_icon_fermeture_widget, clNone);
  const int32_t cote = ValeurSelonDPI(kCoteBoutonFermer, PPIControle(this));
  // A provisional place: SurAffichage moves the button once the client width is final.
  FBoutonFermer->SetBounds(GetClientWidth() - cote - remplissage.Left, remplissage.Top, cote, cote);
  FBoutonFermer->BringToFront();
  FBoutonFermer->OnClick = TNotifyEvent(this, &TFicheRechercheMenu::Annuler);

  // Without a menu the box simply has no candidates. Each item travels as its row's object and
  // comes back as SelectedObject in Valider.
  if (FMenu) {
    FRecherche->BeginUpdate();
    for (const TEntreeRecherchable& entree : EntreesRecherchables(*FMenu->GetItems()))
      FRecherche->AddItem(entree.Texte, entree.Item);
    FRecherche->EndUpdate();
  }
  FRecherche->SetTabOrder(0);
  FRecherche->SetTabStop(true);
}

// Sized once its frame is known: the client area takes what the frame leaves.
void TFicheRechercheMenu::SurAffichage() {
  TKzSkinForm::SurAffichage();
  const int32_t hauteur = FRecherche->GetHeight();
  const TPadding& remplissage = GetPadding();
  SetClientWidth(kLargeurEnHauteursSaisie * hauteur);
  // One edit height for the caption, one for the box: 24 with paddings of 6 gives 60.
  SetClientHeight(2 * hauteur + remplissage.Top + remplissage.Bottom);
  FBoutonFermer->SetLeft(GetClientWidth() - FBoutonFermer->GetWidth() - remplissage.Left);
}

// The focus given to the form goes to its search edit.
void TFicheRechercheMenu::WndProc(TMessage& AMessage) {
  TKzSkinForm::WndProc(AMessage);
  // Forwarded after the base has handled the message, and only when the edit can take the focus.
  if (AMessage.Msg == WM_SETFOCUS && FRecherche->CanFocus()) FRecherche->SetFocus();
}

void TFicheRechercheMenu::Valider(TObject*) {
  MasquerAnime(AW_BLEND);
  // The menu may have changed while the window faded: the entry is found again before its click.
  TObject* choisi = FRecherche->SelectedObject();
  if (choisi && FMenu && Contient(*FMenu->GetItems(), choisi)) {
    // Set before the click: the handler runs while ShowModal is still active, and the outcome is
    // already recorded should it throw.
    ModalResult = mrOk;
    static_cast<TMenuItem*>(choisi)->Click();
    return;
  }
  ModalResult = mrCancel;
}

void TFicheRechercheMenu::Annuler(TObject*) { ModalResult = mrCancel; }

bool TInstanciateurSearchPopupMenuItem::Chercher(TPopupMenu* AMenu) {
  TApplication* application = Application();
  TComponent* proprietaire = application->GetMainForm();
  // The main form is the owner, yet the deleter destroys the window on leaving, whichever way the
  // modal loop ended.
  auto fiche = std::unique_ptr<TFicheRechercheMenu, void (*)(TFicheRechercheMenu*)>(
      CreerComposant<TFicheRechercheMenu>(proprietaire, AMenu),
      [](TFicheRechercheMenu* AFiche) { Detruire(AFiche); });
  TPoint point;
  // A TKzPopupMenu tells its own popup point; for another menu the mouse position stands in.
  if (auto* kzMenu = dynamic_cast<TKzPopupMenu*>(AMenu))
    point = kzMenu->GetPointPopup();
  else
    GetCursorPos(&point);
  fiche->DefinirRectangleAffichage(
      {point.X, point.Y, point.X + fiche->GetWidth(), point.Y + fiche->GetHeight()});
  return fiche->ShowModal() == mrOk;
}
