/*
 * Opens a modal window that shows the control hierarchy around the mouse pointer and edits the
 * selected controls while the program runs. TInstanciateurF11 finds the target and the focused
 * control before the window exists, and carries its options from one opening to the next. The
 * window posts itself a message to fill the tree; a node change then reloads the property fields,
 * the overlay and the debug page. Edits go the other way: a handler writes to the controls, then
 * RefreshDetails reads them back, with FChargement raised so that filling the fields does not
 * count as an edit.
 */
#include "console/outils/FicheEspionStructureF11.h"

#include <algorithm>
#include <memory>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/EditionPasAPas.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/Separateurs.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Cadres.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/DialoguesFichiers.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "console/outils/ArbreEspionStructure.h"
#include "console/outils/VisibiliteControles.h"

namespace {

constexpr StringView kTitreEspion = u"Emplacement contrôle sous le curseur";
constexpr int32_t kLargeurClient = 1280;
constexpr int32_t kHauteurClient = 800;

// Takes nine texts, in this order: the icon, container, child, child, container, container, child,
// container, child. A change of wording that moves a %s must move the arguments in
// TVControlsNodeAccederHint too.
constexpr StringView kConseilSeulAlClient =
    u"<div style=\"font-weight: bold;\">%s%s ne contient que %s aligné alClient</div><ul><li>"
    u"Vérifier si un autre contrôle est parfois parenté en plus de <b>%s</b> dans <b>%s</b></li>"
    u"<li>Si oui, ces 2 conteneurs sont potentiellement utiles</li><li>Si non et que <b>%s</b> a "
    u"un DFM, peut-être que celui-ci ne sert à rien et que <b>%s</b> est utilisable directement"
    u"</li></ul><ul style=\"list-style-type: arrow\"><li>Pour tous les autres cas il devrait être "
    u"possible de supprimer soit <b>%s</b>, soit <b>%s</b>, pour accélerer les redimensionnements "
    u"et la mise à l'échelle au DPI</li></ul>";

TypeInfoChar Glyphe(TypeCodeChar ACode, TColor ACouleur) {
  return TypeInfoChar::CreateBasic(ACode, ACouleur, efsNormal, rGrand);
}

// Falls back on the class name, so that the advice sentence still names something for an unnamed
// control.
String NomOuClasse(const TControl& AControle) {
  return AControle.GetName().empty() ? AControle.ClassName() : AControle.GetName();
}

// Goes down from window to window and returns the deepest control under the point, converting the
// screen position again for each window's own client area. Null means that no child lies there;
// the caller then takes the form itself.
TControl* ControleDansFenetre(TWinControl& AFenetre, TPoint AEcran) {
  TControl* controle = AFenetre.ControlAtPos(AFenetre.ScreenToClient(AEcran), true, true);
  if (auto* fenetre = dynamic_cast<TWinControl*>(controle))
    if (TControl* profond = ControleDansFenetre(*fenetre, AEcran)) return profond;
  return controle;
}

// Rebuilds the outer frame from the client origin: with the origin at (108, 131) and a client area
// starting at (8, 31) inside the window, the frame starts at (100, 100). A width of 400 then
// covers X from 100 to 499, the right and bottom edges being excluded.
bool FicheSousPoint(TCustomForm& AFiche, TPoint AEcran) {
  if (!AFiche.GetVisible() || !AFiche.HandleAllocated()) return false;
  const TRect client = AFiche.RectangleClientFenetre();
  const TPoint origine = AFiche.GetClientOrigin();
  const int32_t gauche = origine.X - client.Left, haut = origine.Y - client.Top;
  return AEcran.X >= gauche && AEcran.Y >= haut && AEcran.X < gauche + AFiche.GetWidth() &&
         AEcran.Y < haut + AFiche.GetHeight();
}

}  // namespace

// The first form in the Screen's order that contains the point wins, so that order decides between
// overlapping forms. TWCtrlFrameRect forms are passed over, so one lying above the point does not
// become the target. With no form under the point, the active form is the answer, and it may be
// null.
TControl* ControleSousPoint(TPoint AEcran) {
  for (int32_t i = 0; i < Screen()->GetFormCount(); ++i) {
    TCustomForm* fiche = Screen()->GetForms(i);
    if (!dynamic_cast<TWCtrlFrameRect*>(fiche) && FicheSousPoint(*fiche, AEcran)) {
      TControl* controle = ControleDansFenetre(*fiche, AEcran);
      return controle ? controle : fiche;
    }
  }
  return Screen()->GetActiveForm();
}

bool TInstanciateurF11::OuvrirEspion() {
  TPoint curseur;
  GetCursorPos(&curseur);
  // Read before the spy is created and shown, since showing it moves the focus to its own
  // controls.
  FControleFocalise = Screen()->GetActiveControl();
  FControleCible = ControleSousPoint(curseur);
  // Refuses a second spy while one is open, and an opening without any control to show.
  if (!FControleCible || FFiche) return false;
  TComponent* proprietaire = Application()->GetMainForm();
  if (!proprietaire) proprietaire = Application();
  FFiche = CreerComposant<TFicheEspionStructureF11>(proprietaire, this, FParametres, FControleCible,
                                                    FControleFocalise);
  try {
    FFiche->ShowModal();
    // The options survive a normal close only; after an exception the next opening starts from the
    // previous ones.
    FParametres = FFiche->GetOptions();
  } catch (...) {
    // FFiche is emptied before the destruction, so the pointer does not outlive the window and a
    // later call is not refused as a second opening.
    TFicheEspionStructureF11* fiche = std::exchange(FFiche, nullptr);
    Detruire(fiche);
    throw;
  }
  Detruire(std::exchange(FFiche, nullptr));
  return true;
}

// The opener is created at the first call and then kept inside the mutable lambda. Later calls
// reach the same object, which is how the options of one session are found again in the next.
std::function<bool()> OuvertureEspionStructure() {
  return [ouvreur = IPtr<IInstanciateurFicheEspionStructureF11>()]() mutable {
    if (!ouvreur) ouvreur = IPtr<IInstanciateurFicheEspionStructureF11>(Creer<TInstanciateurF11>());
    return ouvreur->OuvrirEspion();
  };
}

// ---------------------------------------------------------------------------------------------

TFicheEspionStructureF11::TFicheEspionStructureF11(TCleComposant ACle, TComponent* AOwner,
                                                   IInstanciateurFicheEspionStructureF11* AOuvreur,
                                                   const TypeF11Params& AOptions, TControl* ACible,
                                                   TControl* AFocalise)
    : TImplemente(ACle, AOwner, CreateNew, kTitreEspion, 1),
      FOuvreur(AOuvreur),
      FOptions(AOptions),
      FControleCible(ACible),
      FControleFocalise(AFocalise) {}

TKzCheckBox* TFicheEspionStructureF11::CreerCase(TWinControl* AParent, StringView ACaption,
                                                 TAlign AAlign, TNotifyEvent AOnClick) {
  TKzCheckBox* boite = nullptr;
  CreerComposantDans(boite, this);
  boite->SetParent(AParent);
  boite->SetAlign(AAlign);
  // Nine pixels a character with a floor of 60: "Images" would give 54 and gets 60, "Efficience"
  // gets 90.
  boite->SetWidth(std::max(60, 9 * static_cast<int32_t>(ACaption.size())));
  boite->SetCaption(ACaption);
  boite->OnClick = AOnClick;
  return boite;
}

void TFicheEspionStructureF11::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetResizeable(true);
  SetMaximiser(true);
  SetClientWidth(kLargeurClient);
  SetClientHeight(kHauteurClient);
  SetConstraints({100, 100, 0, 0});
  KeyPreview = true;

  CreerComposantDans(TVControls, this);
  TVControls->SetParent(this);
  TVControls->SetAlign(alLeft);
  TVControls->SetWidth(450);
  TVControls->SetActiverDragDrop(true);
  TVControls->SetActiverMultiSelection(true);
  TVControls->SetAvecBouton(bDeploiement, true);
  TVControls->SetAvecBouton(bRecherche, true);
  TVControls->SetAvecBouton(bExport, false);
  TVControls->SetShowChildCount(true);
  TVControls->SetVariableIconSpacing(true);
  // The positions are the kImage constants of the tree's nodes: 0 form or frame, 1 lone alClient
  // child, 2 masked, 3 delegated. Reordering this list changes the meaning of the marks.
  TVControls->Glyphes = {Glyphe(61686, clNone), Glyphe(61529, 0x00A5FF),
                         Glyphe(61618, GetCouleurRouge(false)),
                         Glyphe(61553, GetCouleurRouge(false))};
  TVControls->OnNodeChange = TProcNodeEvent(this, &TFicheEspionStructureF11::TVControlsNodeChange);
  TVControls->SetOnNodeAccederHint(
      TProcNodeStringEvent(this, &TFicheEspionStructureF11::TVControlsNodeAccederHint));
  TVControls->OnDragCreate =
      TTVDragCreateEvent(this, &TFicheEspionStructureF11::TVControlsDragCreate);
  TVControls->OnDropInfos = TTVDropInfosEvent(this, &TFicheEspionStructureF11::TVControlsDropInfos);
  CreerComposantDans(Splitter, this);
  Splitter->SetParent(this);
  Splitter->SetAlign(alLeft);
  Splitter->SetWidth(8);
  // Two controls aligned alLeft are ordered by their Left, so this puts the splitter to the right
  // of the tree instead of before it.
  Splitter->SetLeft(TVControls->GetWidth());

  CreerPanneauBas();
  CreerPanneauFiltres();
  CreerBoutonsArbre();
  CreerMenu();

  CreerComposantDans(Surimpression, this);
  Surimpression->SetArbre(TVControls);
}

void TFicheEspionStructureF11::CreerPanneauFiltres() {
  CreerComposantDans(PanelFiltres, this);
  PanelFiltres->SetParent(this);
  PanelFiltres->SetAlign(alClient);
  CreerComposantDans(PanelTitreInfosDebug, this);
  PanelTitreInfosDebug->SetParent(PanelFiltres);
  PanelTitreInfosDebug->SetAlign(alTop);
  PanelTitreInfosDebug->SetHeight(22);
  PanelTitreInfosDebug->SetColor(GetCouleurCadre());
  PanelTitreInfosDebug->BevelOuter = bvNone;
  PanelTitreInfosDebug->ShowCaption = false;
  PanelTitreInfosDebug->SetAutoWrap(false);
  // The boxes are created without a handler, ticked from the options, then connected.
  // CBInfosDebugClick reads every box and writes all the options back, so it must not run while
  // some boxes do not exist yet.
  const TNotifyEvent clic(this, &TFicheEspionStructureF11::CBInfosDebugClick);
  CBImages = CreerCase(PanelTitreInfosDebug, u"Images", alNone, TNotifyEvent());
  CBEfficience = CreerCase(PanelTitreInfosDebug, u"Efficience", alNone, TNotifyEvent());
  CocherSansEvenement(*CBImages, FOptions.Images);
  CocherSansEvenement(*CBEfficience, FOptions.Efficience);
  CBImages->OnClick = clic;
  CBEfficience->OnClick = clic;
  // The index is at once the box, the TypeDebugGenerique value and the place in
  // FOptions.InfosDebug; the three have to stay in step.
  for (size_t i = 0; i < CBInfosDebug.size(); ++i) {
    CBInfosDebug[i] =
        CreerCase(PanelTitreInfosDebug, LibelleCategorieDebug(static_cast<TypeDebugGenerique>(i)),
                  alNone, TNotifyEvent());
    CocherSansEvenement(*CBInfosDebug[i], FOptions.InfosDebug[i]);
    CBInfosDebug[i]->OnClick = clic;
  }
  CreerComposantDans(HTMLViewer, this);
  HTMLViewer->SetParent(PanelFiltres);
  HTMLViewer->SetAlign(alClient);
}

void TFicheEspionStructureF11::CreerBoutonsArbre() {
  struct TypeBouton {
    TypeCodeChar Glyphe;
    StringView Hint;
    void (TFicheEspionStructureF11::*Clic)(TObject*);
  };
  // The order of this table fixes the indexes used elsewhere: BoutonsArbre[3] gets its %d filled
  // in by RefreshArbre after each load, and BoutonsArbre[4] is the toggle read by
  // BtnInvisiblesClick. A button inserted before them shifts both.
  const TypeBouton boutons[] = {
      {61584, u"Aller au contrôle qui était focused au moment de l'apparition de cette fiche",
       &TFicheEspionStructureF11::BtnFocaliseClick},
      {62021,
       u"Cette fiche déploie et sélectionne automatiquement le contrôle placé sous le curseur "
       u"lors de son apparition.\r\nCliquer ici pour resélectionner ce contrôle.",
       &TFicheEspionStructureF11::BtnCibleClick},
      {61529,
       u"Sélectionner tous les noeuds représentant des contrôles avec de potentielles anomalies "
       u"détectées",
       &TFicheEspionStructureF11::BtnAnomaliesClick},
      {61643, u"Afficher le noeud le plus profond dans l'arbre [%d]",
       &TFicheEspionStructureF11::BtnPlusProfondClick},
      {61552, u"Afficher/Masquer les invisibles", &TFicheEspionStructureF11::BtnInvisiblesClick},
  };
  for (size_t i = 0; i < BoutonsArbre.size(); ++i) {
    TKzFlatBoutonImage*& bouton = BoutonsArbre[i];
    CreerComposantDans(bouton, this);
    bouton->SetGlyphe(boutons[i].Glyphe, clNone);
    bouton->SetHint(boutons[i].Hint);
    bouton->SetShowHint(true);
    bouton->OnClick = TNotifyEvent(this, boutons[i].Clic);
    TVControls->AjouterBouton(bouton, false, -1);
  }
  TKzFlatBoutonImage& invisibles = *BoutonsArbre[4];
  // A group of one button that may also be up behaves as a toggle: a click presses it, the next
  // one releases it.
  invisibles.SetAllowAllUp(true);
  invisibles.GroupIndex = 1;
  invisibles.SetDown(FOptions.AfficherInvisibles);
}

void TFicheEspionStructureF11::CreerMenu() {
  CreerComposantDans(PopupMenu, this);
  using T = TFicheEspionStructureF11;
  PopupMenu->AjouterItem(u"BringToFront", TNotifyEvent(this, &T::MnuBringToFrontClick));
  PopupMenu->AjouterItem(u"SendToBack", TNotifyEvent(this, &T::MnuSendToBackClick));
  PopupMenu->AjouterItem(u"Remove size constraints",
                         TNotifyEvent(this, &T::MnuRemoveConstraintsClick));
  PopupMenu->AjouterItem(u"-", TNotifyEvent());
  PopupMenu->AjouterItem(u"Expand Childs", TNotifyEvent(this, &T::MnuExpandChildsClick));
  PopupMenu->AjouterItem(u"Export Childs", TNotifyEvent(this, &T::MnuExportChildsClick));
  PopupMenu->AjouterItem(u"-", TNotifyEvent());
  // Kept in a field because RefreshInfosDebug empties and refills its submenu for the selected
  // control.
  MnuCommandesDebug = PopupMenu->AjouterItem(u"Commandes debug", TNotifyEvent());
  TVControls->PopupMenu = PopupMenu;
}

void TFicheEspionStructureF11::SurAffichage() {
  TKzSkinForm::SurAffichage();
  CBCtrlInfos->SetItemIndex(FOptions.ModeSurimpression);
  SetWindowState(wsMaximized);
  Screen()->SetCursor(crHourGlass);
  // The tree is filled from a posted message, so the window can finish showing before the long
  // walk starts. The hourglass set above lasts until SurRafraichissement ends.
  PostMessage(GetHandle(), WM_ESPION_REFRESH, 0, 0);
}

// The two private messages are the deferred halves of other methods: one rebuilds the tree, the
// other applies the style elements. They stop here and do not reach the base class.
void TFicheEspionStructureF11::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_ESPION_REFRESH) {
    SurRafraichissement();
    return;
  }
  if (AMessage.Msg == WM_ESPION_STYLEELEMENTS) {
    SurStyleElements();
    return;
  }
  if (AMessage.Msg == WM_KEYDOWN && AMessage.WParam == VK_ESCAPE) {
    // A non-zero ModalResult is what ends the ShowModal loop in OuvrirEspion.
    ModalResult = mrCancel;
    return;
  }
  TKzSkinForm::WndProc(AMessage);
}

// The order matters: the node numbers used below are set by RefreshArbre. The target is activated
// first, then the control to reselect replaces it if it has a node in the new tree.
void TFicheEspionStructureF11::SurRafraichissement() {
  RefreshArbre();
  BtnCibleClick(nullptr);
  if (FNoeudAReselectionner != 0) ActiverNoeudDe(FNoeudAReselectionner);
  if (TVControls->CanFocus()) TVControls->SetFocus();
  Screen()->SetCursor(crDefault);
}

// The ancestors are collected from the node upwards, then expanded in reverse, so each one is
// already reachable when its turn comes. The node itself is not expanded.
void TFicheEspionStructureF11::DeployerPeres(uint32_t ANumero) {
  std::vector<uint32_t> peres;
  for (uint32_t pere = TVControls->GetPere(ANumero); pere != 0; pere = TVControls->GetPere(pere))
    peres.push_back(pere);
  for (auto pere = peres.rbegin(); pere != peres.rend(); ++pere)
    TVControls->DeployerNoeud(*pere, false);
}

void TFicheEspionStructureF11::ActiverNoeudDe(uint32_t ANumero) {
  // 0 stands for a control that has no node, for instance one skipped as invisible; the selection
  // then stays as it is.
  if (ANumero == 0) return;
  DeployerPeres(ANumero);
  TVControls->ActiverNoeud(ANumero);
}

TControl* TFicheEspionStructureF11::GetControleSelectionne() const {
  const uint32_t numero = TVControls->GetNoeudSelectionne();
  return numero != 0 ? dynamic_cast<TControl*>(TVControls->Noeud(numero).Data) : nullptr;
}

// Nodes whose Data is not a control are left out, so the result can be shorter than the selection.
std::vector<TControl*> TFicheEspionStructureF11::GetControlesSelectionnes() const {
  std::vector<TControl*> controles;
  for (const uint32_t numero : TVControls->GetNumerosSelectionnes())
    if (auto* controle = dynamic_cast<TControl*>(TVControls->Noeud(numero).Data))
      controles.push_back(controle);
  return controles;
}

void TFicheEspionStructureF11::RefreshArbre() {
  TVControls->Vider();
  TVControls->BeginUpdate();
  // The climb to the topmost parent makes the tree show the target's whole window, not just its
  // own subtree.
  TControl* racine = FControleCible;
  while (racine && racine->GetParent()) racine = racine->GetParent();
  // Numbers from the previous tree mean nothing in the new one. Each stays 0 unless the walk meets
  // its control, which does not happen for a skipped control or one that belongs to another
  // window.
  FNoeudCible = FNoeudFocalise = FNoeudAReselectionner = 0;
  if (racine) {
    const uint32_t premier =
        AjouterNoeudControle(*TVControls, 0, *racine, FOptions.AfficherInvisibles,
                             [this](TControl& AControle, uint32_t ANumero) {
                               // Controls are recognised by address while their nodes are added,
                               // which spares three searches in the finished tree.
                               if (&AControle == FControleCible) FNoeudCible = ANumero;
                               if (&AControle == FControleFocalise) FNoeudFocalise = ANumero;
                               if (&AControle == FControleAReselectionner)
                                 FNoeudAReselectionner = ANumero;
                             });
    // Runs once the whole tree is there, since a node's figures depend on all its descendants.
    AjouterStatistiquesSousArbre(*TVControls, premier);
  }
  TVControls->EndUpdate();
  BoutonsArbre[3]->SetHint(
      Format(u"Afficher le noeud le plus profond dans l'arbre [%d]", {TVControls->GetNiveauMax()}));
  LblInfos->SetCaption(LigneEtatRessources());
}

void TFicheEspionStructureF11::BtnFocaliseClick(TObject*) { ActiverNoeudDe(FNoeudFocalise); }

void TFicheEspionStructureF11::BtnCibleClick(TObject*) { ActiverNoeudDe(FNoeudCible); }

void TFicheEspionStructureF11::BtnAnomaliesClick(TObject*) {
  const std::vector<uint32_t> numeros = NoeudsAnomalies(*TVControls);
  if (numeros.empty()) {
    AfficherMessageSimple(true, u"Aucun conseil disponible dans cet arbre", u"Suggestions",
                          kGenreMessageInformation, kBoutonFermer, nullptr, true, true, 0, 0);
    return;
  }
  // The ancestors are expanded first, so the selected nodes are not left inside collapsed
  // branches.
  for (const uint32_t numero : numeros) DeployerPeres(numero);
  TVControls->SelectionnerNoeuds(numeros);
}

// Stops at the first node found on the deepest level, so with several equally deep nodes the order
// of GetNumeros decides.
void TFicheEspionStructureF11::BtnPlusProfondClick(TObject*) {
  const int32_t profondeur = TVControls->GetNiveauMax();
  TVControls->SelectionnerNoeuds({});
  for (const uint32_t numero : TVControls->GetNumeros())
    if (TVControls->Noeud(numero).Level == profondeur) {
      ActiverNoeudDe(numero);
      return;
    }
}

void TFicheEspionStructureF11::BtnInvisiblesClick(TObject*) {
  FOptions.AfficherInvisibles = BoutonsArbre[4]->GetDown();
  // Noted as a control and not as a node number, because the rebuild numbers the nodes again. If
  // hiding the invisible controls removes its node, the selection ends on the target.
  FControleAReselectionner = GetControleSelectionne();
  Screen()->SetCursor(crHourGlass);
  PostMessage(GetHandle(), WM_ESPION_REFRESH, 0, 0);
}

void TFicheEspionStructureF11::TVControlsNodeChange(TObject*, uint32_t, const TypeTreeNode&) {
  RefreshDetails();
  RefreshInfosDebug();
}

void TFicheEspionStructureF11::TVControlsNodeAccederHint(TObject*, uint32_t,
                                                         const TypeTreeNode& ANode, String& AText) {
  String html;
  // StatistiquesNoeud writes three figures, total, level and deepest level, on nodes with
  // descendants; a leaf has none and gets no table.
  if (ANode.Numeros.Nombre == 3) {
    html = u"<table style=\"margins: 3px;\" border=\"1\">";
    const std::pair<StringView, int64_t> lignes[] = {
        {u"Nombre de fils directs", ANode.NumerosFils.Nombre},
        {u"Nombre de contrôles total sous ce père", ANode.Numeros.GetItem(0)},
        {u"Profondeur du contrôle dans sa branche", ANode.Numeros.GetItem(1)},
        {u"Profondeur max de la branche", ANode.Numeros.GetItem(2)}};
    for (const auto& [libelle, valeur] : lignes)
      html += Format(u"<tr><td>%s</td><td style=\"text-align: center;\"><b>%d</td></tr>",
                     {String(libelle), valeur});
    html += u"</table>";
  }
  if (auto* conteneur = dynamic_cast<TWinControl*>(ANode.Data);
      conteneur && EstSeulEnfantAlClient(conteneur)) {
    const String pere = NomOuClasse(*conteneur);
    const String fils = NomOuClasse(*conteneur->GetControls(0));
    html += Format(kConseilSeulAlClient, {CodePictoVersHtml(61529, 0x00A5FF, u"", 0, u""), pere,
                                          fils, fils, pere, pere, fils, pere, fils});
  }
  // With neither figures nor advice, AText keeps the text it came with.
  if (!html.empty()) AText = MarquerTexteHtml(html, 640);
}

void TFicheEspionStructureF11::TVControlsDragCreate(TControl*, const TypeNodeInfo& AOrigin,
                                                    TDragControlVesk* ACustomDragCtrl,
                                                    bool& AResultat) {
  // The main form cannot be dragged. For the other nodes AResultat is left as received.
  if (AOrigin.Node.Data && AOrigin.Node.Data == Application()->GetMainForm()) {
    AResultat = false;
    return;
  }
  if (ACustomDragCtrl)
    ACustomDragCtrl->Title = u"Modifier le parent du contrôle " + EdName->GetText();
}

void TFicheEspionStructureF11::TVControlsDropInfos(TObject*, TDragControlVesk*, TDropTargetInfo,
                                                   const TypeNodeInfo& AOrigin,
                                                   TypeNodeInfo& ADestination,
                                                   TypeDropKind& ADropKind, bool& AAccept) {
  auto* cible = dynamic_cast<TWinControl*>(ADestination.Node.Data);
  auto* controle = dynamic_cast<TControl*>(AOrigin.Node.Data);
  // The target has to be a windowed control, since it becomes a parent, and the drop has to be
  // inside the node rather than beside it.
  AAccept = cible && controle && ADropKind == dkInside;
  if (AAccept && controle->GetParent()) controle->SetParent(cible);
}

// Loads the selected control into every field. Without a selection the overlay is hidden and the
// fields keep their last values. It also runs after each edit, so the fields show what the control
// really took, which alignment or constraints can make differ from what was typed.
void TFicheEspionStructureF11::RefreshDetails() {
  TControl* controle = GetControleSelectionne();
  if (!controle) {
    Surimpression->Hide();
    return;
  }
  // The control scrolled into view by each scrolling ancestor while they are visible.
  TControl* vu = controle;
  for (TWinControl* parent = controle->GetParent(); parent && parent->GetVisible();
       parent = parent->GetParent())
    if (auto* defilant = dynamic_cast<TScrollingWinControl*>(parent)) {
      defilant->ScrollInView(vu);
      // The next scroller outwards has to bring this one into view, not the control buried inside
      // it.
      vu = defilant;
    }
  if (FOptions.ModeSurimpression == kModeSansSurimpression) {
    Surimpression->Hide();
  } else {
    Surimpression->Show();
    DessinerSurimpression(*Surimpression, *controle, FOptions.ModeSurimpression);
    BringToFront();
  }

  // While this is true, BoxModelChange, CaseProprieteClick, StyleElementsClick and CBAlignChange
  // do nothing. Without it, setting the first box below could write a half-loaded set of values
  // back to the control.
  FChargement = true;
  EdName->SetText(NomOuSansNom(controle));
  // The climb stops at the nearest form or frame, the control itself included. EdUnit shows the
  // unit of that container's class, EdClassUnit the unit of the control's own class; with no such
  // container both show the latter.
  TControl* conteneur = controle;
  while (conteneur && !dynamic_cast<TCustomForm*>(conteneur) &&
         !dynamic_cast<TCustomFrame*>(conteneur))
    conteneur = conteneur->GetParent();
  EdUnit->SetText((conteneur ? conteneur : controle)->ClasseType().Unite());
  EdClassUnit->SetText(controle->ClasseType().Unite());
  EdClassName->SetText(TexteAscendanceClasse(*controle, u"TControl"));
  TComponent* proprietaire = controle->GetOwner();
  EdOwner->SetText(
      proprietaire ? Format(u"%s :%s", {proprietaire->GetName().empty() ? String(kSansNom)
                                                                        : proprietaire->GetName(),
                                        proprietaire->ClassName()})
                   : String(u"nil"));
  FLog.Vider();
  const TypeBornesModifiables bornes = BornesModifiables(controle->GetAlign());
  const bool bornesActives[] = {bornes.Left, bornes.Top, bornes.Width, bornes.Height};
  auto* fenetre = dynamic_cast<TWinControl*>(controle);
  const TMargins& marges = controle->GetMargins();
  const TPadding padding = fenetre ? fenetre->GetPadding() : TPadding{};
  // Same order as EdBoxModel and BoxModelChange: 0 to 3 the bounds, 4 to 7 the margins, 8 to 11
  // the padding. A windowless control has no padding and shows four zeros.
  const int32_t valeurs[] = {controle->GetLeft(),   controle->GetTop(), controle->GetWidth(),
                             controle->GetHeight(), marges.Left,        marges.Top,
                             marges.Right,          marges.Bottom,      padding.Left,
                             padding.Top,           padding.Right,      padding.Bottom};
  // Bounds follow what the alignment leaves free, margins need an alignment and AlignWithMargins,
  // padding needs a window. A label aligned alNone thus has boxes 4 to 11 disabled.
  for (size_t i = 0; i < EdBoxModel.size(); ++i) {
    bool actif = true;
    if (i < 4)
      actif = bornesActives[i];
    else if (i < 8)
      actif = controle->GetAlign() != alNone && controle->GetAlignWithMargins();
    else
      actif = fenetre != nullptr;
    EdBoxModel[i]->SetEnabled(actif);
    EdBoxModel[i]->SetValue(valeurs[i]);
  }
  CBAlignWithMargins->SetEnabled(controle->GetAlign() != alNone);
  CocherSansEvenement(*CBAlignWithMargins, controle->GetAlignWithMargins());
  RemplirOptions(*controle);
  const TStyleElements styles = controle->GetStyleElements();
  CocherSansEvenement(*CBseBorder, styles & seBorder);
  CocherSansEvenement(*CBseClient, styles & seClient);
  CocherSansEvenement(*CBseFont, styles & seFont);
  // The list's positions are the TAlign values; CBAlignChange casts the index straight back.
  CBAlign->SetItemIndex(controle->GetAlign());
  AfficherTexteModifiable();
  RemplirJournalProprietes(*controle, FLog);
  HVLog->SetHtml(FLog.EnHtml());
  FChargement = false;
}

void TFicheEspionStructureF11::RefreshInfosDebug() {
  TControl* controle = GetControleSelectionne();
  if (!controle) return;
  TypeOptionsInfosDebug options;
  // Each ticked category adds its bit to one mask.
  for (size_t i = 0; i < FOptions.InfosDebug.size(); ++i)
    if (FOptions.InfosDebug[i]) options.Categories |= BitDebug(static_cast<TypeDebugGenerique>(i));
  options.Efficience = FOptions.Efficience;
  options.Images = FOptions.Images;
  HTMLViewer->SetHtml(HtmlInfosDebug(*controle, options));
  // Emptied before the new list is asked for, so a control without commands does not keep those of
  // the previous one.
  MnuCommandesDebug->Clear();
  const std::unique_ptr<TDbgCommandList> liste = CommandesDebug(controle);
  if (!liste) return;
  for (size_t i = 0; i < liste->size(); ++i) {
    const TDbgCommand& commande = (*liste)[i];
    TMenuItem* item = nullptr;
    CreerComposantDans(item, MnuCommandesDebug);
    item->Caption = commande.Name;
    // The rank is stored because the list itself is destroyed when this method returns.
    item->Tag = static_cast<intptr_t>(i);
    item->OnClick = commande.Event
                        ? commande.Event
                        : TNotifyEvent(this, &TFicheEspionStructureF11::ExecuterCommandeDebug);
    MnuCommandesDebug->Add(item);
  }
}

void TFicheEspionStructureF11::AfficherTexteModifiable() {
  TControl* controle = GetControleSelectionne();
  if (!controle) return;
  // The choices 1, 2 and default must match those of BtnAppliquerTexteClick, or a text read from
  // one property would be written to another. The text hint shows in place of an empty value.
  switch (CBChangeString->GetItemIndex()) {
    case 1:
      EdCaption->SetText(controle->GetHint());
      EdCaption->SetTextHint(u"<pas de hint défini>");
      break;
    case 2:
      EdCaption->SetText(controle->GetName());
      EdCaption->SetTextHint(kSansNom);
      break;
    default:
      EdCaption->SetText(controle->GetCaption());
      EdCaption->SetTextHint(u"<pas de caption défini>");
  }
}

void TFicheEspionStructureF11::CBChangeStringChange(TObject*) { AfficherTexteModifiable(); }

void TFicheEspionStructureF11::BtnAppliquerTexteClick(TObject*) {
  TControl* controle = GetControleSelectionne();
  if (!controle) return;
  const String texte = EdCaption->GetText();
  switch (CBChangeString->GetItemIndex()) {
    case 1:
      controle->SetHint(texte);
      break;
    case 2:
      controle->SetName(texte);
      break;
    default:
      controle->SetCaption(texte);
  }
  RefreshDetails();
}

void TFicheEspionStructureF11::BoxModelChange(TObject* ASender) {
  if (FChargement) return;
  // AIndex follows the order set in RefreshDetails: valeur(4) is the left margin, valeur(8) the
  // left padding.
  const auto valeur = [this](size_t AIndex) {
    return static_cast<int32_t>(EdBoxModel[AIndex]->GetValue());
  };
  // All twelve values go to each selected control, not just the box that changed, so a multiple
  // selection ends up with the same bounds and margins throughout.
  for (TControl* controle : GetControlesSelectionnes()) {
    controle->SetBounds(valeur(0), valeur(1), valeur(2), valeur(3));
    controle->SetMargins({valeur(4), valeur(5), valeur(6), valeur(7)});
    if (auto* fenetre = dynamic_cast<TWinControl*>(controle))
      fenetre->SetPadding({valeur(8), valeur(9), valeur(10), valeur(11)});
    controle->Invalidate();
  }
  RefreshDetails();
  // The focus returns to the box being edited, so that several changes can follow one another from
  // the keyboard.
  if (auto* edition = dynamic_cast<TWinControl*>(ASender); edition && edition->CanFocus())
    edition->SetFocus();
}

void TFicheEspionStructureF11::CaseProprieteClick(TObject* ASender) {
  if (FChargement) return;
  // Only the property of the clicked box is written; writing all four would erase the differences
  // between the selected controls on the other three.
  for (TControl* controle : GetControlesSelectionnes()) {
    if (ASender == CBEnabled) controle->SetEnabled(CBEnabled->GetChecked());
    if (ASender == CBVisible) controle->SetVisible(CBVisible->GetChecked());
    if (ASender == CBShowHint) controle->SetShowHint(CBShowHint->GetChecked());
    if (ASender == CBAlignWithMargins)
      controle->SetAlignWithMargins(CBAlignWithMargins->GetChecked());
  }
  if (ASender == CBEnabled || ASender == CBVisible) TVControls->Invalidate();
  RefreshDetails();
}

void TFicheEspionStructureF11::StyleElementsClick(TObject*) {
  // The work is posted, so it starts after the click has been handled; the boxes are read when the
  // message arrives.
  if (!FChargement) PostMessage(GetHandle(), WM_ESPION_STYLEELEMENTS, 0, 0);
}

void TFicheEspionStructureF11::SurStyleElements() {
  TStyleElements styles = 0;
  if (CBseFont->GetChecked()) styles |= seFont;
  if (CBseClient->GetChecked()) styles |= seClient;
  if (CBseBorder->GetChecked()) styles |= seBorder;
  // Kept as controls before messages are pumped below, since the selection may change meanwhile
  // and is rebuilt from this list.
  const std::vector<TControl*> controles = GetControlesSelectionnes();
  for (TControl* controle : controles) controle->SetStyleElements(styles);
  // The controls repaint meanwhile; the messages keep flowing, a millisecond's sleep a turn.
  const int64_t debut = Horloge().Tick();
  // Nothing signals this event, so waiting on it is just a one-millisecond pause between two
  // turns.
  TEvenement jamais;
  while (Horloge().Tick() - debut < kAttenteStyleElementsMs) {
    Application()->ProcessMessages();
    Horloge().AttendreEvenement(jamais, 1);
  }
  TVControls->SelectionnerNoeuds({});
  std::vector<uint32_t> numeros;
  for (TControl* controle : controles)
    if (const uint32_t numero = TVControls->TrouverNoeudParData(controle))
      numeros.push_back(numero);
  TVControls->SelectionnerNoeuds(numeros);
}

void TFicheEspionStructureF11::CBAlignChange(TObject*) {
  if (FChargement || CBAlign->GetItemIndex() < 0) return;
  for (TControl* controle : GetControlesSelectionnes())
    controle->SetAlign(static_cast<TAlign>(CBAlign->GetItemIndex()));
  RefreshDetails();
}

void TFicheEspionStructureF11::CBCtrlInfosChange(TObject*) {
  if (CBCtrlInfos->GetItemIndex() < 0) return;
  // The mode is recorded even during a load, but the display is refreshed outside one only, as a
  // load refreshing itself would recurse.
  FOptions.ModeSurimpression = static_cast<uint8_t>(CBCtrlInfos->GetItemIndex());
  if (!FChargement) RefreshDetails();
}

void TFicheEspionStructureF11::CBInfosDebugClick(TObject* ASender) {
  // GetKeyState is negative while the key is down. With Alt held, the clicked box ends up as the
  // only one ticked: Alt and a click on Images clears Efficience and all the categories. The boxes
  // are set without events, so this handler is not entered again.
  if (GetKeyState(VK_MENU) < 0) {
    for (TKzCheckBox* boite : CBInfosDebug) CocherSansEvenement(*boite, boite == ASender);
    CocherSansEvenement(*CBImages, CBImages == ASender);
    CocherSansEvenement(*CBEfficience, CBEfficience == ASender);
  }
  // The options are read back from the boxes as a whole, so both kinds of click end the same way.
  // OuvrirEspion keeps them when the window closes.
  for (size_t i = 0; i < CBInfosDebug.size(); ++i)
    FOptions.InfosDebug[i] = CBInfosDebug[i]->GetChecked();
  FOptions.Efficience = CBEfficience->GetChecked();
  FOptions.Images = CBImages->GetChecked();
  RefreshInfosDebug();
}

void TFicheEspionStructureF11::MnuBringToFrontClick(TObject*) {
  // A control without a parent, such as a top-level form, is left where it is; the order changed
  // is the one among siblings.
  if (TControl* controle = GetControleSelectionne(); controle && controle->GetParent())
    controle->BringToFront();
}

void TFicheEspionStructureF11::MnuSendToBackClick(TObject*) {
  if (TControl* controle = GetControleSelectionne(); controle && controle->GetParent())
    controle->SendToBack();
}

void TFicheEspionStructureF11::MnuRemoveConstraintsClick(TObject*) {
  // Zero means no limit for each of the four constraints. Windowless controls are skipped.
  for (TControl* controle : GetControlesSelectionnes())
    if (dynamic_cast<TWinControl*>(controle)) controle->SetConstraints({0, 0, 0, 0});
}

void TFicheEspionStructureF11::MnuExpandChildsClick(TObject*) {
  if (const uint32_t numero = TVControls->GetNoeudSelectionne())
    TVControls->DeployerNoeud(numero, true);
}

void TFicheEspionStructureF11::MnuExportChildsClick(TObject*) {
  TSaveDialog* dialogue = nullptr;
  CreerComposantDans(dialogue, this);
  if (dialogue->Execute()) ExporterFils(dialogue->FileName);
  // The form owns the dialog, so without this each export would leave one more alive until the
  // form closes.
  Detruire(dialogue);
}

// Writes the selected node and its subtree as UTF-8, and returns true when the writer reports 0.
// With no selection the text is empty and the file is written empty. octets has to stay alive
// through the call, since the span only refers to its bytes.
bool TFicheEspionStructureF11::ExporterFils(StringView AChemin) {
  const String texte = TexteExportNoeuds(*TVControls, TVControls->GetNoeudSelectionne());
  const std::string octets = EnUtf8(texte);
  return EcrireFichierAtomique(AChemin,
                               std::span<const uint8_t>(
                                   reinterpret_cast<const uint8_t*>(octets.data()), octets.size()),
                               0644) == 0;
}
