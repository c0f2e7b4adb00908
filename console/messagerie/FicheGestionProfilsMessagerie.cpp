/*
 * Edits a server's mail-sending profiles in a modal form, with the names on the left and the SMTP
 * frame of the selected profile on the right. Executer builds the form, reads the profiles into
 * FAffichage, shows it and sends the changes after OK. Until then edits stay in memory: FAffichage
 * holds the profiles with their status, FSuppressions the identifiers to delete. One frame serves
 * the profiles in turn, so EnregistrerProfilCourant has to run before the selection moves, and the
 * frame is hidden while no profile is shown. Grid rows, selected lines and table ranks are
 * numbered differently and are converted here.
 */
#include "console/messagerie/FicheGestionProfilsMessagerie.h"

#include "CommunProduits/Affichage/Listes/EditionTexteCellule.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"

KZ_CHAINE_RESSOURCE(FicheGestionProfilsMessagerie, Titre, u"Gestion des profils d'envoi d'e-mails");
KZ_CHAINE_RESSOURCE(FicheGestionProfilsMessagerie, Nouveau, u"Nouveau profil d'envoi d'e-mails");
KZ_CHAINE_RESSOURCE(FicheGestionProfilsMessagerie, Nom, u"Nom");
KZ_CHAINE_RESSOURCE(FicheGestionProfilsMessagerie, Selectionner,
                    u"Sélectionner un profil d'envoi d'e-mails dans la liste");
KZ_CHAINE_RESSOURCE(FicheGestionProfilsMessagerie, NomExistant,
                    u"Un profil d'envoi d'e-mails existe déjà avec ce nom");
// Heads the failure message: %d takes the number of failures, and the exception texts follow on
// their own lines.
KZ_CHAINE_RESSOURCE(FicheGestionProfilsMessagerie, Echecs, u"%d échec(s)");
KZ_CHAINE_RESSOURCE(FicheGestionProfilsMessagerie, Valider, u"Valider");
KZ_CHAINE_RESSOURCE(FicheGestionProfilsMessagerie, Annuler, u"Annuler");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurListeProfils = 220;
constexpr int32_t kHauteurBoutonsProfils = 37;
constexpr int32_t kMargeGestionProfils = 6;
constexpr int32_t kLargeurBoutonGestionProfils = 75;
constexpr int32_t kLongueurMaxNomProfil = 100;
// Key of the column, not its title: the same constant creates the column and finds it again in
// ListeProfilsResize.
constexpr char16_t kColonneNomProfil[] = u"Nom";

}  // namespace

TypeConfigSmtp ConfigSmtpProfilParDefaut() {
  TypeConfigSmtp config;
  // 587 is the standard mail submission port, where encryption is usually negotiated with
  // STARTTLS.
  config.PortTcpServeur = 587;
  config.TimeOut = 10000;
  config.CompleterValeursParDefaut();
  return config;
}

// --- The column

TInfoColProfilMessagerie::TInfoColProfilMessagerie(TFicheGestionProfilsMessagerie& AFiche,
                                                   TAffichageProfilsMessagerie& AAffichageProfils,
                                                   StringView ANom, int32_t ALargeur)
    : FFiche(AFiche), FAffichageProfils(AAffichageProfils) {
  CreateNom(*AFiche.ListeProfils, {}, ANom, ALargeur, {});
}

void TInfoColProfilMessagerie::DessinerCellule(int32_t, int32_t ARow, TRect& ARect,
                                               TListQovDrawState AState) {
  // Grid rows include the fixed ones, table ranks do not: with two fixed rows, grid row 2 is rank
  // 0. A row without a profile gets nothing drawn here.
  const TypeAffProfilMessagerie* profil =
      FAffichageProfils.GetProfilDeLigne(ARow - FFiche.ListeProfils->GetFixedRows());
  if (!profil) return;
  TVeskListe& grille = *FFiche.ListeProfils->GetListe();
  grille.GetProceduresPeinture().DrawStdCell(grille, ARect, profil->Profil.Nom, AState,
                                             taLeftJustify, {}, clBlack);
}

void TInfoColProfilMessagerie::DessinerCelluleTitre(int32_t, int32_t, TRect& ARect,
                                                    TListQovDrawState) {
  TVeskListe& grille = *FFiche.ListeProfils->GetListe();
  const String titre = ChargerChaine(FicheGestionProfilsMessagerie_RS_Nom);
  grille.GetProceduresPeinture().DrawTitle(grille, ARect, titre, titre, false, clNone, clNone,
                                           clNone, fsBold);
}

void TInfoColProfilMessagerie::AppliquerProcedureEdition(int32_t, int32_t ARow,
                                                         TypeToucheDeValidation& AResultat,
                                                         bool& AContinuer) {
  // The whole edit happens inside EditerNom, error message included, so the list gets back no
  // validation key and AContinuer false.
  FFiche.EditerNom(ARow);
  AResultat = tvAucune;
  AContinuer = false;
}

// --- The form

TFicheGestionProfilsMessagerie::TFicheGestionProfilsMessagerie(TCleComposant ACle,
                                                               TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheGestionProfilsMessagerie_RS_Titre),
                  1) {}

void TFicheGestionProfilsMessagerie::Executer(
    const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente, bool AModifiable,
    const IPtr<IServiceProfilsMessagerie>& AService, bool AAnciennesVersionsTLS) {
  if (!AService) return;
  auto* fiche = CreerComposant<TFicheGestionProfilsMessagerie>(nullptr);
  // Freed on every way out, an exception of the server's included.
  struct TLiberation {
    TFicheGestionProfilsMessagerie* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  // The profiles are read before the form shows, so a failure reaches the caller with no window
  // opened. The mode is set after that because InitialiserFiche left the form read-only.
  fiche->Preparer(AInformationApplication, ASessions, AAttente, AAnciennesVersionsTLS);
  fiche->ChargerProfils(*AService);
  fiche->SetModifiable(AModifiable);
  // Any other closing, Cancel included, drops the local changes with the form.
  if (fiche->ShowModal() == mrOk) fiche->EnvoyerModifications(*AService);
}

void TFicheGestionProfilsMessagerie::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetBorderWidth(1);
  const auto panneau = [this](TKzSkinPanel*& APanneau, TAlign AAlign) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(this);
    APanneau->BorderStyle = bsNone;
    APanneau->BevelOuter = bvNone;
    APanneau->BevelInner = bvNone;
    APanneau->SetAlign(AAlign);
  };
  const auto bouton = [this](TKzButton*& ABouton, const TChaineRessource& ACaption) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(PanelBoutons);
    ABouton->SetAutoSize(false);
    ABouton->SetCaption(ChargerChaine(ACaption));
    ABouton->SetMargins(
        {kMargeGestionProfils, kMargeGestionProfils, kMargeGestionProfils, kMargeGestionProfils});
    ABouton->SetAlignWithMargins(true);
    ABouton->SetBounds(0, 0, kLargeurBoutonGestionProfils, kHauteurBoutonsProfils);
    ABouton->SetAlign(alRight);
  };
  panneau(PanelBoutons, alBottom);
  PanelBoutons->ShowCaption = false;
  PanelBoutons->SetHeight(kHauteurBoutonsProfils);
  bouton(BtnValider, FicheGestionProfilsMessagerie_RS_Valider);
  BtnValider->Default = true;
  // This button gets no ModalResult of its own: the frame has to be stored before the form closes,
  // which the handler does.
  BtnValider->OnClick = TNotifyEvent(this, &TFicheGestionProfilsMessagerie::BtnValiderClick);
  bouton(BtnAnnuler, FicheGestionProfilsMessagerie_RS_Annuler);
  BtnAnnuler->ModalResult = mrCancel;
  BtnAnnuler->Cancel = true;

  panneau(PanelListe, alLeft);
  PanelListe->ShowCaption = false;
  PanelListe->SetWidth(kLargeurListeProfils);
  CreerComposantDans(ListeProfils, this);
  TKzSkinListe& liste = *ListeProfils;
  liste.SetParent(PanelListe);
  // Sized to its panel first: aligned, it only follows the panel's later changes.
  liste.SetBounds(0, 0, PanelListe->GetClientWidth(), PanelListe->GetClientHeight());
  liste.SetMargins({kMargeGestionProfils, kMargeGestionProfils, 0, kMargeGestionProfils});
  liste.SetAlignWithMargins(true);
  liste.SetAlign(alClient);
  liste.SetFixedCols(0);
  liste.SetScrollBars(ssVertical);
  liste.GetLibelleExtraction()->SetVisible(false);
  liste.GetLibelleSelection()->SetVisible(false);
  liste.SetAvecBouton(bExport, false);
  const String nouveau = ChargerChaine(FicheGestionProfilsMessagerie_RS_Nouveau);
  liste.SetLibelleCreationLong(nouveau);
  liste.SetLibelleCreationCourt(nouveau);
  liste.SurRequeteCreation =
      TRequeteEvent(this, &TFicheGestionProfilsMessagerie::ListeProfilsSurRequeteCreation);
  liste.SurRequeteSelection =
      TRequeteEvent(this, &TFicheGestionProfilsMessagerie::ListeProfilsSurRequeteSelection);
  liste.SurSelection =
      TNotifyEvent(this, &TFicheGestionProfilsMessagerie::ListeProfilsSurSelection);
  liste.SurSuppression =
      TNotifyEvent(this, &TFicheGestionProfilsMessagerie::ListeProfilsSurSuppression);
  liste.OnDragTitle =
      TChaineEvent(this, &TFicheGestionProfilsMessagerie::ListeProfilsSurAccederInfoFantome);
  liste.OnPostResize = TNotifyEvent(this, &TFicheGestionProfilsMessagerie::ListeProfilsResize);
  const String nom = ChargerChaine(FicheGestionProfilsMessagerie_RS_Nom);
  // Width 1 is a placeholder; ListeProfilsResize, called at the end, gives the column its real
  // width.
  auto* colonne = new TInfoColProfilMessagerie(*this, FAffichage, kColonneNomProfil, 1);
  colonne->SetTitres(nom, nom);

  panneau(PanelParametres, alClient);
  // Seen while the frame that covers the panel is hidden.
  PanelParametres->SetCaption(ChargerChaine(FicheGestionProfilsMessagerie_RS_Selectionner));
  CreerComposantDans(Frame, this);
  Frame->SetParent(PanelParametres);
  // Measured on the frame's own size, hence before alClient ties the frame to its panel.
  SetClientHeight(Frame->GetClientHeight() + PanelBoutons->GetHeight());
  SetClientWidth(PanelListe->GetWidth() + Frame->GetClientWidth());
  Frame->SetAlign(alClient);
  Frame->SetVisible(false);
  SetModifiable(false);
  ListeProfilsResize(ListeProfils);
}

void TFicheGestionProfilsMessagerie::Preparer(
    const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente,
    bool AAnciennesVersionsTLS) {
  TypeParametresSmtp parametres;
  // The frame needs a configuration to start with, but no profile stands behind this one. It stays
  // hidden, and EnregistrerProfilCourant ignores a hidden frame.
  parametres.ConfigSmtp = ConfigSmtpProfilParDefaut();
  Frame->Preparer(AInformationApplication, ASessions, AAttente, parametres, AAnciennesVersionsTLS);
  Frame->SetVisible(false);
}

void TFicheGestionProfilsMessagerie::SetModifiable(bool AModifiable) {
  FModifiable = AModifiable;
  if (AModifiable) {
    ListeProfils->SetQovOptions(TQovOptions{AvecCreation, AvecSuppression, AvecModification});
    // Title row plus creation row; read-only, the title row alone. GetProfilDeLigne reads this
    // number back, so the first profile is at grid row 2 here and at grid row 1 in the other
    // branch.
    ListeProfils->SetFixedRows(2);
  } else {
    ListeProfils->SetQovOptions(TQovOptions{});
    ListeProfils->SetFixedRows(1);
  }
  // Disables the frame through its parent: the list stays active, so a profile can still be
  // selected and read.
  PanelParametres->SetEnabled(AModifiable);
  Rafraichir();
}

void TFicheGestionProfilsMessagerie::ChargerProfils(IServiceProfilsMessagerie& AService) {
  for (TypeProfilMessagerie& profil : AService.RecupererListe())
    FAffichage.Ajouter({std::move(profil), TypeStatutModificationProfil::SMP_NonModifie});
  Rafraichir();
}

// Sends the deletions first, then the creations and changes in table order, so a name freed by a
// deletion and taken by a new profile reaches the server in that order. Exceptions are collected
// for one message, and nothing is retried.
void TFicheGestionProfilsMessagerie::EnvoyerModifications(IServiceProfilsMessagerie& AService) {
  int32_t echecs = 0;
  String messages;
  const auto noter = [&](const std::exception& AException) {
    ++echecs;
    messages += u"\r\n" + MessageException(AException);
  };
  // The deletions stop at the first failure; the creations and changes go on past theirs.
  try {
    for (const String& identifiant : FSuppressions) AService.SupprimerProfil(identifiant);
  } catch (const std::exception& e) {
    // Adds one failure however many identifiers remain: with three deletions and an error on the
    // second, the third is not tried and echecs goes up by 1.
    noter(e);
  }
  for (const auto& article : FAffichage.Articles()) {
    try {
      // Unmodified profiles match neither test and cost no call.
      if (article->Statut == TypeStatutModificationProfil::SMP_Cree)
        AService.AjouterProfil(article->Profil);
      else if (article->Statut == TypeStatutModificationProfil::SMP_Modifie)
        AService.ModifierProfil(article->Profil.Identifiant, article->Profil);
    } catch (const std::exception& e) {
      noter(e);
    }
  }
  if (echecs > 0)
    ErreurSimple(Format(ChargerChaine(FicheGestionProfilsMessagerie_RS_Echecs), {echecs}) +
                 messages);
}

// Takes the fixed rows off before asking the table: in edit mode, grid row 3 gives rank 1, and the
// creation row gives -1, which matches no profile.
TypeAffProfilMessagerie* TFicheGestionProfilsMessagerie::GetProfilDeLigne(int32_t ARow) const {
  return FAffichage.GetProfilDeLigne(ARow - ListeProfils->GetFixedRows());
}

// Selected lines count from 1 and leave out the fixed rows, so the rank is the line minus 1 in
// both modes.
TypeAffProfilMessagerie* TFicheGestionProfilsMessagerie::ProfilSelectionne() const {
  if (ListeProfils->GetNombreLignesSelectionnees() < 1) return nullptr;
  return FAffichage.GetProfilDeLigne(static_cast<int32_t>(ListeProfils->GetLigneSelectionnee(1)) -
                                     1);
}

void TFicheGestionProfilsMessagerie::SelectionnerProfil(const TypeAffProfilMessagerie& AProfil) {
  const int32_t rang = FAffichage.RangDe(AProfil);
  if (rang < 0) return;
  // Finds its profile through the selection, so it has to run before ViderSelection.
  EnregistrerProfilCourant();
  ListeProfils->ViderSelection();
  ListeProfils->SelectionnerLigne(static_cast<uint32_t>(rang + 1));
  // Called directly, so the frame is loaded without relying on the list to raise the event.
  ListeProfilsSurSelection(ListeProfils);
}

// Copies the frame back into the selected profile. A hidden frame may still hold the defaults or a
// deleted profile's values, so it is not read.
void TFicheGestionProfilsMessagerie::EnregistrerProfilCourant() {
  TypeAffProfilMessagerie* profil = ProfilSelectionne();
  if (!profil || !Frame->GetVisible()) return;
  const TypeConfigSmtp config = Frame->GetConfigSmtp();
  // Without this test, merely going through the list would mark profiles modified and send them to
  // the server.
  if (config.Equals(profil->Profil.ConfigSmtp)) return;
  profil->Profil.ConfigSmtp = config;
  profil->MarquerModifie();
}

bool TFicheGestionProfilsMessagerie::SaisirNom(String& ANom) {
  TypeToucheDeValidation touche = tvAucune;
  return EditerTexteCellule(*ListeProfils->GetListe(), kLongueurMaxNomProfil, true, false, nullptr,
                            touche, ANom, nullptr);
}

// Serves the creation row, which starts from an empty text, and the profile rows, which start from
// the current name. An abandoned or empty entry changes nothing and shows no message.
void TFicheGestionProfilsMessagerie::EditerNom(int32_t ARow) {
  const TypeAffProfilMessagerie* profil = GetProfilDeLigne(ARow);
  String nom = profil ? profil->Profil.Nom : String();
  if (SaisirNom(nom) && !nom.empty()) AppliquerNom(ARow, nom);
}

bool TFicheGestionProfilsMessagerie::AppliquerNom(int32_t ARow, const String& ANom) {
  TypeAffProfilMessagerie* profil = GetProfilDeLigne(ARow);
  bool accepte = false;
  if (!profil) {
    TypeAffProfilMessagerie nouveau;
    nouveau.Profil.Nom = ANom;
    nouveau.Profil.ConfigSmtp = ConfigSmtpProfilParDefaut();
    nouveau.Statut = TypeStatutModificationProfil::SMP_Cree;
    accepte = FAffichage.Ajouter(std::move(nouveau));
    // Comes before the selection: the list must count the new row before that row can be selected.
    Rafraichir();
    if (accepte) {
      // The profile was moved into the table, so it is looked up there by the name just accepted.
      for (const auto& article : FAffichage.Articles())
        if (article->Profil.Nom == ANom) SelectionnerProfil(*article);
    }
  } else {
    accepte = FAffichage.Renommer(*profil, ANom);
    if (accepte) profil->MarquerModifie();
    Rafraichir();
  }
  if (!accepte) ErreurSimple(ChargerChaine(FicheGestionProfilsMessagerie_RS_NomExistant));
  return accepte;
}

void TFicheGestionProfilsMessagerie::Rafraichir() {
  ListeProfils->SetNombreLignes(FAffichage.Nombre());
  ListeProfils->Reagencer();
  ListeProfils->GetListe()->Invalidate();
}

void TFicheGestionProfilsMessagerie::ListeProfilsSurRequeteCreation(TObject*, TListCoord,
                                                                    bool& AResultat) {
  // Relies on the list asking before it moves the selection: the frame's edits then go to the
  // profile being left.
  EnregistrerProfilCourant();
  AResultat = true;
}

void TFicheGestionProfilsMessagerie::ListeProfilsSurRequeteSelection(TObject*, TListCoord,
                                                                     bool& AResultat) {
  EnregistrerProfilCourant();
  AResultat = true;
}

void TFicheGestionProfilsMessagerie::ListeProfilsSurSelection(TObject*) {
  const TypeAffProfilMessagerie* profil = ProfilSelectionne();
  // Loaded before it is made visible, so the previous profile's values do not show.
  if (profil) Frame->SetConfigSmtp(profil->Profil.ConfigSmtp);
  Frame->SetVisible(profil != nullptr);
}

void TFicheGestionProfilsMessagerie::ListeProfilsSurSuppression(TObject*) {
  if (const TypeAffProfilMessagerie* profil = ProfilSelectionne()) {
    // A profile created in this session is not on the server yet, so taking it out of the table is
    // enough.
    if (profil->Statut != TypeStatutModificationProfil::SMP_Cree)
      FSuppressions.push_back(profil->Profil.Identifiant);
    // The identifier is copied before this call, since profil points into the table and must not
    // be used afterwards.
    FAffichage.Supprimer(*profil);
    ListeProfils->ViderSelection();
    Rafraichir();
  }
  // Once hidden, the frame is ignored by EnregistrerProfilCourant, so the deleted profile's values
  // are not stored in another one.
  Frame->SetVisible(false);
}

void TFicheGestionProfilsMessagerie::ListeProfilsSurAccederInfoFantome(TObject*, int32_t,
                                                                       int32_t ARow,
                                                                       String& AResultat) {
  // A row without a profile leaves AResultat as received.
  if (const TypeAffProfilMessagerie* profil = GetProfilDeLigne(ARow))
    AResultat = profil->Profil.Nom;
}

void TFicheGestionProfilsMessagerie::ListeProfilsResize(TObject*) {
  // The column takes what the list has left: a list 214 wide with 20 outside the columns gives
  // 194.
  ListeProfils->SetLargeurColonne(
      kColonneNomProfil, ListeProfils->GetWidth() - ListeProfils->GetLargeurHorsColonnes());
}

void TFicheGestionProfilsMessagerie::BtnValiderClick(TObject*) {
  // Edits still in the frame have not gone through a selection change, so they are stored here,
  // before mrOk lets Executer send the table.
  EnregistrerProfilCourant();
  ModalResult = mrOk;
}
