#include "CommunProduits/Communication/Services/DonneesAnnexesComposees.h"

#include <algorithm>

#include "CommunProduits/Serialisation/CustomFormateur.h"

namespace {

template <class I>
std::vector<IPtr<I>> SansNuls(std::vector<IPtr<I>> AElements) {
  std::erase_if(AElements, [](const IPtr<I>& AElement) { return !AElement; });
  return AElements;
}

// Each provider takes at least its class name's 4-byte length.
constexpr uint64_t kOctetsMinimumGestion = 4;

}  // namespace

IPtr<IGestionDonneesAnnexes> TGestionDonneesAnnexesComposee::CreerAvec(
    TypeTableauGestionsDonneesAnnexes AGestions) {
  auto composee = CreerReference<TGestionDonneesAnnexesComposee>(TCreationVirtuelle{true});
  composee->FGestions = std::move(AGestions);
  return composee;
}

IPtr<IGestionDonneesAnnexes> ComposerGestionsDonneesAnnexes(
    const TypeTableauGestionsDonneesAnnexes& AGestions) {
  TypeTableauGestionsDonneesAnnexes gestions = SansNuls(AGestions);
  if (gestions.empty()) return nullptr;
  if (gestions.size() == 1) return gestions.front();
  return TGestionDonneesAnnexesComposee::CreerAvec(std::move(gestions));
}

void TGestionDonneesAnnexesComposee::EcrireDonneesAnnexes(IFormatter& AFormateur,
                                                          int32_t AAutorisations) {
  for (const IPtr<IGestionDonneesAnnexes>& gestion : FGestions)
    gestion->EcrireDonneesAnnexes(AFormateur, AAutorisations);
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesComposee::CreerTransaction(
    IFormatter& AFormateur, int32_t AAutorisations) {
  std::vector<IPtr<ITransactionBackendServices>> transactions;
  transactions.reserve(FGestions.size());
  for (const IPtr<IGestionDonneesAnnexes>& gestion : FGestions)
    transactions.push_back(gestion->CreerTransaction(AFormateur, AAutorisations));
  return ComposerTransactions(std::move(transactions));
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesComposee::CreerTransactionPourMethode(
    IFormatter& AFormateur, int32_t AAutorisations, int32_t AAutorisationsLocales) {
  std::vector<IPtr<ITransactionBackendServices>> transactions;
  transactions.reserve(FGestions.size());
  for (const IPtr<IGestionDonneesAnnexes>& gestion : FGestions)
    transactions.push_back(
        gestion->CreerTransactionPourMethode(AFormateur, AAutorisations, AAutorisationsLocales));
  return ComposerTransactions(std::move(transactions));
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesComposee::ComposerTransactions(
    std::vector<IPtr<ITransactionBackendServices>> ATransactions) {
  std::vector<IPtr<ITransactionBackendServices>> transactions = SansNuls(std::move(ATransactions));
  if (transactions.empty()) return nullptr;
  if (transactions.size() == 1) return transactions.front();
  return CreerReference<ITransactionBackendServices, TTransactionBackendServicesComposee>(
      std::move(transactions));
}

void TGestionDonneesAnnexesComposee::Serialiser(IFormatter& AFormateur,
                                                TypeClasseFormatSerialisation AFormat) {
  AFormateur.EcrireEntier(static_cast<int32_t>(FGestions.size()));
  for (const IPtr<IGestionDonneesAnnexes>& gestion : FGestions)
    AFormateur.EcrireObjetInterface(gestion.get(), AFormat);
}

void TGestionDonneesAnnexesComposee::Deserialiser(IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat) {
  const int32_t nombre = AFormateur.LireEntier();
  if (nombre < 0 ||
      static_cast<uint64_t>(nombre) * kOctetsMinimumGestion > AFormateur.GetFlux().OctetsRestants())
    ErreurLectureFlux();
  TypeTableauGestionsDonneesAnnexes gestions;
  gestions.reserve(static_cast<size_t>(nombre));
  for (int32_t i = 0; i < nombre; ++i) {
    IPtr<IGestionDonneesAnnexes> gestion =
        As<IGestionDonneesAnnexes>(AFormateur.LireObjetInterface(AFormat));
    // A composite never holds a null provider: it would write nothing for it.
    if (!gestion) throw EIntfCastError(u"Interface non supportée");
    gestions.push_back(std::move(gestion));
  }
  FGestions = std::move(gestions);
}

void TTransactionBackendServicesComposee::Debuter(IJournalInvocationsServices* AJournal) {
  size_t ouvertes = 0;
  try {
    for (; ouvertes < FTransactions.size(); ++ouvertes) FTransactions[ouvertes]->Debuter(AJournal);
  } catch (...) {
    while (ouvertes > 0) FTransactions[--ouvertes]->Terminer(false);
    throw;
  }
}

void TTransactionBackendServicesComposee::Terminer(bool ASucces) {
  for (auto it = FTransactions.rbegin(); it != FTransactions.rend(); ++it) (*it)->Terminer(ASucces);
}
