#include "CommunProduits/Application/Traduction/GestionDonneesAnnexesPreferencesLinguistiques.h"

#include <bit>

#include "CommunProduits/Serialisation/CustomFormateur.h"

IPtr<IGestionDonneesAnnexes> TGestionDonneesAnnexesPreferencesLinguistiques::Creer() {
  return CreerReference<IGestionDonneesAnnexes, TGestionDonneesAnnexesPreferencesLinguistiques>(
      TCreationVirtuelle{true});
}

namespace {

// The LANGIDs travel little-endian, as they lie in memory here: one area each way.
static_assert(std::endian::native == std::endian::little);

// The transaction of this thread's last received call, handed out again once nothing else holds
// it: its list keeps its room, so that a call's languages cost no allocation.
thread_local IPtr<TTransactionBackendServicesPreferencesLinguistiques> GTransactionLibre;

}  // namespace

void TGestionDonneesAnnexesPreferencesLinguistiques::EcrireDonneesAnnexes(IFormatter& AFormateur,
                                                                          int32_t AAutorisations) {
  if (AAutorisations & kMessageNotification) return;
  thread_local TypeListeLangues langues;
  GetLanguesPreferees(langues);
  AFormateur.EcrireEntier(static_cast<int32_t>(langues.size()));
  AFormateur.EcrireTampon(langues.data(), langues.size() * sizeof(TypeLangue));
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesPreferencesLinguistiques::CreerTransaction(
    IFormatter& AFormateur, int32_t AAutorisations) {
  if (AAutorisations & kMessageNotification) return nullptr;
  const int32_t nombre = AFormateur.LireEntier();
  if (nombre < 0 || static_cast<uint64_t>(nombre) > AFormateur.GetFlux().OctetsRestants() / 2)
    ErreurLectureFlux();
  if (!GTransactionLibre || GTransactionLibre->CompteurReferences() > 1) {
    // A call received during another one's execution, on the same thread, gets a new one.
    auto transaction =
        CreerReference<TTransactionBackendServicesPreferencesLinguistiques>(TypeListeLangues());
    if (!GTransactionLibre) GTransactionLibre = transaction;
    return transaction->Lire(AFormateur, nombre);
  }
  return GTransactionLibre->Lire(AFormateur, nombre);
}

IPtr<ITransactionBackendServices> TTransactionBackendServicesPreferencesLinguistiques::Lire(
    IFormatter& AFormateur, int32_t ANombre) {
  FLangues.resize(static_cast<size_t>(ANombre));
  AFormateur.LireTampon(FLangues.data(), FLangues.size() * sizeof(TypeLangue));
  return ReferenceVers<ITransactionBackendServices>(this);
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
