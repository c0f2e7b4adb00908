#include "relay/administration/SystemeFichiersRequetes.h"

#include <pthread.h>

#include <algorithm>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "relay/administration/SystemeFichiersOperations.h"

namespace {

// Runs the request's operation; the outcome stays in the request until the thread is joined.
class TThreadSystemeFichiers final : public TKzThread {
 public:
  KZ_CLASSE(TThreadSystemeFichiers, TKzThread)
  explicit TThreadSystemeFichiers(std::function<void()> ACorps)
      : TKzThread(nullptr, false), FCorps(std::move(ACorps)) {}

 protected:
  void Execute() override {
    // Named, so that the file requests' threads can be told from the others.
    pthread_setname_np(pthread_self(), kNomThreadSystemeFichiers);
    FCorps();
  }

 private:
  std::function<void()> FCorps;
};

String MessageException(const std::exception_ptr& AException) {
  try {
    std::rethrow_exception(AException);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return DepuisUtf8(e.what());
  }
}

}  // namespace

void TServiceSystemeFichiers::Lancer(TFileRequetesFichiers& AFile) {
  FFile = &AFile;
  // Owned before anything may fail.
  Enregistrer(new TThreadSystemeFichiers([this] { Traiter(); }));
  Thread()->Demarrer();
}

void TServiceSystemeFichiers::Abandonner() {
  FFile = nullptr;
  SetActif(false);
  TServicesApplication::Enlever(this);
}

void TServiceSystemeFichiers::TraiterFinThread() {
  // The slot is free before anything is called back, so that a failing callback loses none.
  if (FFile) std::exchange(FFile, nullptr)->SurFin(this);
  if (const std::exception_ptr exception = Thread()->PrendreExceptionFin())
    SignalerEchec(MessageException(exception));
  else
    SignalerResultat();
}

void TServiceEcrireContenuFichier::Traiter() {
  FEstEnregistre = EcrireContenuFichier(FChemin, FContenu);
}

void TServiceEcrireContenuFichier::SignalerResultat() {
  if (FEstEnregistre)
    SignalerSucces();
  else
    SignalerEchec(u"Le fichier n'a pas pu être enregistré");
}

TFileRequetesFichiers::~TFileRequetesFichiers() {
  FEnAttente.clear();
  for (const IPtr<TServiceSystemeFichiers>& requete : FEnCours) requete->Abandonner();
}

void TFileRequetesFichiers::Soumettre(const IPtr<TServiceSystemeFichiers>& ARequete) {
  if (FEnCours.size() < FMaxEnCours) {
    Demarrer(ARequete);
  } else if (FEnAttente.size() < FMaxEnAttente) {
    FEnAttente.push_back(ARequete);
  } else {
    ARequete->SignalerEchec(u"Trop de requêtes en cours, veuillez réessayer.");
  }
}

void TFileRequetesFichiers::SurFin(TServiceSystemeFichiers* ARequete) {
  const auto trouvee =
      std::find_if(FEnCours.begin(), FEnCours.end(),
                   [&](const auto& ARequeteEnCours) { return ARequeteEnCours.get() == ARequete; });
  // The caller still holds it.
  if (trouvee != FEnCours.end()) FEnCours.erase(trouvee);
  if (FEnAttente.empty()) return;
  IPtr<TServiceSystemeFichiers> suivante = std::move(FEnAttente.front());
  FEnAttente.pop_front();
  Demarrer(suivante);
}

void TFileRequetesFichiers::Demarrer(const IPtr<TServiceSystemeFichiers>& ARequete) {
  FEnCours.push_back(ARequete);
  try {
    ARequete->Lancer(*this);
  } catch (const std::exception&) {
    // No thread (the system's limit) or no more idle time (the application stops): the request
    // fails rather than holding its slot for ever.
    FEnCours.pop_back();
    ARequete->Abandonner();
    ARequete->SignalerEchec(MessageException(std::current_exception()));
  }
}
