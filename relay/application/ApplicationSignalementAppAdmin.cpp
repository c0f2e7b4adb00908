/*
 * Records the running version through EnregistrerVersionInstallation and ends. The failure hooks
 * discard their texts and set one common exit code, which is all the caller learns of a failure.
 */
#include "relay/application/ApplicationSignalementAppAdmin.h"

#include "CommunProduits/Plateforme/CodesSortie.h"
#include "relay/application/ApplicationInstallationServiceServeur.h"

namespace {

constexpr int32_t kCodeEchecSignalement = 64;

}  // namespace

TApplicationSignalementAppAdmin::TApplicationSignalementAppAdmin(
    const IPtr<IInformationApplication>& AInformation, StringView AIdentifiantAdmin)
    : TApplicationVesk(AInformation, {}, true), FIdentifiantAdmin(AIdentifiantAdmin) {}

void TApplicationSignalementAppAdmin::Executer() {
  const IPtr<IInformationApplication> information = GetInformationApplication(false);
  // The lookup may come back empty here; a folder object is then built from the application's
  // information, so the dereference below has a target.
  IPtr<IDossierSpecial> dossierSpecial = GetDossierSpecial(true);
  if (!dossierSpecial)
    dossierSpecial = CreerReference<IDossierSpecial, TDossierSpecial>(information);
  EnregistrerVersionInstallation(information, *dossierSpecial, FIdentifiantAdmin);
}

void TApplicationSignalementAppAdmin::SurEchecInitialisation(StringView, StringView) {
  DefinirCodeSortieProcessus(kCodeEchecSignalement);
}

void TApplicationSignalementAppAdmin::SurEchecExecution(StringView, StringView) {
  DefinirCodeSortieProcessus(kCodeEchecSignalement);
}

// A failure while finalising gives the failure code even when the version was already recorded.
void TApplicationSignalementAppAdmin::SurEchecFinalisation(StringView, StringView) {
  DefinirCodeSortieProcessus(kCodeEchecSignalement);
}
