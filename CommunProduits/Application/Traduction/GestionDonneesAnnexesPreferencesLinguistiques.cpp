#include "CommunProduits/Application/Traduction/GestionDonneesAnnexesPreferencesLinguistiques.h"

#include "CommunProduits/Serialisation/CustomFormateur.h"

IPtr<IGestionDonneesAnnexes> TGestionDonneesAnnexesPreferencesLinguistiques::Creer() {
  return CreerReference<IGestionDonneesAnnexes, TGestionDonneesAnnexesPreferencesLinguistiques>(
      TCreationVirtuelle{true});
}

void TGestionDonneesAnnexesPreferencesLinguistiques::EcrireDonneesAnnexes(IFormatter& AFormateur,
                                                                          int32_t AAutorisations) {
  if (AAutorisations & kMessageNotification) return;
  thread_local TypeListeLangues langues;
  GetLanguesPreferees(langues);
  AFormateur.EcrireEntier(static_cast<int32_t>(langues.size()));
  for (const TypeLangue langue : langues) AFormateur.EcrireNaturel16(langue);
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesPreferencesLinguistiques::CreerTransaction(
    IFormatter& AFormateur, int32_t AAutorisations) {
  if (AAutorisations & kMessageNotification) return nullptr;
  const int32_t nombre = AFormateur.LireEntier();
  if (nombre < 0 || static_cast<uint64_t>(nombre) > AFormateur.GetFlux().OctetsRestants() / 2)
    ErreurLectureFlux();
  TypeListeLangues langues(static_cast<size_t>(nombre));
  for (TypeLangue& langue : langues) langue = AFormateur.LireNaturel16();
  return CreerReference<ITransactionBackendServices,
                        TTransactionBackendServicesPreferencesLinguistiques>(std::move(langues));
}

// The caller's list and the thread's previous one change places, twice: nothing is copied.
void TTransactionBackendServicesPreferencesLinguistiques::Debuter(IJournalInvocationsServices*) {
  EchangerLanguesPrefereesThread(FLangues);
}

void TTransactionBackendServicesPreferencesLinguistiques::Terminer(bool) {
  EchangerLanguesPrefereesThread(FLangues);
}

void EnregistrerGestionDonneesAnnexesPreferencesLinguistiques() {
  TObjetSerialisable::DeclarerMetaInfoClasse<TGestionDonneesAnnexesPreferencesLinguistiques>();
}
