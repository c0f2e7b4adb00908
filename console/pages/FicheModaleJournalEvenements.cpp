/*
 * Puts the event-journal frame in a modal form above a row holding the close button.
 * InitialiserFiche builds the row and the frame; Afficher then opens the source in that frame,
 * fits the form's width to the list and runs the modal loop. The frame must exist before Afficher
 * uses it, right after creating the form.
 */
#include "console/pages/FicheModaleJournalEvenements.h"

#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(FicheModaleJournalEvenements, Titre, u"Journal des événements");
KZ_CHAINE_RESSOURCE(FicheModaleJournalEvenements, Fermer, u"Fermer");

namespace {

// The client area and the button row, at 96 dpi.
constexpr int32_t kLargeurJournalModal = 780;
constexpr int32_t kHauteurJournalModal = 480;
constexpr int32_t kHauteurBandeFermer = 34;

}  // namespace

TFicheModaleJournalEvenements::TFicheModaleJournalEvenements(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheModaleJournalEvenements_RS_Titre),
                  1) {}

void TFicheModaleJournalEvenements::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetClientWidth(kLargeurJournalModal);
  SetClientHeight(kHauteurJournalModal);
  CreerComposantDans(PanelFermer, this);
  PanelFermer->SetParent(this);
  PanelFermer->BevelOuter = bvNone;
  PanelFermer->BevelInner = bvNone;
  PanelFermer->BorderStyle = bsNone;
  PanelFermer->SetHeight(kHauteurBandeFermer);
  PanelFermer->SetAlign(alBottom);
  CreerComposantDans(BtnFermer, this);
  BtnFermer->SetParent(PanelFermer);
  BtnFermer->SetCaption(ChargerChaine(FicheModaleJournalEvenements_RS_Fermer));
  BtnFermer->ModalResult = mrCancel;
  BtnFermer->Cancel = true;
  // The left edge is 780 - 8 - 69 = 703, so the button ends 8 pixels from the right. Vertically, 6
  // + 22 leaves 6 below in the row of 34.
  BtnFermer->SetBounds(kLargeurJournalModal - 8 - 69, 6, 69, 22);
  // Keeps that right-hand gap when Afficher changes the client width.
  BtnFermer->SetAnchors(akRight | akBottom);
  Frame = CreerComposant<TFrameJournalDesEvenements>(this);
  Frame->SetParent(this);
  Frame->SetAlign(alClient);
}

void TFicheModaleJournalEvenements::Afficher(const IPtr<ISourceJournalEvenements>& ASource,
                                             StringView ACategories, int32_t,
                                             const IPtr<IInformationApplication>& AInformation,
                                             const IPtr<ISessionsClientsHttp>& ASessions,
                                             const IPtr<IAttente>& AAttente) {
  auto* fiche = CreerComposant<TFicheModaleJournalEvenements>(Application()->GetMainForm());
  // The main form owns the dialog, but this guard destroys it as soon as Afficher ends, so closed
  // dialogs do not pile up until the owner goes.
  struct TLiberation {
    TFicheModaleJournalEvenements* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->Frame->Ouvrir(ASource, ACategories, {}, AInformation, ASessions, AAttente);
  // Replaces the starting width of 780. Asked after Ouvrir, so the list has been set up for this
  // source, and before the form is shown.
  fiche->SetClientWidth(fiche->Frame->ListeEvenements->GetLargeurIdeale());
  fiche->ShowModal();
}
