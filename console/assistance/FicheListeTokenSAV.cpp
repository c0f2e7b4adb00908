/*
 * Shows a token manager's accesses in a sortable list with check boxes, and gives the checked rows
 * back to that manager. The mode, fixed at construction, decides the title, the visible panels and
 * the checks made on validation. FTable is the shared state: the manager fills it when the form
 * shows, the columns draw from it, clicks change it, and Appliquer passes it back. Executer runs
 * this in order and destroys the form last, because the table dies with it.
 */
#include "console/assistance/FicheListeTokenSAV.h"

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Widgets/PlacementFiches.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Declarations/TicketAssistance.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

KZ_CHAINE_RESSOURCE(FicheListeTokenSAV, Valider, u"&Valider");
KZ_CHAINE_RESSOURCE(FicheListeTokenSAV, Annuler, u"&Annuler");
KZ_CHAINE_RESSOURCE(FicheListeTokenSAV, ChampObligatoire, u"* Champ obligatoire");
KZ_CHAINE_RESSOURCE(FicheListeTokenSAV, Ticket, u"Numéro de ticket concerné par votre demande *");
KZ_CHAINE_RESSOURCE(FicheListeTokenSAV, NbJours1, u"Ce nouvel accès sera révoqué après");
KZ_CHAINE_RESSOURCE(FicheListeTokenSAV, NbJours2, u"jours.");
KZ_CHAINE_RESSOURCE(FicheListeTokenSAV, TitreCreation,
                    u"Attribuer de nouveaux droits d'accès à mes données");
KZ_CHAINE_RESSOURCE(FicheListeTokenSAV, ConsignesRevocation,
                    u"Cochez les accès que vous souhaitez révoquer");
KZ_CHAINE_RESSOURCE(FicheListeTokenSAV, TitreRevocation, u"Révoquer l'accès à mes données");
KZ_CHAINE_RESSOURCE(FicheListeTokenSAV, AucuneLigne, u"Vous n'avez coché aucune ligne.");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurListeTokenSAV = 530;
constexpr int32_t kHauteurListeTokenSAV = 417;
constexpr int32_t kMargeListeTokenSAV = 6;
constexpr int32_t kHauteurLigneListeTokenSAV = 27;
constexpr int32_t kLargeurBoutonListeTokenSAV = 80;
constexpr int32_t kLargeurJoursListeTokenSAV = 50;
// Serves both as the upper limit of the duration field and as its starting value.
constexpr int32_t kJoursMaxListeTokenSAV = 5;

}  // namespace

// InitialiserFiche reads FModeCreation, so it must run after this constructor has set the members,
// not from within the base class's.
TFicheListeTokenSAV::TFicheListeTokenSAV(TCleComposant ACle, TComponent* AOwner,
                                         const IPtr<IGestionnaireListeTokenSAV>& AGestionnaire,
                                         bool AModeCreation)
    : TKzSkinForm(ACle, AOwner, CreateNew,
                  ChargerChaine(AModeCreation ? FicheListeTokenSAV_RS_TitreCreation
                                              : FicheListeTokenSAV_RS_TitreRevocation),
                  1),
      FGestionnaire(AGestionnaire),
      FModeCreation(AModeCreation) {}

bool TFicheListeTokenSAV::Executer(const IPtr<IGestionnaireListeTokenSAV>& AGestionnaire,
                                   bool AModeCreation) {
  auto* fiche = CreerComposant<TFicheListeTokenSAV>(Application()->GetMainForm(), AGestionnaire,
                                                    AModeCreation);
  struct TLiberation {
    TFicheListeTokenSAV* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  if (fiche->ShowModal() != mrOk) return false;
  // The modal loop is over but the form still exists: the table must reach the manager before the
  // guard destroys the form.
  fiche->Appliquer();
  return true;
}

void TFicheListeTokenSAV::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poOwnerFormCenter);
  SetResizeable(true);
  SetBorderWidth(1);
  SetClientWidth(kLargeurListeTokenSAV);
  SetClientHeight(kHauteurListeTokenSAV);
  // Created before the columns, which keep a reference to it.
  FTable = Creer<TTableAffTokenSAV>();

  // Rows aligned to the top stack in the order they come.
  const auto enHaut = [this](auto*& AControle, TWinControl* AParent) {
    CreerComposantDans(AControle, this);
    AControle->SetParent(AParent);
    AControle->SetMargins({kMargeListeTokenSAV, kMargeListeTokenSAV, kMargeListeTokenSAV, 0});
    AControle->SetAlignWithMargins(true);
    AControle->SetTop(10000);
    AControle->SetAlign(alTop);
  };
  const auto panneau = [this](TKzSkinPanel*& APanneau, TAlign AAlign) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(this);
    APanneau->BorderStyle = bsNone;
    APanneau->BevelOuter = bvNone;
    APanneau->BevelInner = bvNone;
    APanneau->ShowCaption = false;
    APanneau->SetHeight(kHauteurLigneListeTokenSAV + kMargeListeTokenSAV);
    // The large top puts a panel under the rows already stacked; it has no use for the strip
    // aligned to the bottom.
    APanneau->SetTop(AAlign == alTop ? 10000 : 0);
    APanneau->SetAlign(AAlign);
  };
  const auto dans = [this](auto*& AControle, TWinControl* AParent) {
    CreerComposantDans(AControle, this);
    AControle->SetParent(AParent);
  };

  enHaut(LabelConsignes, this);
  LabelConsignes->SetWordWrap(true);
  panneau(PanelTicketSAV, alTop);
  enHaut(LabelTicket, PanelTicketSAV);
  enHaut(EditTicket, PanelTicketSAV);
  panneau(PanelDureeValidite, alTop);
  // These three controls have no alignment: DisposerPanneauxCreation sets their places, and has to
  // run again whenever the fonts or the dpi change.
  dans(LabelNbJours1, PanelDureeValidite);
  dans(EditNbJours, PanelDureeValidite);
  EditNbJours->SetWidth(kLargeurJoursListeTokenSAV);
  EditNbJours->SetValueType(vtInteger);
  EditNbJours->SetMinValue(1);
  EditNbJours->SetMaxValue(kJoursMaxListeTokenSAV);
  EditNbJours->SetValue(kJoursMaxListeTokenSAV);
  dans(LabelNbJours2, PanelDureeValidite);

  panneau(PanelBoutons, alBottom);
  const auto bouton = [this](TKzButton*& ABouton, const TChaineRessource& ACaption) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(PanelBoutons);
    ABouton->SetCaption(ChargerChaine(ACaption));
    ABouton->SetMargins({0, kMargeListeTokenSAV, kMargeListeTokenSAV, kMargeListeTokenSAV});
    ABouton->SetAlignWithMargins(true);
    ABouton->SetBounds(0, 0, kLargeurBoutonListeTokenSAV, kHauteurLigneListeTokenSAV);
    ABouton->SetAlign(alRight);
  };
  bouton(BtnAnnuler, FicheListeTokenSAV_RS_Annuler);
  BtnAnnuler->ModalResult = mrCancel;
  BtnAnnuler->Cancel = true;
  bouton(BtnValider, FicheListeTokenSAV_RS_Valider);
  // No ModalResult here, unlike BtnAnnuler: the click must first pass the checks of
  // BtnValiderClick, which sets the form's result itself.
  BtnValider->OnClick = TNotifyEvent(this, &TFicheListeTokenSAV::BtnValiderClick);

  // A hidden panel takes no room in the alignment, so in revocation mode the list starts right
  // under the instructions.
  PanelTicketSAV->SetVisible(FModeCreation);
  PanelDureeValidite->SetVisible(FModeCreation);
  if (FModeCreation) {
    LabelConsignes->SetCaption(ChargerChaine(FicheListeTokenSAV_RS_ChampObligatoire));
    LabelConsignes->GetFont()->SetStyle(fsItalic);
    LabelTicket->SetCaption(ChargerChaine(FicheListeTokenSAV_RS_Ticket));
    LabelNbJours1->SetCaption(ChargerChaine(FicheListeTokenSAV_RS_NbJours1));
    LabelNbJours2->SetCaption(ChargerChaine(FicheListeTokenSAV_RS_NbJours2));
  } else {
    LabelConsignes->SetCaption(ChargerChaine(FicheListeTokenSAV_RS_ConsignesRevocation));
  }

  CreerComposantDans(ListeTokenSAV, this);
  ListeTokenSAV->SetParent(this);
  ListeTokenSAV->SetMargins({kMargeListeTokenSAV, kMargeListeTokenSAV, kMargeListeTokenSAV, 0});
  ListeTokenSAV->SetAlignWithMargins(true);
  ListeTokenSAV->SetAlign(alClient);
  ListeTokenSAV->SetScrollBars(ssVertical);
  ListeTokenSAV->SetFixedCols(0);
  ListeTokenSAV->SetQovOptions({AvecModification});
  // The loop index is cast to the column type, so that type's values must run from 0 without a gap
  // up to kNombreColonnesTokenSAV.
  for (size_t i = 0; i < kNombreColonnesTokenSAV; ++i)
    new TInfoColonneToken(static_cast<TypeColonneListeTokenSAV>(i), *FTable, *this, *ListeTokenSAV);
  ListeTokenSAV->SetNombreTris(1);
  // The sort is designated by the column's name, the same one that ListeTokenSAVSurTrierColonnes
  // looks up later. The handler is attached after this line.
  ListeTokenSAV->SetNomColonneTri(1, NomColonneToken(colValidite));
  ListeTokenSAV->SurTrierColonnes =
      TTrisChangesEvent(this, &TFicheListeTokenSAV::ListeTokenSAVSurTrierColonnes);
  // Comes last, once the columns and the sort that the list needs to show the table are in place.
  ListeTokenSAV->SetInterfaceur(ReferenceVers<IInterfaceurListe>(FTable));
}

// The list must let go of the table before the table is destroyed, or it would keep a dangling
// reference. The tests allow for a form destroyed before its controls were built.
void TFicheListeTokenSAV::AvantDestruction() {
  if (ListeTokenSAV) ListeTokenSAV->SetInterfaceur(nullptr);
  if (FTable) Detruire(FTable);
  FTable = nullptr;
  TKzSkinForm::AvantDestruction();
}

void TFicheListeTokenSAV::SurAffichage() {
  TKzSkinForm::SurAffichage();
  DisposerPanneauxCreation();
  RestaurerPositionFiche(*this, {}, u"", 1);
  // The manager's flag means revocation, the reverse of the form's: in creation mode it receives
  // false. Without a manager the table is not filled, and the form still opens.
  if (FGestionnaire) FGestionnaire->RemplirTable(*FTable, !FModeCreation);
  Rafraichir();
}

// The base class rescales the controls first; the panel heights are then computed again from the
// new sizes.
void TFicheListeTokenSAV::ChangeScale(int32_t AM, int32_t AD) {
  TKzSkinForm::ChangeScale(AM, AD);
  DisposerPanneauxCreation();
}

// The edits keep the height of one line of their font at each dpi: the panels follow them, the
// duration's line centred on its field.
void TFicheListeTokenSAV::DisposerPanneauxCreation() {
  // A scale change can come before InitialiserFiche has created the panels.
  if (!PanelTicketSAV) return;
  // Brings the aligned controls to their places, since the top of EditTicket is read just below.
  Realign();
  const int32_t marge = ValeurSelonDPI(kMargeListeTokenSAV, GetCurrentPPI());
  PanelTicketSAV->SetHeight(EditTicket->GetTop() + EditTicket->GetHeight());
  int32_t gauche = marge;
  const int32_t haut = marge;
  const int32_t hauteur = EditNbJours->GetHeight();
  for (TControl* controle :
       {static_cast<TControl*>(LabelNbJours1), static_cast<TControl*>(EditNbJours),
        static_cast<TControl*>(LabelNbJours2)}) {
    // Half the difference in height centres a label: with a field of 24 and a label of 16, it goes
    // down by 4. The field itself stays at the margin.
    const int32_t decalage = controle == EditNbJours ? 0 : (hauteur - controle->GetHeight()) / 2;
    controle->SetBounds(gauche, haut + decalage, controle->GetWidth(), controle->GetHeight());
    gauche += controle->GetWidth() + marge;
  }
  PanelDureeValidite->SetHeight(haut + hauteur);
}

void TFicheListeTokenSAV::DoClose(TCloseAction& AAction) {
  SauverPositionFiche(*this, {}, u"");
  TKzSkinForm::DoClose(AAction);
}

void TFicheListeTokenSAV::DoPostResize() {
  TKzSkinForm::DoPostResize();
  // InitialiserFiche sets the form's size well before it creates the list, so a resize can find
  // none.
  if (ListeTokenSAV) ListeTokenSAV->RepartirLargeursColonnes();
}

// The order counts: the rows are sorted, then the list learns how many there are, and the repaint
// comes last so that it draws the new state.
void TFicheListeTokenSAV::Rafraichir() {
  FTable->Retrier();
  ListeTokenSAV->SetNombreLignes(FTable->GetNombreLignes());
  ListeTokenSAV->RepartirLargeursColonnes();
  ListeTokenSAV->GetListe()->Invalidate();
}

// Called by the check column on a click. As the refresh sorts again, a row can change place when
// the sort depends on its check.
void TFicheListeTokenSAV::BasculerCoche(uint32_t ANumeroArticle) {
  FTable->BasculerCoche(ANumeroArticle);
  Rafraichir();
}

bool TFicheListeTokenSAV::Appliquer() {
  return FGestionnaire && FGestionnaire->AppliquerChoix(*FTable);
}

// A failed check returns without touching ModalResult, which leaves the form open with what was
// typed and checked.
void TFicheListeTokenSAV::BtnValiderClick(TObject*) {
  if (FTable->NumerosCoches().empty()) {
    ErreurSimple(ChargerChaine(FicheListeTokenSAV_RS_AucuneLigne));
    return;
  }
  if (FModeCreation) {
    const String ticket(Rogner(EditTicket->GetText()));
    String message;
    if (!VerifierNumeroTicket(ticket, u"", true, message)) {
      ErreurSimple(message);
      // Setting the focus on a control that cannot take it raises an exception.
      if (EditTicket->CanFocus()) EditTicket->SetFocus();
      return;
    }
    // The manager receives nothing but the table, so the ticket and the days travel in it.
    // Revocation leaves both untouched.
    FTable->Ticket = ticket;
    FTable->NbJours = static_cast<int32_t>(EditNbJours->GetValue());
  }
  ModalResult = mrOk;
}

// Ignores the sorts it is given and asks the list for the name at level 1, then turns it back into
// a column: "colNom" matches at index 2. A name that matches none keeps the table's previous sort
// column.
void TFicheListeTokenSAV::ListeTokenSAVSurTrierColonnes(TObject*, const std::vector<int32_t>&) {
  const String nom = ListeTokenSAV->GetNomColonneTri(1);
  for (size_t i = 0; i < kNombreColonnesTokenSAV; ++i) {
    const auto colonne = static_cast<TypeColonneListeTokenSAV>(i);
    if (nom == NomColonneToken(colonne)) FTable->SetColonneTri(colonne);
  }
  Rafraichir();
}
