/*
 * Shows the users connected to a server in a sortable list and lets the operator disconnect the
 * selected ones or request their client information. A refresh fills the table from the
 * information service and gives its line count to the list; each column object then builds its
 * cells from the table line whose number it receives. Column names link the parts: the list hands
 * them to the sort and hint handlers, which turn them back into column types. Both user commands
 * go through an action that the frame observes and that may be absent.
 */
#include "console/pages/FrameUtilisateursConnectes.h"

#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "console/pages/DeconnexionUtilisateursConnectes.h"

KZ_CHAINE_RESSOURCE(FrameUtilisateursConnectes, OrdonnerParMode, u"Ordonner par mode de connexion");
KZ_CHAINE_RESSOURCE(FrameUtilisateursConnectes, DemanderInfos,
                    u"Demander infos clients sélectionnés");
KZ_CHAINE_RESSOURCE(FrameUtilisateursConnectes, HintExclusif,
                    u"Ce client est en mode usage exclusif");
KZ_CHAINE_RESSOURCE(
    FrameUtilisateursConnectes, HintVerrouille,
    u"L'état de la connexion de ce client empêche le passage en mode usage exclusif");

namespace {

using C = TypeColonneUtilisateurConnecte;

// The column's enum value is the index into the line's display texts, so both must keep the same
// order. The reference points into the line and lives no longer than it.
const String& TexteColonne(const TypeAffUtilisateurConnecte& ALigne, C AColonne) {
  return ALigne.StrAffiche[static_cast<size_t>(AColonne)];
}

}  // namespace

TInfoColUtilisateurConnecte::TInfoColUtilisateurConnecte(TFrameUtilisateurConnecte& AFrame,
                                                         TypeColonneUtilisateurConnecte ATypeCol)
    : FFrame(AFrame), FTypeCol(ATypeCol) {
  // The name given here is the column's key: sorting, widths and hints all find the column again
  // through it, so it has to come from NomColonneUtilisateurConnecte.
  CreateTitre(*AFrame.GetListeConnections(), {}, NomColonneUtilisateurConnecte(ATypeCol),
              Libelle(ATypeCol), LibelleLong(ATypeCol), LargeurParDefaut(ATypeCol),
              LibelleLong(ATypeCol), false, nullptr);
}

bool TInfoColUtilisateurConnecte::GetInfosCell(uint32_t ANumero, TListQovDrawState& AState,
                                               TypeInfosCell& AInfosCell) {
  // The line is looked up again for each cell rather than stored in the column, because a refresh
  // can replace the table's content. A number without a line gives no cell.
  const TypeAffUtilisateurConnecte* ligne = FFrame.GetTableAff().Contenu(ANumero);
  if (!ligne) return false;
  if (ligne->IdSession == FFrame.GetIdSessionConsole())
    AState.Inclure(TQovDrawState::gdNotEditable);
  const String prefixe = ligne->ConnexionDirecte ? String() : String(u"  ");
  String image;
  switch (FTypeCol) {
    case C::TCUC_NomUtil:
      AInfosCell.CreateStd(prefixe + TexteColonne(*ligne, FTypeCol), taLeftJustify, u"");
      break;
    case C::TCUC_EtatCnx:
      AInfosCell.CreateStd(prefixe + TexteColonne(*ligne, FTypeCol), taLeftJustify, u"");
      // The locked flag is tested first, so it decides the picture when both flags are set. With
      // neither flag the name stays empty and no picture is added below.
      image = ligne->ModeExclusifVerrouille ? u"ConnexionModeExclusifVerrouille"
              : ligne->ModeExclusif         ? u"ConnexionModeExclusif"
                                            : u"";
      break;
    case C::TCUC_Appli: {
      IGestionColonneApplication* gestion = FFrame.GetGestionColonneApplication();
      // ConfigurerColonnes creates this column only while a manager is set, so this test covers a
      // cell requested without one.
      if (!gestion) return false;
      image = gestion->GetNomImage(ligne->Produit, ligne->GenreClient);
      // The text depends on the picture: when the manager has no image name for this product and
      // client kind, the cell stays blank.
      AInfosCell.CreateStd(image.empty() ? String() : TexteColonne(*ligne, FTypeCol), taLeftJustify,
                           u"");
      break;
    }
    default:
      AInfosCell.CreateStd(TexteColonne(*ligne, FTypeCol), taLeftJustify, u"");
      break;
  }
  if (!image.empty())
    AInfosCell.AddElementsToCell({TElementInfo::CreatePng(image, u"", taVerticalCenter)},
                                 taLeftJustify);
  if (!ligne->ConnexionDirecte) AInfosCell.SetFontStyle(fsItalic);
  return true;
}

bool TInfoColUtilisateurConnecte::CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul,
                                                      TypeInfosCell& AInfosCell) {
  // Only custom-drawn group lines are filled here. The drawing state is a local that is dropped
  // afterwards, so the not-editable mark set by GetInfosCell has no effect on a group line.
  if (AInfosCumul.DessinCumul != dcCustom) return true;
  TListQovDrawState etat;
  GetInfosCell(ANumero, etat, AInfosCell);
  return true;
}

namespace {

// The frame's resource: the list over the whole frame, with its settings and events.
void DecrireFrameUtilisateurConnecte(TFrameUtilisateurConnecte& AFrame) {
  using F = TFrameUtilisateurConnecte;
  auto* liste = CreerComposant<TKzSkinListe>(&AFrame);
  liste->SetName(u"ListeConnections");
  liste->SetParent(&AFrame);
  liste->SetAlign(alClient);
  liste->SetQovOptions({AvecModification, AvecMultiSelec, AvecSuppression});
  liste->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goThumbTracking,
                     goColSizing, goColMoving});
  liste->SetShowHintTitre(true);
  liste->SetAvecBouton(bExport, false);
  liste->SetAvecBouton(bRecherche, true);
  // This button serves as the switch for ordering by connection mode: InitialiserFrame replaces
  // its hint and ListeConnectionsBoutonFamillesClick reads its state.
  liste->SetAvecBouton(bCumulEnListe, true);
  liste->SetDefaultMinColWidth(0);
  liste->OnDragTitle = TChaineEvent(&AFrame, &F::ListeConnectionsSurAccederInfoFantome);
  // The pop-up menu's disconnection item calls this same handler, so both ways of disconnecting
  // ask the same confirmation.
  liste->SurSuppression = TNotifyEvent(&AFrame, &F::ListeConnectionsSurSuppression);
  liste->SurTrierColonnes = TTrisChangesEvent(&AFrame, &F::ListeConnectionsSurTrierColonnes);
  liste->OnBoutonFamillesClick = TNotifyEvent(&AFrame, &F::ListeConnectionsBoutonFamillesClick);
  liste->SurAccederHint = TSurAccederHintEvent(&AFrame, &F::ListeConnectionsSurAccederHint);
  liste->SurForcerHint = TSurForcerHintEvent(&AFrame, &F::ListeConnectionsSurForcerHint);
  AFrame.ListeConnections = liste;
}

}  // namespace

TFrameUtilisateurConnecte::TFrameUtilisateurConnecte(
    TCleComposant ACle, TComponent* AOwner, const IPtr<IServiceInfosServeur>& AServiceInfosServeur)
    : TImplemente(ACle, AOwner),
      FTableAff(Creer<TAffichageListeUtilisateurConnecte>()),
      FServiceInfosServeur(AServiceInfosServeur) {
  // The initialiser of a function-local static runs once, so the description is registered by the
  // first frame constructed and not again by later ones.
  static const bool kDecrite = [] {
    EnregistrerDescription<TFrameUtilisateurConnecte>(&DecrireFrameUtilisateurConnecte);
    return true;
  }();
  (void)kDecrite;
}

// The list must already exist here, since it is used without a null test. Columns come before the
// fill because they also connect the table to the list and set its sort order.
void TFrameUtilisateurConnecte::InitialiserFrame() {
  TImplemente::InitialiserFrame();
  if (TKzSkinListeBoutonImage* bouton = ListeConnections->GetBoutonInterne(bCumulEnListe))
    bouton->SetHint(ChargerChaine(FrameUtilisateursConnectes_RS_OrdonnerParMode));
  ConfigurerColonnes();
  Actualiser();
}

// The action and the list are both disconnected from the frame's objects before the table is
// destroyed, so neither can reach it afterwards. Clearing FTableAff also makes a late Actualiser
// return at once.
void TFrameUtilisateurConnecte::AvantDestruction() {
  if (FAction) FAction->SetObservateur(nullptr);
  FAction = nullptr;
  if (ListeConnections) ListeConnections->SetInterfaceur(nullptr);
  if (FTableAff) Detruire(FTableAff);
  FTableAff = nullptr;
  TImplemente::AvantDestruction();
}

void TFrameUtilisateurConnecte::SetAction(
    const IPtr<IActionAffichageUtilisateurConnecte>& AAction) {
  if (FAction) FAction->SetObservateur(nullptr);
  FAction = AAction;
  if (FAction) {
    FAction->SetObservateur(ReferenceVers<IActualisable>(this));
    // Read before the refresh below, because cells compare each line's session with this value to
    // mark the console's own. A null action leaves the previous value in place.
    FIdSessionConsole = FAction->GetIdSessionConsole();
  }
  Actualiser();
}

void TFrameUtilisateurConnecte::SetGestionColonneApplication(
    const IPtr<IGestionColonneApplication>& AGestion) {
  FGestionColonneApplication = AGestion;
  if (FGestionColonneApplication) {
    // The manager is initialised before it is asked whether its column is visible. The columns are
    // then rebuilt, since the application column exists only when there is a manager.
    FGestionColonneApplication->Initialiser();
    FTableAff->SetAfficherVersions(FGestionColonneApplication->ColonneVisible());
  }
  ConfigurerColonnes();
  Actualiser();
}

void TFrameUtilisateurConnecte::Actualiser() {
  // Without a table or a service the list keeps what it shows.
  if (!FTableAff || !FServiceInfosServeur) return;
  // The fill comes first because the line count given to the list is taken from its result.
  FTableAff->Remplir(FServiceInfosServeur.get());
  ListeConnections->SetNombreLignes(FTableAff->GetNombreLignes());
  // The rows shown are laid out again for the new count.
  ListeConnections->Reagencer();
  ListeConnections->GetListe()->Invalidate();
}

void TFrameUtilisateurConnecte::ConfigurerColonnes() {
  TKzSkinListe& liste = *ListeConnections;
  // This method runs again whenever the application manager changes, so the old columns are
  // removed before new ones are added.
  liste.ViderColonnes();
  liste.SetFixedRows(1);
  liste.SetInterfaceur(ReferenceVers<IInterfaceurListe>(FTableAff));
  const bool avecAppli = FGestionColonneApplication != nullptr;
  // The order of this list is the order in which the columns are created. The new object is not
  // kept here: its constructor passes the list to CreateTitre.
  for (const C colonne : {C::TCUC_Poste, C::TCUC_Appli, C::TCUC_EtatCnx, C::TCUC_Mode,
                          C::TCUC_NomUtil, C::TCUC_Base, C::TCUC_DureeCnx})
    if (colonne != C::TCUC_Appli || avecAppli) new TInfoColUtilisateurConnecte(*this, colonne);
  CreerMenu();
  // The sort count is zero while the names are settled and becomes two once the table has received
  // them. Only empty names get a default, so a sort already chosen survives a rebuild: the machine
  // comes first, then the user.
  liste.SetNombreTris(0);
  if (liste.GetNomColonneTri(1).empty())
    liste.SetNomColonneTri(1, NomColonneUtilisateurConnecte(C::TCUC_Poste));
  if (liste.GetNomColonneTri(2).empty())
    liste.SetNomColonneTri(2, NomColonneUtilisateurConnecte(C::TCUC_NomUtil));
  TransmettreColonnesTri();
  liste.SetNombreTris(2);
}

void TFrameUtilisateurConnecte::TransmettreColonnesTri() {
  // Sort positions count from 1, and the first name is the main key. The table receives column
  // types, not names.
  FTableAff->SetColonnesTri(
      {ColonneUtilisateurConnecteDeNom(ListeConnections->GetNomColonneTri(1)),
       ColonneUtilisateurConnecteDeNom(ListeConnections->GetNomColonneTri(2))});
}

void TFrameUtilisateurConnecte::CreerMenu() {
  TKzPopupMenu* menu = ListeConnections->GetPopupMenu();
  // Only the handler is installed here; the items are built at each opening, so their text and
  // state follow the current selection.
  menu->OnInitBeforePopup = TNotifyEvent(this, &TFrameUtilisateurConnecte::ConstruireMenu);
}

void TFrameUtilisateurConnecte::ConstruireMenu(TObject*) {
  TKzPopupMenu* menu = ListeConnections->GetPopupMenu();
  // Items from the previous opening are removed first, which leaves the menu empty when nothing is
  // selected.
  menu->GetItems()->Clear();
  const auto lignes = LignesSelectionnees();
  if (lignes.empty()) return;
  bool actif = false;
  // This call also sets actif, so it has to come before the item is added and enabled.
  const String libelle = LibelleMenuDeconnexion(lignes, FIdSessionConsole, actif);
  menu->AjouterItem(libelle,
                    TNotifyEvent(this, &TFrameUtilisateurConnecte::ListeConnectionsSurSuppression))
      ->Enabled = actif;
  menu->AjouterItem(
      ChargerChaine(FrameUtilisateursConnectes_RS_DemanderInfos),
      TNotifyEvent(this, &TFrameUtilisateurConnecte::ListeConnectionsSurDemanderInfosClients));
}

const TypeAffUtilisateurConnecte* TFrameUtilisateurConnecte::LigneDuRang(int32_t ARang) const {
  // A rank is a position on screen, while a number identifies a line in the table. Number 0 means
  // that the rank has no line.
  const uint32_t numero = FTableAff->GetNumeroDuRang(ARang);
  return numero ? FTableAff->Contenu(numero) : nullptr;
}

std::vector<const TypeAffUtilisateurConnecte*> TFrameUtilisateurConnecte::LignesSelectionnees()
    const {
  std::vector<const TypeAffUtilisateurConnecte*> lignes;
  // Selection indexes run from 1 to the count inclusive. Null entries are kept, so the result has
  // one entry per selected row and callers must test each pointer.
  for (int32_t i = 1; i <= ListeConnections->GetNombreLignesSelectionnees(); ++i)
    lignes.push_back(LigneDuRang(static_cast<int32_t>(ListeConnections->GetLigneSelectionnee(i))));
  return lignes;
}

void TFrameUtilisateurConnecte::ListeConnectionsSurSuppression(TObject*) {
  if (!FAction) return;
  // The action refreshes this page after each disconnection: the lines are copied first.
  std::vector<TypeAffUtilisateurConnecte> copies;
  // A row without a line gets a blank copy, which keeps the indexes of copies and selection equal.
  for (const TypeAffUtilisateurConnecte* ligne : LignesSelectionnees())
    copies.push_back(ligne ? *ligne : TypeAffUtilisateurConnecte{});
  std::vector<const TypeAffUtilisateurConnecte*> lignes;
  const auto selection = LignesSelectionnees();
  // Pointers are taken only once copies is complete, as a push_back could move its elements. For a
  // selection of A, no line, C, the result is the copy of A, null, the copy of C.
  for (size_t i = 0; i < copies.size(); ++i) lignes.push_back(selection[i] ? &copies[i] : nullptr);
  DeconnecterLignes(
      lignes, FIdSessionConsole,
      [](StringView AQuestion) { return ConfirmationSimple(AQuestion, u"") == mrYes; }, *FAction);
}

void TFrameUtilisateurConnecte::ListeConnectionsSurDemanderInfosClients(TObject*) {
  if (FAction) DemanderInfosClients(LignesSelectionnees(), *FAction);
}

void TFrameUtilisateurConnecte::ListeConnectionsSurTrierColonnes(TObject*,
                                                                 const std::vector<int32_t>&) {
  TransmettreColonnesTri();
  ListeConnections->Invalidate();
}

void TFrameUtilisateurConnecte::ListeConnectionsBoutonFamillesClick(TObject*) {
  TKzSkinListeBoutonImage* bouton = ListeConnections->GetBoutonInterne(bCumulEnListe);
  // The new order changes which line each rank shows, so the selection is cleared before the
  // refresh; otherwise it could designate other users. A missing button counts as not pressed.
  FTableAff->SetOrdonnerParMode(bouton && bouton->GetDown());
  ListeConnections->ViderSelection();
  Actualiser();
}

void TFrameUtilisateurConnecte::ListeConnectionsSurAccederHint(TObject*, int32_t, int32_t ALigne,
                                                               const String& ANomCol, int32_t&,
                                                               String& AResultat) {
  const TypeAffUtilisateurConnecte* ligne = LigneDuRang(ALigne);
  // Without a line the list's own hint text is left untouched, whereas a column not handled below
  // sets it to empty.
  if (!ligne) return;
  String texte;
  switch (ColonneUtilisateurConnecteDeNom(ANomCol)) {
    case C::TCUC_Poste:
      texte = ligne->Poste;
      break;
    case C::TCUC_NomUtil:
      texte = ligne->StrIdentite;
      break;
    case C::TCUC_Base:
      texte = ligne->StrBase;
      break;
    case C::TCUC_EtatCnx:
      if (ligne->ModeExclusif)
        texte = ChargerChaine(FrameUtilisateursConnectes_RS_HintExclusif);
      else if (ligne->ModeExclusifVerrouille)
        texte = ChargerChaine(FrameUtilisateursConnectes_RS_HintVerrouille);
      break;
    case C::TCUC_Appli:
      texte = ligne->StrVersion;
      break;
    default:
      break;
  }
  // The hint is markup; the server's texts are not.
  AResultat = EchapperHtml(texte);
}

void TFrameUtilisateurConnecte::ListeConnectionsSurForcerHint(TObject*, int32_t ANumLigne,
                                                              const String& ANomCol,
                                                              bool& AResultat) {
  const TypeAffUtilisateurConnecte* ligne = LigneDuRang(ANumLigne);
  if (!ligne) return;
  const C colonne = ColonneUtilisateurConnecteDeNom(ANomCol);
  // These cells show a picture, so their hint tells something the text may not. AResultat is only
  // set to true here; in other cases the list's own decision stands.
  if ((colonne == C::TCUC_EtatCnx && (ligne->ModeExclusif || ligne->ModeExclusifVerrouille)) ||
      colonne == C::TCUC_Appli)
    AResultat = true;
}

void TFrameUtilisateurConnecte::ListeConnectionsSurAccederInfoFantome(TObject*, int32_t, int32_t,
                                                                      String& AResultat) {
  const auto lignes = LignesSelectionnees();
  // The dragged label names the first selected user only, whatever the size of the selection.
  AResultat = !lignes.empty() && lignes.front() ? TexteColonne(*lignes.front(), C::TCUC_NomUtil)
                                                : String(u"???");
}

void TFrameUtilisateurConnecte::DoPostResize() {
  TImplemente::DoPostResize();
  if (!ListeConnections) return;
  TKzSkinListe& liste = *ListeConnections;
  auto largeur = [&liste](C AColonne) {
    return liste.GetLargeurColonne(NomColonneUtilisateurConnecte(AColonne));
  };
  // The mode, state and duration columns keep their width, and the others share what remains in
  // proportion to their current widths. With a width of 1000, fixed columns of 80, 60 and 60 and
  // 20 outside the columns, 780 remains; shared widths of 200, 100 and 90 become 400, 200 and 180.
  const int32_t place = GetWidth() - largeur(C::TCUC_Mode) - largeur(C::TCUC_EtatCnx) -
                        largeur(C::TCUC_DureeCnx) - liste.GetLargeurHorsColonnes();
  std::vector<C> partagees{C::TCUC_Poste, C::TCUC_Base, C::TCUC_NomUtil};
  if (FGestionColonneApplication) partagees.push_back(C::TCUC_Appli);
  int32_t somme = 0;
  for (const C colonne : partagees) somme += largeur(colonne);
  // Avoids a division by zero when the shared columns have no width.
  if (somme <= 0) return;
  // The sum was taken before any width changed, and each column reads its own width before
  // replacing it, so the proportions hold. The product is computed in 64 bits to avoid overflow,
  // and the division drops fractions, which can leave a few pixels unused.
  for (const C colonne : partagees)
    liste.SetLargeurColonne(
        NomColonneUtilisateurConnecte(colonne),
        static_cast<int32_t>(static_cast<int64_t>(largeur(colonne)) * place / somme));
}
