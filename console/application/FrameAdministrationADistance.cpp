/*
 * Lets the user switch remote administration on or off, set its TCP port and edit the blocks of IP
 * addresses allowed to connect. User actions go through Appeler, which calls the service, has
 * FGestion read its data again and then redraws the page, so the controls end up showing the copy
 * held by FGestion rather than what was typed. FParametres and FEdition are the page's working
 * copies, replaced at each Actualiser. The page registers with the entity once its controls exist
 * and withdraws before it is destroyed.
 */
#include "console/application/FrameAdministrationADistance.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Affichage/Listes/SaisiePort.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"

// The second argument ends the identifier used below, as in
// FrameAdministrationADistance_RS_Autoriser, so a key and its uses must change together.
KZ_CHAINE_RESSOURCE(FrameAdministrationADistance, Autoriser,
                    u"Autoriser l'administration à distance");
KZ_CHAINE_RESSOURCE(FrameAdministrationADistance, Port, u"Port d'administration TCP");
KZ_CHAINE_RESSOURCE(
    FrameAdministrationADistance, CocherPourModifier,
    u"Pour modifier cette valeur, veuillez cocher l'option \"Configurer l'administration\"");
KZ_CHAINE_RESSOURCE(FrameAdministrationADistance, Politique, u"Paramètres de sécurité");
KZ_CHAINE_RESSOURCE(FrameAdministrationADistance, Defaut, u"Valeurs par défaut");
KZ_CHAINE_RESSOURCE(
    FrameAdministrationADistance, InfoSecurite,
    u"Définissez les blocs d'adresses IP autorisées à se connecter au serveur à distance :");
KZ_CHAINE_RESSOURCE(FrameAdministrationADistance, TitreBlocs, u"Bloc d'adresses IP");
KZ_CHAINE_RESSOURCE(FrameAdministrationADistance, AjouterBloc, u"Ajouter un bloc d'adresses IP");
KZ_CHAINE_RESSOURCE(FrameAdministrationADistance, AucunBloc,
                    u"Vous n'avez défini aucun bloc d'adresses IP : personne n'est autorisé à se "
                    u"connecter au serveur à distance");
KZ_CHAINE_RESSOURCE(FrameAdministrationADistance, ImpossibleActiver,
                    u"Impossible d'activer l'administration à distance");
KZ_CHAINE_RESSOURCE(FrameAdministrationADistance, ImpossibleDesactiver,
                    u"Impossible de désactiver l'administration à distance");

namespace {

// The frame's description: its size; its controls are made by InitialiserFrame.
[[maybe_unused]] const bool kDescriptionFrameAdministrationADistance = [] {
  EnregistrerDescription<TFrameAdministrationADistance>(
      [](TFrameAdministrationADistance& ACadre) { ACadre.SetBounds(0, 0, 560, 420); });
  return true;
}();

constexpr int32_t kMargeAdministration = 8;

}  // namespace

// --- The column

TInfoColonneKzSkinListe1::TInfoColonneKzSkinListe1(TFrameAdministrationADistance& AFrame,
                                                   TKzSkinListe& AListe, StringView ANom,
                                                   int32_t ALargeur, StringView AHint)
    : FFrame(AFrame) {
  CreateNom(AListe, {}, ANom, ALargeur, AHint);
}

void TInfoColonneKzSkinListe1::DessinerCellule(int32_t, int32_t ARow, TRect& ARect,
                                               TListQovDrawState AState) {
  // The column holds no data of its own: painting and editing are passed to the frame, which owns
  // the blocks. The frame must therefore outlive the column.
  FFrame.DessinerCellule(ARow, ARect, AState);
}

void TInfoColonneKzSkinListe1::DessinerCelluleTitre(int32_t, int32_t, TRect& ARect,
                                                    TListQovDrawState) {
  FFrame.DessinerTitre(ARect);
}

void TInfoColonneKzSkinListe1::AppliquerProcedureEdition(int32_t, int32_t ARow,
                                                         TypeToucheDeValidation& AResultat,
                                                         bool& AContinuer) {
  // The creation row, above the data rows, gives -1: a block added.
  FFrame.EditerBloc(ARow - FFrame.KzSkinListe1->GetFixedRows());
  // The block has been edited and sent by the time EditerBloc returns, so no validating key and no
  // continuation are reported to the grid.
  AResultat = tvAucune;
  AContinuer = false;
}

// --- The page

TFrameAdministrationADistance::TFrameAdministrationADistance(TCleComposant ACle, TComponent* AOwner,
                                                             TGestionServeurAdministre& AEntite)
    : TImplemente(ACle, AOwner),
      FEntite(AEntite),
      FGestion(*AEntite.GetObjet<TGestionASAdministrationADistance>()) {}

void TFrameAdministrationADistance::InitialiserFrame() {
  TKzSkinFrame::InitialiserFrame();
  // Each alTop control placed below those before it: the layout keeps the order of the tops.
  int32_t haut = 0;
  // Takes the panel by reference to its pointer, so the frame's field is filled. haut then grows
  // by the height: the title panel is at 0 and the port panel at 28, which puts the error label at
  // 58.
  const auto panneau = [this, &haut](TKzSkinPanel*& APanneau, int32_t AHauteur) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(this);
    APanneau->BevelOuter = bvNone;
    APanneau->BevelInner = bvNone;
    APanneau->BorderStyle = bsNone;
    APanneau->SetBounds(0, haut, 560, AHauteur);
    haut += AHauteur;
    APanneau->SetAlign(alTop);
  };
  // Only an alTop label uses and advances haut, by 24: the error label at 58 sends the next panel
  // to 82. Bottom labels start at 400 and leave haut alone.
  const auto libelle = [this, &haut](TKzLabel*& ALibelle, TWinControl* AParent, TAlign AAlign,
                                     StringView ACaption) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(AParent);
    ALibelle->SetAutoSize(false);
    ALibelle->SetWordWrap(true);
    ALibelle->SetBounds(0, AAlign == alTop ? haut : 400, 560, 20);
    if (AAlign == alTop) haut += 24;
    ALibelle->SetMargins({kMargeAdministration, 4, kMargeAdministration, 0});
    ALibelle->SetAlignWithMargins(true);
    ALibelle->SetAlign(AAlign);
    ALibelle->SetCaption(ACaption);
  };

  panneau(KzPanelTitre, 28);
  KzPanelTitre->SetCaption(u"");
  CreerComposantDans(chkAutoriser, this);
  chkAutoriser->SetParent(KzPanelTitre);
  chkAutoriser->SetLeft(kMargeAdministration);
  chkAutoriser->SetTop(5);
  // fsBold is added to the panel's own style instead of replacing it, so the other style flags are
  // kept.
  chkAutoriser->GetFont()->SetStyle(KzPanelTitre->GetFont()->GetStyle() | fsBold);
  chkAutoriser->SetCaption(ChargerChaine(FrameAdministrationADistance_RS_Autoriser));
  chkAutoriser->OnClick = TNotifyEvent(this, &TFrameAdministrationADistance::chkAutoriserClick);

  panneau(PanelPort, 30);
  CreerComposantDans(lblPort, this);
  lblPort->SetParent(PanelPort);
  lblPort->SetLeft(2 * kMargeAdministration);
  lblPort->SetTop(8);
  lblPort->SetCaption(ChargerChaine(FrameAdministrationADistance_RS_Port));
  CreerComposantDans(KzPanelEditPort, this);
  KzPanelEditPort->SetParent(PanelPort);
  KzPanelEditPort->SetBounds(190, 5, 70, 20);
  // The panel only displays the port; a click opens the inline entry over it.
  KzPanelEditPort->OnClick =
      TNotifyEvent(this, &TFrameAdministrationADistance::KzPanelEditPortClick);
  // Created empty: Actualiser fills it with the message held by FGestion.
  libelle(LabelErreurActivation, this, alTop, u"");
  LabelErreurActivation->SetHeight(34);
  LabelErreurActivation->GetFont()->SetColor(clRed);

  panneau(PanelPolitique, 30);
  CreerComposantDans(lblPolitique, this);
  lblPolitique->SetParent(PanelPolitique);
  lblPolitique->SetLeft(kMargeAdministration);
  lblPolitique->SetTop(8);
  lblPolitique->GetFont()->SetStyle(fsBold);
  lblPolitique->SetCaption(ChargerChaine(FrameAdministrationADistance_RS_Politique));
  CreerComposantDans(btnDefaut, this);
  btnDefaut->SetParent(PanelPolitique);
  btnDefaut->SetCaption(ChargerChaine(FrameAdministrationADistance_RS_Defaut));
  btnDefaut->SetTop(3);
  btnDefaut->SetLeft(400);
  btnDefaut->OnClick = TNotifyEvent(this, &TFrameAdministrationADistance::btnDefautClick);
  libelle(lblInfoSecurite, this, alTop,
          ChargerChaine(FrameAdministrationADistance_RS_InfoSecurite));
  libelle(LabelExplication, this, alBottom, u"");
  libelle(LabelAucuneAdresseDefinie, this, alBottom,
          ChargerChaine(FrameAdministrationADistance_RS_AucunBloc));
  LabelAucuneAdresseDefinie->SetHeight(34);
  LabelAucuneAdresseDefinie->GetFont()->SetColor(clRed);

  CreerComposantDans(KzSkinListe1, this);
  TKzSkinListe& liste = *KzSkinListe1;
  liste.SetParent(this);
  liste.SetMargins({kMargeAdministration, 4, kMargeAdministration, 4});
  liste.SetAlignWithMargins(true);
  liste.SetAlign(alClient);
  liste.SetFixedCols(0);
  liste.SetQovOptions(TQovOptions{AvecCreation, AvecSuppression, AvecModification});
  // Two fixed rows, the title and the creation row, come before the data. The first block is on
  // row 2, so methods that receive a grid row subtract GetFixedRows to get an index into the
  // blocks.
  liste.SetFixedRows(2);
  liste.SetScrollBars(ssVertical);
  liste.SetShowHintTitre(true);
  liste.SetShowHint(true);
  liste.GetLibelleExtraction()->SetVisible(false);
  liste.GetLibelleSelection()->SetVisible(false);
  liste.SetAvecBouton(bExport, false);
  liste.SetLibelleCreationLong(ChargerChaine(FrameAdministrationADistance_RS_AjouterBloc));
  liste.SetLibelleCreationCourt(ChargerChaine(FrameAdministrationADistance_RS_AjouterBloc));
  liste.SurSuppression =
      TNotifyEvent(this, &TFrameAdministrationADistance::KzSkinListe1Suppression);
  liste.OnPostResize = TNotifyEvent(this, &TFrameAdministrationADistance::KzSkinListe1Resize);
  liste.SurAccederHint =
      TSurAccederHintEvent(this, &TFrameAdministrationADistance::KzSkinListe1AccederHint);
  liste.SurForcerHint =
      TSurForcerHintEvent(this, &TFrameAdministrationADistance::KzSkinListe1ForcerHint);
  liste.OnDragTitle = TChaineEvent(this, &TFrameAdministrationADistance::KzSkinListe1DragTitle);
  const String titre = ChargerChaine(FrameAdministrationADistance_RS_TitreBlocs);
  // The starting width is the whole list; KzSkinListe1Resize later takes off what lies outside the
  // columns.
  auto* colonne =
      new TInfoColonneKzSkinListe1(*this, liste, kColonneBlocIp, liste.GetWidth(), titre);
  colonne->SetTitres(titre, titre);
  colonne->StylePolice = fsBold;

  // Registered only now because Actualiser touches nearly all the controls made above. The direct
  // call that follows gives them their first values.
  FEntite.AjouterActualisable(IPtr<IActualisable>(this), false);
  Actualiser();
}

void TFrameAdministrationADistance::AvantDestruction() {
  // Withdrawn before the base class tears the frame down, so that the entity does not keep a
  // destroyed page among those it refreshes.
  FEntite.EnleverActualisable(this, false);
  TKzSkinFrame::AvantDestruction();
}

void TFrameAdministrationADistance::Actualiser() {
  FParametres = FGestion.GetParametresAdministration();
  FEdition.BlocsIp = FGestion.GetBlocsIpAutorises();
  // Builds the names, hints and count from BlocsIp, so it must follow the assignment above and
  // precede MettreAJourNombreLignes.
  FEdition.ConstruireDonneesAffichage();
  LabelErreurActivation->SetCaption(FGestion.GetMessage());
  KzPanelEditPort->SetCaption(Format(u"%d", {FParametres.PortTCP}));
  // Set without raising the click event: chkAutoriserClick would send the settings to the service,
  // and Appeler would come back here.
  CocherSansEvenement(*chkAutoriser, FParametres.Activer);

  // Read after the box is set, so the enabled states and hints follow the copy just read and not
  // the user's last click.
  const bool actif = chkAutoriser->GetChecked();
  const String hint =
      actif ? String() : ChargerChaine(FrameAdministrationADistance_RS_CocherPourModifier);
  for (TControl* controle :
       {static_cast<TControl*>(KzPanelEditPort), static_cast<TControl*>(KzSkinListe1)}) {
    controle->SetEnabled(actif);
    controle->SetHint(hint);
  }
  // The port panel shows a hint only while disabled, to say which option to tick. The list keeps
  // its hints on, since they also describe the blocks.
  KzPanelEditPort->SetShowHint(!actif);
  btnDefaut->SetEnabled(actif);
  MettreAJourNombreLignes();
}

void TFrameAdministrationADistance::MettreAJourNombreLignes() {
  KzSkinListe1->SetNombreLignes(FEdition.NombreBlocsIp);
  // The rows shown are laid out again for the new count.
  KzSkinListe1->Reagencer();
  KzSkinListe1->GetListe()->Invalidate();
  // The warning needs both conditions: with administration off, an empty list blocks nobody who
  // could otherwise connect, so the label stays hidden.
  LabelAucuneAdresseDefinie->SetVisible(FEdition.NombreBlocsIp == 0 && chkAutoriser->GetChecked());
}

// Follows the box as it stands at the call. In chkAutoriserClick it already shows the requested
// state, and the title is worked out as an argument, before Appeler can set the box back.
String TFrameAdministrationADistance::TitreErreurActivation() const {
  return ChargerChaine(chkAutoriser->GetChecked()
                           ? FrameAdministrationADistance_RS_ImpossibleActiver
                           : FrameAdministrationADistance_RS_ImpossibleDesactiver);
}

template <class TAppel>
void TFrameAdministrationADistance::Appeler(TAppel AAppel, StringView ATitre) {
  // Fetching the service is inside the try as well, so a failure to obtain it is shown like a
  // failure of the call. An empty title selects the plain message.
  try {
    AAppel(*FEntite.GetService<IServiceASAdministrationDistance>());
  } catch (const std::exception& e) {
    if (ATitre.empty())
      ErreurSimple(MessageException(e));
    else
      ErreurSimpleAvecTitre(MessageException(e), ATitre);
  }
  try {
    // Tried even after a failed call, so that the page returns to the data now held. A failure
    // here is not shown, as the user may just have seen one.
    FGestion.Actualiser();
  } catch (const std::exception&) {
    // Unreachable: the copy last read stays, and shows.
  }
  // Runs after success and failure alike: if the service refused the change, this sets the box,
  // port and blocks back to FGestion's copy.
  Actualiser();
}

void TFrameAdministrationADistance::chkAutoriserClick(TObject*) {
  // The click has already toggled the box, so this is the requested state. The service takes both
  // settings together, hence the port from the last copy read.
  const bool activer = chkAutoriser->GetChecked();
  const uint16_t port = FParametres.PortTCP;
  Appeler(
      [&](IServiceASAdministrationDistance& AService) {
        AService.SetParametresAdministration(activer, port);
      },
      TitreErreurActivation());
}

void TFrameAdministrationADistance::PortSaisi(uint16_t APort) {
  // The counterpart of chkAutoriserClick: the port is new and the activation is the one last read,
  // so changing the port does not switch administration on or off.
  const bool activer = FParametres.Activer;
  Appeler(
      [&](IServiceASAdministrationDistance& AService) {
        AService.SetParametresAdministration(activer, APort);
      },
      TitreErreurActivation());
}

void TFrameAdministrationADistance::KzPanelEditPortClick(TObject*) {
  // Another inline entry open on the page is taken first.
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  // The entry works on a local copy, so a cancelled one changes no setting; Actualiser then simply
  // redraws the page.
  uint16_t port = FParametres.PortTCP;
  TypeToucheDeValidation touche = tvAucune;
  if (SaisirPort(port, KzPanelEditPort, KzPanelEditPort->GetClientRect(), touche, true, true, true,
                 true, {}))
    PortSaisi(port);
  else
    Actualiser();
}

void TFrameAdministrationADistance::btnDefautClick(TObject*) {
  Appeler([](IServiceASAdministrationDistance& AService) { AService.InitialiserParametres(); }, {});
}

void TFrameAdministrationADistance::EnvoyerBlocs() {
  // The whole set of blocks is sent, not the difference. If the service refuses it, the Actualiser
  // in Appeler replaces FEdition.BlocsIp and so undoes the local change.
  const TypeBlocsIp blocs = FEdition.BlocsIp;
  Appeler(
      [&](IServiceASAdministrationDistance& AService) {
        AService.AffecterBlocsIpAutorisees(blocs);
      },
      {});
}

void TFrameAdministrationADistance::EditerBloc(int32_t AIndice) {
  // Index -1 adds a block and others edit an existing one. Only a true result is sent; the row
  // count is refreshed in both cases.
  if (FEdition.EditerBlocIp(this, AIndice)) EnvoyerBlocs();
  MettreAJourNombreLignes();
}

void TFrameAdministrationADistance::SupprimerBloc(int32_t AIndice) {
  // Rejects an index that matches no block, so neither the local set nor the service is touched.
  if (AIndice < 0 || AIndice >= FEdition.NombreBlocsIp) return;
  FEdition.SupprimerBlocIp(AIndice);
  EnvoyerBlocs();
}

void TFrameAdministrationADistance::KzSkinListe1Suppression(TObject*) {
  if (KzSkinListe1->GetNombreLignesSelectionnees() < 1) return;
  SupprimerBloc(static_cast<int32_t>(KzSkinListe1->GetLigneSelectionnee(1)) - 1);
}

void TFrameAdministrationADistance::KzSkinListe1Resize(TObject*) {
  // Gives the single column all the width left: a list 544 wide with 20 outside the columns gets a
  // column of 524.
  KzSkinListe1->SetLargeurColonne(
      kColonneBlocIp, KzSkinListe1->GetWidth() - KzSkinListe1->GetLargeurHorsColonnes());
}

void TFrameAdministrationADistance::KzSkinListe1AccederHint(TObject*, int32_t, int32_t ALigne,
                                                            const String&, int32_t&,
                                                            String& AResultat) {
  if (ALigne >= 1 && ALigne <= static_cast<int32_t>(FEdition.HintsBlocsIp.size()))
    AResultat = FEdition.HintsBlocsIp[static_cast<size_t>(ALigne - 1)];
}

void TFrameAdministrationADistance::KzSkinListe1ForcerHint(TObject*, int32_t, const String&,
                                                           bool& AResultat) {
  AResultat = true;
}

void TFrameAdministrationADistance::KzSkinListe1DragTitle(TObject*, int32_t, int32_t ARow,
                                                          String& AResultat) {
  // Here the row does include the fixed ones, unlike ALigne in KzSkinListe1AccederHint: row 3
  // gives index 1. The title and creation rows give a negative index and leave AResultat
  // unchanged.
  const int32_t indice = ARow - KzSkinListe1->GetFixedRows();
  if (indice >= 0 && indice < static_cast<int32_t>(FEdition.NomsBlocsIp.size()))
    AResultat = FEdition.NomsBlocsIp[static_cast<size_t>(indice)];
}

void TFrameAdministrationADistance::DessinerCellule(int32_t ARow, const TRect& ARect,
                                                    TListQovDrawState AState) {
  const int32_t indice = ARow - KzSkinListe1->GetFixedRows();
  // The upper test matters as well: a repaint may ask for a row whose block has just been removed,
  // and nothing is drawn for it.
  if (indice < 0 || indice >= static_cast<int32_t>(FEdition.NomsBlocsIp.size())) return;
  TVeskListe& grille = *KzSkinListe1->GetListe();
  grille.GetProceduresPeinture().DrawStdCell(grille, ARect,
                                             FEdition.NomsBlocsIp[static_cast<size_t>(indice)],
                                             AState, taLeftJustify, fsBold, clBlack);
}

void TFrameAdministrationADistance::DessinerTitre(const TRect& ARect) {
  TVeskListe& grille = *KzSkinListe1->GetListe();
  const String titre = ChargerChaine(FrameAdministrationADistance_RS_TitreBlocs);
  grille.GetProceduresPeinture().DrawTitle(grille, ARect, titre, titre, false, clNone, clNone,
                                           clNone, fsBold);
}

TControl* TInstanciateurFrameAdministrationADistance::CreerFrame(TComponent* AOwner) {
  return CreerComposant<TFrameAdministrationADistance>(AOwner, FServeur);
}
