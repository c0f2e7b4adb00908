// Running the report from the preview, and the printer's range and copies dialog.
#include "CommunProduits/Affichage/Impression/FicheApercuImp.h"

#include "CommunProduits/Affichage/Impression/CibleRapport.h"
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"
#include "CommunProduits/Affichage/Impression/FicheApercuImpConfiguration.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Affichage/Impression/VerificationParamSMTP.h"

void TFicheApercuImp::BoutonApercuOuImprimerClick(TObject*) { Lancer(); }

// A success leaves the modal result the caller set (OK from the run button); a failure or an
// error sets Cancel.
void TFicheApercuImp::Lancer() {
  TCibleRapport* cible = FRapport ? FRapport->GetCibleCourante() : nullptr;
  if (!cible || (FTypeCible == impCibleMail && !VerifierParamSMTP())) {
    ModalResult = mrNone;
    return;
  }
  try {
    cible->AppliquerConfiguration();
    FRapport->AfficherProgression();
    // These kinds generate their pages again for the run; the others print the pages shown.
    if (FTypeCible == impCibleMail || FTypeCible == impCiblePublication)
      FRapport->LibererApercu();
    else
      FRapport->SetRangePage(FPremierePageAImprimer, FDernierePageAImprimer);
    FRapport->SetEstApercu(false);
    if (!FRapport->Lancer()) ModalResult = mrCancel;
  } catch (const Exception& AErreur) {
    ModalResult = mrCancel;
    FRapport->MasquerProgression();
    if (!TExceptionImpression::Traiter(AErreur)) throw;
    return;
  } catch (...) {
    ModalResult = mrCancel;
    FRapport->MasquerProgression();
    throw;
  }
  FRapport->MasquerProgression();
}

void TFicheApercuImp::BoutonOutilImpressionClick(TObject*) {
  TCibleRapport* cible = FRapport ? FRapport->GetCibleCourante() : nullptr;
  if (!cible) return;
  auto* options = dynamic_cast<TOptionsCibleImprimante*>(&cible->Options());
  auto* fiche = CreerComposant<TFicheApercuImpConfiguration>(nullptr);
  struct TLiberation {
    TFicheApercuImpConfiguration* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  TDocumentImprime& document = fiche->Document();
  document.FNombrePage = FRapport->GetNumeroDernierePage();
  document.FPageCourante = FPageCourante;
  document.FNombreCopie = options ? options->NbCopies : 1;
  fiche->ShowModal();
  FPremierePageAImprimer = document.FPremierePage;
  FDernierePageAImprimer = document.FDernierePage;
  if (options && document.FNombreCopie != options->NbCopies) {
    options->NbCopies = document.FNombreCopie;
    cible->AppliquerConfiguration();
  }
  if (document.FImprimerDepuisConfig) {
    ModalResult = mrOk;
    Lancer();
    if (ModalResult == mrNone) ModalResult = mrCancel;
  }
}
