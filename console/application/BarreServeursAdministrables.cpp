/*
 * Draws and runs a vertical bar of buttons, one per administered server, with an optional first
 * button for the server list. The bar subscribes to the server registry and each server button to
 * its own entity, so additions, removals, state and label changes arrive as notices and end in a
 * new measure, a new layout or both. Each button computes its own rectangles and height in
 * Disposer, and OrganiserControles then stacks the buttons by name and shows scroll arrows when
 * they overflow. Clicks and outside changes of the active server meet in SelectionnerControle,
 * which keeps one button selected and tells the registry's subscribers when asked. Initialiser
 * must run before the bar can receive notices, and AvantDestruction undoes its subscription before
 * any button goes.
 */
#include "console/application/BarreServeursAdministrables.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Dessin/ImagesWic.h"
#include "CommunProduits/Affichage/Noyau/Messages.h"
#include "CommunProduits/Affichage/Noyau/Ressources.h"
#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/GestionServices/GestionnaireSystemd.h"
#include "CommunProduits/GestionServices/ServiceControlManager.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "console/application/GestionServeursAdministres.h"

KZ_CHAINE_RESSOURCE(BarreServeursAdministrables, ModifierLibelles, u"Modifier les libellés ...");
KZ_CHAINE_RESSOURCE(BarreServeursAdministrables, Supprimer, u"Supprimer");

namespace {

constexpr TColor kNoir = 0x000000;
constexpr TColor kBlanc = 0xFFFFFF;

// The picture of that name from the image cache; null when the program holds none.
TKzPngImage* ImageDuCache(StringView ANom) {
  // The resource is looked up first, so the cache is asked only for names the program holds. A
  // picture of another class than PNG also gives null, and callers then draw and measure without
  // an image.
  if (ANom.empty() || !TrouverRessource(u"RCDATA", ANom)) return nullptr;
  return dynamic_cast<TKzPngImage*>(GetImageDepuisCache(ANom));
}

// A null reference gives null, as does an object that is no administrable entity; the bar's notice
// handlers rely on this to ignore both.
TEntiteAdministrable* EntiteDe(const IPtr<IInterface>& AEntite) {
  return dynamic_cast<TEntiteAdministrable*>(AEntite.get());
}

}  // namespace

// --- Buttons

TCustomControleServeurAdministrable::TCustomControleServeurAdministrable(TCleComposant ACle,
                                                                         TComponent* AOwner)
    : TCustomControl(ACle, AOwner) {
  Cursor = crHandPoint;
  SetShowHint(true);
}

// Stores the settings and nothing more: the derived initialisers must still fill in the label and
// status, then call Disposer, before the button has a size.
void TCustomControleServeurAdministrable::Initialiser(TBarreServeursAdministrables* ABarre,
                                                      TEntiteAdministrable* AEntite,
                                                      TKzPngImage* AIcone,
                                                      const TJeuxCouleurs& AJeuCouleurs,
                                                      TColor ASelection) {
  FEntite = AEntite;
  FBarre = ABarre;
  FIcone = AIcone;
  FJeuCouleurs = AJeuCouleurs;
  FCouleurSelection = ASelection;
}

void TCustomControleServeurAdministrable::AppliquerPolice(TCanvas& ACanvas, bool AGras) {
  TFont& police = *ACanvas.GetFont();
  police.SetName(GetFont()->GetName());
  police.SetSize(9);
  police.SetStyle(AGras ? fsBold : 0);
  // The weight follows the argument but the colour follows TexteEnGras(): black text when it
  // holds, white otherwise. Disposer can thus ask for bold to measure without changing which
  // colour Paint will pick.
  police.SetColor(TexteEnGras() ? kNoir : kBlanc);
}

// Computes the rectangles that Paint uses and the button's height, from the parent's width and the
// current icon, label and status. It must run again after a change to one of these. The left and
// top are kept, since placing the button belongs to the bar's OrganiserControles.
void TCustomControleServeurAdministrable::Disposer() {
  // The width comes from the parent, so without one the rectangles and bounds stay as they were.
  if (!GetParent()) return;
  const int32_t largeur = GetParent()->GetClientWidth();
  const int32_t largeurIcone = FIcone ? FIcone->GetWidth() : kCoteIconeDefaut;
  const int32_t hauteurIcone = FIcone ? FIcone->GetHeight() : kCoteIconeDefaut;
  // Centred by halving the space left over: in a bar 100 wide, a 32 pixel icon runs from 34 to 66.
  FRectIcone = {(largeur - largeurIcone) / 2, kMargeHautImage,
                (largeur - largeurIcone) / 2 + largeurIcone, kMargeHautImage + hauteurIcone};

  // Measured bold, the widest: selecting or hovering moves nothing.
  TCanvas& canvas = FBarre->CanevasMesure();
  AppliquerPolice(canvas, true);
  const int32_t hautLibelle = FRectIcone.Bottom + kMargeHautLibelle;
  int32_t hauteurLibelle = canvas.TextHeight(u"Ag");
  // DT_CALCRECT draws nothing and grows the rectangle to the wrapped text, whose height is then
  // read back. The height of one line stays the minimum, so a short or empty label still takes up
  // a line.
  if (FRetourLigne && !FLibelle.empty()) {
    TRect mesure{kMargeGaucheLibelle, 0, largeur, 0};
    DrawTextW(canvas.GetHandle(), FLibelle, mesure, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    hauteurLibelle = std::max(hauteurLibelle, mesure.Height());
  }
  FRectLibelle = {kMargeGaucheLibelle, hautLibelle, largeur, hautLibelle + hauteurLibelle};

  int32_t hauteurRangee = 0;
  if (FAvecStatut) {
    const TSize texte = canvas.TextExtent(FTexteStatut);
    const int32_t largeurImage = FImageStatut ? FImageStatut->GetWidth() : 0;
    const int32_t hauteurImage = FImageStatut ? FImageStatut->GetHeight() : 0;
    hauteurRangee = std::max<int32_t>(texte.cy, hauteurImage);
    // The status image and text are centred as one group, whose width includes a margin before the
    // image. With a bar 100 wide, an image of 16, a text of 40 and a margin of 4, the group is 60
    // wide and starts at 20; the image runs from 24 to 40 and the text from 40 to 80. Without an
    // image the margin goes too, and the text alone is centred.
    const int32_t largeurRangee =
        (FImageStatut ? largeurImage + kMargeGaucheStatut : 0) + static_cast<int32_t>(texte.cx);
    const int32_t gauche = (largeur - largeurRangee) / 2;
    const int32_t haut = FRectLibelle.Bottom + kMargeHautStatut;
    FRectImageStatut = {gauche + (FImageStatut ? kMargeGaucheStatut : 0), haut,
                        gauche + (FImageStatut ? kMargeGaucheStatut : 0) + largeurImage,
                        haut + hauteurImage};
    const int32_t gaucheTexte = FImageStatut ? FRectImageStatut.Right : gauche;
    FRectTexteStatut = {gaucheTexte, haut, gaucheTexte + static_cast<int32_t>(texte.cx),
                        haut + static_cast<int32_t>(texte.cy)};
  } else {
    FRectImageStatut = {};
    FRectTexteStatut = {};
  }
  const int32_t hauteur = kMargeHautImage + hauteurIcone + kMargeHautStatut + hauteurLibelle +
                          (FAvecStatut ? hauteurRangee + kMargeHautStatut : 0) + kMargeBasStatut;
  SetBounds(GetLeft(), GetTop(), largeur, hauteur);
  // Asked for even when the bounds come out the same, because the rectangles inside may have
  // moved.
  Invalidate();
}

void TCustomControleServeurAdministrable::SetSelectionne(bool AValeur) {
  // SelectionnerControle calls this on all buttons at each change; only those whose state really
  // changes are repainted.
  if (FSelectionne == AValeur) return;
  FSelectionne = AValeur;
  Invalidate();
}

void TCustomControleServeurAdministrable::Click() {
  TCustomControl::Click();
  // A click on the selected button sends no notice, so subscribers don't see the same server
  // become active twice.
  if (!FSelectionne && FBarre) FBarre->SelectionnerControle(this, true);
}

void TCustomControleServeurAdministrable::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_MOUSEENTER:
      TCustomControl::WndProc(AMessage);
      // The selected button takes no hover state, as it already has its own background.
      if (!FSelectionne) {
        FSurvole = true;
        Invalidate();
      }
      return;
    case CM_MOUSELEAVE:
      TCustomControl::WndProc(AMessage);
      // Tests the hover flag and not the selection: a button clicked while hovered is selected by
      // now, and its flag must still be cleared when the pointer leaves.
      if (FSurvole) {
        FSurvole = false;
        Invalidate();
      }
      return;
    default:
      break;
  }
  TCustomControl::WndProc(AMessage);
}

void TCustomControleServeurAdministrable::Paint() {
  TCanvas& canvas = *GetCanvas();
  const TRect client = GetClientRect();
  // Set back to solid at each paint, because the brush is left clear further down for the texts
  // and would not fill the background.
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(FSelectionne ? FCouleurSelection : FBarre->CouleurFond());
  canvas.FillRect(client);
  if (FIcone) canvas.Draw(FRectIcone.Left, FRectIcone.Top, FIcone);
  AppliquerPolice(canvas, TexteEnGras());
  canvas.GetBrush()->SetStyle(bsClear);
  // Drawn through a copy: DrawTextW may write to the rectangle it is given, as the measuring in
  // Disposer shows, and the member must keep its value for the next paint.
  TRect libelle = FRectLibelle;
  DrawTextW(canvas.GetHandle(), FLibelle, libelle,
            DT_CENTER | (FRetourLigne ? DT_WORDBREAK : DT_SINGLELINE | DT_END_ELLIPSIS));
  if (!FAvecStatut) return;
  if (FImageStatut) canvas.Draw(FRectImageStatut.Left, FRectImageStatut.Top, FImageStatut);
  TRect statut = FRectTexteStatut;
  DrawTextW(canvas.GetHandle(), FTexteStatut, statut, DT_LEFT | DT_SINGLELINE);
}

void TControleInstanciateurServeur::InitialiserInstanciateur(TBarreServeursAdministrables* ABarre,
                                                             TEntiteAdministrable* AEntite,
                                                             TKzPngImage* AIcone,
                                                             const TJeuxCouleurs& AJeuCouleurs,
                                                             TColor ASelection) {
  // The label, status and wrapping flags set after this are read by Disposer, which therefore
  // comes last.
  Initialiser(ABarre, AEntite, AIcone, AJeuCouleurs, ASelection);
  FLibelle = AEntite->GetNom();
  FAvecStatut = false;
  FRetourLigne = true;
  SetHint(u"");
  Disposer();
}

// The entity's notices to its button.
class TControleServeurAdministrable::TAbonne final
    : public TImplemente<TObjetInterfacable, IAbonneGestionServeurAdministre> {
 public:
  explicit TAbonne(TControleServeurAdministrable& AControle)
      : TImplemente(true), FControle(AControle) {}
  // The entity's name may have changed, and with it the button's place in the sorted bar, so the
  // whole bar is laid out again and not this button alone.
  void SurSignalement(const IPtr<IInterface>&) override {
    FControle.ActualiserLibelles();
    if (FControle.FBarre) FControle.FBarre->OrganiserControles();
  }
  // A new status text or image changes the width of the centred status row, hence the new measure
  // after the refresh.
  void SurChangementEtat(const IPtr<IInterface>&) override {
    FControle.ActualiserLibelles();
    FControle.Disposer();
  }
  void SurModificationLibelles(const IPtr<IInterface>&) override {
    FControle.ActualiserLibelles();
    FControle.Disposer();
  }

 private:
  TControleServeurAdministrable& FControle;  // unsubscribes it before its end
};

TControleServeurAdministrable::TControleServeurAdministrable(TCleComposant ACle, TComponent* AOwner)
    : TCustomControleServeurAdministrable(ACle, AOwner) {}

TControleServeurAdministrable::~TControleServeurAdministrable() {
  // Both tests matter for a button destroyed before InitialiserServeur has subscribed it.
  if (FGestion && FAbonne) FGestion->GetInvocateurAbonnes()->Retirer(FAbonne);
}

// Ties the button to its server, builds the two menu actions and subscribes to the entity. The
// button needs its parent already, or the closing Disposer would leave it without a size. AImages
// may be null: the bar creates its image list only when it doesn't run as administrator.
void TControleServeurAdministrable::InitialiserServeur(TBarreServeursAdministrables* ABarre,
                                                       TGestionServeurAdministreSignale* AGestion,
                                                       TKzPngImage* AIcone,
                                                       const TJeuxCouleurs& AJeuCouleurs,
                                                       TColor ASelection, TImageList* AImages,
                                                       bool AMasquerModificationLibelles) {
  Initialiser(ABarre, AGestion, AIcone, AJeuCouleurs, ASelection);
  FGestion = AGestion;
  FAvecStatut = true;
  FActions = CreerComposant<TActionList>(this);
  FActions->Images = AImages;
  FActionLibelles = CreerComposant<TAction>(this);
  FActionLibelles->SetCaption(ChargerChaine(BarreServeursAdministrables_RS_ModifierLibelles));
  FActionLibelles->OnExecute = TNotifyEvent(this, &TControleServeurAdministrable::ExecuterLibelles);
  FActionLibelles->OnUpdate =
      TNotifyEvent(this, &TControleServeurAdministrable::MettreAJourLibelles);
  FActionLibelles->SetActionList(FActions);
  FActionSupprimer = CreerComposant<TAction>(this);
  FActionSupprimer->SetCaption(ChargerChaine(BarreServeursAdministrables_RS_Supprimer));
  FActionSupprimer->OnExecute =
      TNotifyEvent(this, &TControleServeurAdministrable::ExecuterSupprimer);
  FActionSupprimer->OnUpdate =
      TNotifyEvent(this, &TControleServeurAdministrable::MettreAJourSupprimer);
  FActionSupprimer->SetActionList(FActions);
  FMenu = CreerComposant<TKzPopupMenu>(this);
  FMenu->Images = AImages;
  FAbonne = CreerReference<IAbonneGestionServeurAdministre, TAbonne>(*this);
  FGestion->GetInvocateurAbonnes()->Ajouter(FAbonne);
  FMasquerModificationLibelles = AMasquerModificationLibelles;
  SetSelectionne(false);
  // The entity is read before measuring, since Disposer works on the label and status that this
  // call stores.
  ActualiserLibelles();
  Disposer();
}

void TControleServeurAdministrable::ActualiserLibelles() {
  SetHint(FGestion->GetInfoBulle());
  FLibelle = FGestion->GetNom();
  ActualiserEtat();
}

// Refreshes what the status row shows but not its rectangles, which keep their old size until
// Disposer runs. A status without a known icon leaves a null image, and the row then holds text
// only.
void TControleServeurAdministrable::ActualiserEtat() {
  const TypeStatutServeurAdministre statut = FGestion->GetStatut();
  FImageStatut = ImageDuCache(statut.NomIcone);
  FTexteStatut = statut.Texte;
  Invalidate();
}

void TControleServeurAdministrable::ExecuterLibelles(TObject*) { FGestion->SaisirLibelles(); }

void TControleServeurAdministrable::ExecuterSupprimer(TObject*) {
  // Passed to the bar, which holds the registry and the deferred queue that a removal needs.
  if (FBarre) FBarre->DemanderSuppressionServeur(*FGestion);
}

void TControleServeurAdministrable::MettreAJourLibelles(TObject*) {
  FActionLibelles->SetVisible(!FMasquerModificationLibelles);
  // Labels can be edited only while the server is connected; the action itself may be hidden
  // altogether by the bar's setting.
  FActionLibelles->SetEnabled(FGestion->GetEtat().Connecte);
}

void TControleServeurAdministrable::MettreAJourSupprimer(TObject*) {
  // A remote server can be removed at any time and needs no shield, so the index goes back to -1.
  if (!FGestion->GetEstLocal()) {
    FActionSupprimer->SetEnabled(true);
    FActionSupprimer->SetImageIndex(-1);
    return;
  }
  // The local server can be removed only while disconnected. The shield marks the case where its
  // service is still installed, and shows only if the bar has loaded that picture, which it
  // doesn't try when running as administrator.
  FActionSupprimer->SetEnabled(!FGestion->GetEtat().Connecte);
  const String& service = FGestion->GetIdentifiantServiceWindows();
  const bool installe = !service.empty() && TServiceControlManager::ServiceNTEstInstalle(service);
  FActionSupprimer->SetImageIndex(installe && FBarre && FBarre->GetPositionBouclier() >= 0
                                      ? FBarre->GetPositionBouclier()
                                      : -1);
}

void TControleServeurAdministrable::PreparerMenu() {
  // The OnUpdate handlers set visibility, enabling and image, so they must run before the loop
  // below reads GetVisible.
  FActionLibelles->Update();
  FActionSupprimer->Update();
  // The items are rebuilt at each opening, so that an action hidden last time can come back and
  // none is listed twice.
  FMenu->GetItems()->Clear();
  for (TAction* action : {FActionLibelles, FActionSupprimer}) {
    if (!action->GetVisible()) continue;
    TMenuItem* item = CreerComposant<TMenuItem>(FMenu);
    item->SetAction(action);
    FMenu->GetItems()->Add(item);
  }
}

void TControleServeurAdministrable::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_CONTEXTMENU) {
    PreparerMenu();
    // The macros keep the sign of each 16-bit half: on a screen to the left of the main one, a low
    // word of 0xFFF6 gives -10 and not 65526.
    const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
    FMenu->Popup(point.X, point.Y);
    AMessage.Result = 1;
    return;
  }
  TCustomControleServeurAdministrable::WndProc(AMessage);
}

int32_t TComparateurControleServeurAdministrable::Compare(
    const TCustomControleServeurAdministrable* AGauche,
    const TCustomControleServeurAdministrable* ADroite) {
  // By the Win32 convention the comparison returns 1, 2 or 3, so taking away CSTR_EQUAL, which is
  // 2, gives -1, 0 or 1. Case is ignored: "alpha" and "Alpha" compare equal.
  return ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE, AGauche->GetLibelle(),
                               ADroite->GetLibelle()) -
         CSTR_EQUAL;
}

// --- Bar

class TBarreServeursAdministrables::TAbonne final
    : public TImplemente<TObjetInterfacable, IAbonneGestionServeursAdministres> {
 public:
  explicit TAbonne(TBarreServeursAdministrables& ABarre) : TImplemente(true), FBarre(ABarre) {}
  void SurAjoutServeur(const IPtr<IInterface>& AEntite) override {
    FBarre.SurAjoutServeur(AEntite);
  }
  void SurSuppressionServeur(const IPtr<IInterface>& AEntite) override {
    FBarre.SurSuppressionServeur(AEntite);
  }
  void SurChangementServeurActif(const IPtr<IInterface>& AEntite) override {
    FBarre.SurChangementServeurActif(AEntite);
  }

 private:
  TBarreServeursAdministrables& FBarre;  // unsubscribes it before its end
};

TBarreServeursAdministrables::TBarreServeursAdministrables(TCleComposant ACle, TComponent* AOwner)
    : TWinControl(ACle, AOwner) {
  // Both arrows start hidden; OrganiserControles alone shows and places them, when the buttons
  // don't fit.
  for (auto [fleche, image] : {std::pair{&FFlecheHaut, u"ConsoleFlecheHautPlanning"},
                               std::pair{&FFlecheBas, u"ConsoleFlecheBasPlanning"}}) {
    *fleche = CreerComposant<TKzFlatBoutonImage>(this);
    (*fleche)->SetParent(this);
    (*fleche)->SetButtonStates(bs1Etat);
    (*fleche)->SetImageRessource(image);
    (*fleche)->SetDrawButtonFace(false);
    (*fleche)->SetBounds(0, 0, 24, 16);
    (*fleche)->SetVisible(false);
    (*fleche)->OnClick = TNotifyEvent(this, &TBarreServeursAdministrables::SurClicFleche);
  }
  // A one-pixel bitmap is enough to give a canvas for measuring text, and it lets buttons be
  // measured outside a paint.
  FMesure = std::make_unique<TBitmap>();
  FMesure->SetSize(1, 1);
  // An administrator needs no elevation mark. FImages then stays null and the buttons receive a
  // null image list.
  if (!GestionnaireSystemd().Administrateur()) {
    FImages = std::make_unique<TImageList>(16, 16);
    TBitmap bouclier;
    if (ChargerIconeBouclierUAC(bouclier)) FPositionBouclier = FImages->Add(&bouclier, nullptr);
  }
}

TBarreServeursAdministrables::~TBarreServeursAdministrables() = default;

void TBarreServeursAdministrables::AvantDestruction() {
  // Before the owned buttons go, so that no notice reaches one being freed.
  if (FGestion && FAbonne) FGestion->GetInvocateurAbonnes()->Retirer(FAbonne);
  FAbonne = nullptr;
  // The member is emptied before the button is destroyed, so code reached during the destruction
  // finds no list button.
  if (FControleListe) Detruire(std::exchange(FControleListe, nullptr));
  // Holds the same pointers as FControles, so it is cleared before they are freed; the buttons
  // themselves are destroyed once, through the map.
  FOrdre.clear();
  for (auto& [identifiant, controle] : FControles) Detruire(controle);
  FControles.clear();
  TWinControl::AvantDestruction();
}

void TBarreServeursAdministrables::Initialiser(const TJeuxCouleurs& AJeuCouleurs,
                                               TColor ACouleurSelection,
                                               IPtr<IGestionServeursAdministres> AGestion,
                                               IPtr<IGestionTraitementDiffere> ATraitementDiffere,
                                               bool AMasquerModificationLibelles,
                                               int32_t AHautPremierControle,
                                               TEntiteAdministrable* AEntiteListe) {
  // Only the first call counts; a later one would subscribe twice and add each server again.
  if (FGestion) return;
  FJeuCouleurs = AJeuCouleurs;
  FCouleurSelection = ACouleurSelection;
  FGestion = std::move(AGestion);
  FTraitementDiffere = std::move(ATraitementDiffere);
  FMasquerModificationLibelles = AMasquerModificationLibelles;
  FHautPremierControle = AHautPremierControle;
  SetColor(CouleurFond());
  for (TKzFlatBoutonImage* fleche : {FFlecheHaut, FFlecheBas}) fleche->SetFaceColor(CouleurFond());
  const std::vector<IPtr<IInterface>> serveurs = FGestion->GetServeurs();
  if (AEntiteListe) {
    FControleListe = CreerComposant<TControleInstanciateurServeur>(this);
    FControleListe->SetParent(this);
    FControleListe->InitialiserInstanciateur(this, AEntiteListe,
                                             ImageDuCache(AEntiteListe->GetNomIcone()),
                                             FJeuCouleurs, FCouleurSelection);
    // Selected directly, without a notice. When servers exist nothing is selected here, and the
    // layout at the end picks the first by name and announces it.
    if (serveurs.empty()) FControleListe->SetSelectionne(true);
  }
  FAbonne = CreerReference<IAbonneGestionServeursAdministres, TAbonne>(*this);
  FGestion->GetInvocateurAbonnes()->Ajouter(FAbonne);
  // Entities of another class get no button. None is selected while being added, which leaves the
  // choice to OrganiserControles once all are known.
  for (const IPtr<IInterface>& serveur : serveurs)
    if (auto* gestion = dynamic_cast<TGestionServeurAdministreSignale*>(serveur.get()))
      AjouterControleServeur(*gestion, false);
  OrganiserControles();
}

// Creates the button and records it in both the map and the display order. It stays hidden and
// without a place until the caller runs OrganiserControles.
TControleServeurAdministrable* TBarreServeursAdministrables::AjouterControleServeur(
    TGestionServeurAdministreSignale& AEntite, bool ASelectionner) {
  // Checked before anything is created, so a duplicate identifier throws and leaves the bar
  // unchanged.
  if (FControles.contains(AEntite.GetIdentifiant())) throw EListError(u"Doublons non autorisés");
  TControleServeurAdministrable* controle = CreerComposant<TControleServeurAdministrable>(this);
  controle->SetVisible(false);
  controle->SetParent(this);
  FControles.emplace(AEntite.GetIdentifiant(), controle);
  FOrdre.push_back(controle);
  controle->InitialiserServeur(this, &AEntite, ImageDuCache(AEntite.GetNomIcone()), FJeuCouleurs,
                               FCouleurSelection, FImages.get(), FMasquerModificationLibelles);
  if (ASelectionner) SelectionnerControle(controle, true);
  return controle;
}

// Selects one button and deselects the others, the list button included. A null AControle
// deselects all of them and, with ANotifier, announces a null entity.
void TBarreServeursAdministrables::SelectionnerControle(
    TCustomControleServeurAdministrable* AControle, bool ANotifier) {
  std::vector<TCustomControleServeurAdministrable*> controles;
  for (const auto& [identifiant, controle] : FControles) controles.push_back(controle);
  if (FControleListe) controles.push_back(FControleListe);
  TEntiteAdministrable* nouvelle = nullptr;
  for (TCustomControleServeurAdministrable* controle : controles) {
    controle->SetSelectionne(controle == AControle);
    if (controle == AControle) nouvelle = controle->GetEntite();
  }
  // The buttons are up to date before the notice goes out. The bar is itself a subscriber: when
  // the notice comes back to SurChangementServeurActif, it finds the button already selected and
  // stops there.
  if (!ANotifier || !FGestion) return;
  const IPtr<IInterface> entite(nouvelle ? nouvelle->CommeInterface() : nullptr);
  FGestion->GetInvocateurAbonnes()
      ->GetInvocateurDe<IAbonneGestionServeursAdministres>()
      ->SurChangementServeurActif(entite);
}

std::vector<TControleServeurAdministrable*> TBarreServeursAdministrables::ControlesTries() const {
  // Kept sorted from one layout to the next: a layout of unchanged names compares each neighbour
  // pair once and sorts nothing.
  const TComparateurControleServeurAdministrable comparateur;
  if (!std::is_sorted(FOrdre.begin(), FOrdre.end(), comparateur))
    std::stable_sort(FOrdre.begin(), FOrdre.end(), comparateur);
  return FOrdre;
}

// Places the list button if there is one, measures the server buttons, decides whether they
// overflow, then stacks those that fit from the scroll offset on. It finishes by making sure
// something is selected, which may send a notice.
void TBarreServeursAdministrables::OrganiserControles() {
  const int32_t hauteurBarre = GetClientHeight();
  int32_t y;
  bool selection = false;
  if (FControleListe) {
    FControleListe->SetBounds(0, FHautPremierControle, FControleListe->GetWidth(),
                              FControleListe->GetHeight());
    // Measured after being placed, since Disposer keeps the position and may change the height
    // that the next line reads.
    FControleListe->Disposer();
    FControleListe->SetVisible(true);
    y = FControleListe->GetTop() + FControleListe->GetHeight() + kEcart;
    selection = FControleListe->GetSelectionne();
  } else {
    // Without a list button the servers start a fifth of the way down: at 100 in a bar 500 high.
    y = hauteurBarre / 5;
  }
  const std::vector<TControleServeurAdministrable*> tries = ControlesTries();
  int32_t hauteurNecessaire = kEcart;
  for (TControleServeurAdministrable* controle : tries) {
    controle->Disposer();
    hauteurNecessaire += controle->GetHeight();
  }
  // Compares the room below y with the heights just measured. In a bar 600 high with y at 120
  // there are 480 left: three buttons of 150 plus a gap of 10 need 460 and fit, while a fourth
  // brings it to 610 and calls for the arrows.
  const bool debordement = hauteurBarre - y < hauteurNecessaire;
  if (debordement) {
    FFlecheHaut->SetBounds((GetClientWidth() - FFlecheHaut->GetWidth()) / 2, y,
                           FFlecheHaut->GetWidth(), FFlecheHaut->GetHeight());
    FFlecheHaut->SetVisible(true);
    y += FFlecheHaut->GetHeight();
    // This top is provisional: the loop below moves the arrow under each button it shows, so it
    // ends beneath the last one.
    FFlecheBas->SetBounds((GetClientWidth() - FFlecheBas->GetWidth()) / 2, -10,
                          FFlecheBas->GetWidth(), FFlecheBas->GetHeight());
    FFlecheBas->SetVisible(true);
  } else {
    // Once everything fits the scroll offset is dropped; otherwise the first buttons would stay
    // hidden with no arrow to bring them back.
    FDecalage = 0;
    FFlecheHaut->SetVisible(false);
    FFlecheBas->SetVisible(false);
  }
  int32_t dernierVisible = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(tries.size()); ++i) {
    TControleServeurAdministrable* controle = tries[i];
    // Noted before the visibility test, so a selected server scrolled out of view still counts and
    // scrolling never changes the active server.
    if (controle->GetSelectionne()) selection = true;
    // FDecalage is the number of leading buttons skipped. On overflow, room for the lower arrow is
    // kept: in a bar 600 high with an arrow of 16, a button of 150 at 400 reaches 566 and is
    // shown, but at 440 it would reach 606 and is hidden.
    if (i < FDecalage ||
        (debordement && y + controle->GetHeight() + FFlecheBas->GetHeight() >= hauteurBarre)) {
      controle->SetVisible(false);
      continue;
    }
    controle->SetBounds(0, y, controle->GetWidth(), controle->GetHeight());
    controle->SetVisible(true);
    y += controle->GetHeight() + kEcart;
    dernierVisible = i;
    FFlecheBas->SetTop(y);
  }
  // With five buttons, an offset of 1 and index 3 shown last, both arrows are enabled: one button
  // is hidden above, and 3 is below the last index, 4.
  FFlecheHaut->SetEnabled(FDecalage > 0);
  FFlecheBas->SetEnabled(dernierVisible < static_cast<int32_t>(tries.size()) - 1);
  // Happens at start and after the selected server is removed. The first server by name takes
  // over, or else the list button; with neither, nothing is selected.
  if (!selection) {
    if (!tries.empty())
      SelectionnerControle(tries.front(), true);
    else if (FControleListe)
      SelectionnerControle(FControleListe, true);
  }
}

TCanvas& TBarreServeursAdministrables::CanevasMesure() { return *FMesure->GetCanvas(); }

void TBarreServeursAdministrables::ActualiserLibellesServeur(StringView AIdentifiant) {
  if (TControleServeurAdministrable* controle = TrouverControle(AIdentifiant))
    controle->ActualiserLibelles();
}

void TBarreServeursAdministrables::DemanderSuppressionServeur(
    TGestionServeurAdministreSignale& AEntite) {
  // Removal needs the concrete registry class and a deferred queue; without either the request is
  // dropped.
  auto* registre = dynamic_cast<TGestionServeursAdministres*>(FGestion.get());
  if (!registre || !FTraitementDiffere) return;
  // Deferred because the request comes from the button's own action handler, while a removal comes
  // back through SurSuppressionServeur, which destroys that button.
  FTraitementDiffere->Ajouter(
      CreerReference<ITraitementDiffere, TTraitementDiffereSupprimerServeur>(
          IPtr<TGestionServeursAdministres>(registre), &AEntite, true),
      true);
}

void TBarreServeursAdministrables::SurClicFleche(TObject* AFleche) {
  if (AFleche == FFlecheHaut)
    --FDecalage;
  else if (AFleche == FFlecheBas)
    ++FDecalage;
  // Keeps at least the last button reachable. With no buttons, size() - 1 wraps around and becomes
  // -1 as int32_t, which max raises to 0, so clamp always gets a valid range.
  FDecalage = std::clamp(FDecalage, 0, std::max<int32_t>(0, FControles.size() - 1));
  OrganiserControles();
}

void TBarreServeursAdministrables::SurAjoutServeur(const IPtr<IInterface>& AEntite) {
  if (auto* gestion = dynamic_cast<TGestionServeurAdministreSignale*>(AEntite.get())) {
    // The new server becomes the active one, and is selected before the layout so that the layout
    // doesn't choose another.
    AjouterControleServeur(*gestion, true);
    OrganiserControles();
  }
}

void TBarreServeursAdministrables::SurSuppressionServeur(const IPtr<IInterface>& AEntite) {
  TEntiteAdministrable* entite = EntiteDe(AEntite);
  if (!entite) return;
  const auto it = FControles.find(entite->GetIdentifiant());
  if (it == FControles.end()) return;
  TControleServeurAdministrable* controle = it->second;
  // Taken out of the map and the order before being destroyed, so that the layout that follows
  // can't reach a freed button. If it was the selected one, that layout selects a replacement.
  FControles.erase(it);
  std::erase(FOrdre, controle);
  Detruire(controle);
  OrganiserControles();
}

void TBarreServeursAdministrables::SurChangementServeurActif(const IPtr<IInterface>& AEntite) {
  TEntiteAdministrable* entite = EntiteDe(AEntite);
  if (!entite) return;
  TControleServeurAdministrable* controle = TrouverControle(entite->GetIdentifiant());
  // Follows a change made elsewhere without announcing it again, which would send the same notice
  // round in a loop. A null or unknown entity leaves the selection as it is.
  if (controle && !controle->GetSelectionne()) SelectionnerControle(controle, false);
}

TControleServeurAdministrable* TBarreServeursAdministrables::TrouverControle(
    StringView AIdentifiant) const {
  const auto it = FControles.find(String(AIdentifiant));
  return it == FControles.end() ? nullptr : it->second;
}

TCustomControleServeurAdministrable* TBarreServeursAdministrables::ControleSelectionne() const {
  for (const auto& [identifiant, controle] : FControles)
    if (controle->GetSelectionne()) return controle;
  // The list button is looked at only when no server is selected; null means that nothing is.
  if (FControleListe && FControleListe->GetSelectionne()) return FControleListe;
  return nullptr;
}
