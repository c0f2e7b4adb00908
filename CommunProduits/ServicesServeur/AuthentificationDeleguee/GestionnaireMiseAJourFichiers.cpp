/*
 * Ties one settings object to the optional manager that keeps local copies of provider documents.
 * Construction subscribes a forwarding object and destruction removes it; in between, copies are
 * registered, downloads requested and, on an answer, the copy's path is looked up again. Without a
 * manager nothing is registered or fetched, and paths come back empty.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/GestionnaireMiseAJourFichiers.h"

#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/TypesDelegation.h"

TLienGestionnaireMiseAJour::TLienGestionnaireMiseAJour(
    IPtr<IGestionnaireMiseAjourFichiers> AGestionnaire, IPtr<IDossierSpecial> ADossiersSpeciaux,
    TCibleNotificationsMiseAJour* ACible)
    : FGestionnaire(std::move(AGestionnaire)),
      FDossiersSpeciaux(std::move(ADossiersSpeciaux)),
      FAbonne(CreerReference<TAbonneNotificationsMiseAJour>(ACible)) {
  if (FGestionnaire) FGestionnaire->Abonner(FAbonne.get());
}

TLienGestionnaireMiseAJour::~TLienGestionnaireMiseAJour() {
  // Detaching comes first, so a notice sent while Desabonner runs no longer finds a target.
  FAbonne->Detacher();
  if (FGestionnaire) FGestionnaire->Desabonner(FAbonne.get());
}

void TLienGestionnaireMiseAJour::Inscrire(const TGUID& AIdentifiant, StringView AFormatNom,
                                          const TGUID& AIdNom) const {
  if (!FGestionnaire || !FDossiersSpeciaux || AIdNom.EstVide()) return;
  FGestionnaire->InscrireFichier(AIdentifiant, NomFichierCopie(AFormatNom, AIdNom),
                                 FDossiersSpeciaux->GetDossierApplication(), u"", u"", false, true);
}

void TLienGestionnaireMiseAJour::DemanderUrl(const TGUID& AIdentifiant, StringView AUrl) const {
  if (!FGestionnaire) return;
  if (AUrl.empty()) {
    FGestionnaire->SetUrls(AIdentifiant, {});
    return;
  }
  FGestionnaire->SetUrls(AIdentifiant, {String(AUrl)});
  FGestionnaire->MettreAJourMaintenant(AIdentifiant);
}

String TLienGestionnaireMiseAJour::Chemin(const TGUID& AIdentifiant) const {
  return FGestionnaire ? FGestionnaire->GetCheminFichierLocal(AIdentifiant) : String();
}

bool TLienGestionnaireMiseAJour::RelireChemin(const TGUID& AIdentifiant, bool AAMettreAJour,
                                              String& ACheminCopie) const {
  // Noted before the path is overwritten: while no path was known, the copy is to be read even if
  // AAMettreAJour is false.
  const bool premier = ACheminCopie.empty();
  ACheminCopie = Chemin(AIdentifiant);
  return premier || AAMettreAJour;
}
