#pragma once

// One long request of the relay's file worker: its operation runs on a worker thread of its own
// (the runtime's long-work service), its callbacks are called on the main thread once the thread
// has ended and been joined. A queue bounds how many run at once and how many wait.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Execution/ServiceVeskGestionThreadSecondaire.h"
#include "relay/administration/SystemeFichiersInterfaces.h"

class TFileRequetesFichiers;

// The name each file request's thread carries.
inline constexpr char kNomThreadSystemeFichiers[] = "kz-fichiers";

class TServiceSystemeFichiers : public TServiceTraitementLongBloquantThreadSecondaire {
 public:
  KZ_CLASSE(TServiceSystemeFichiers, TServiceTraitementLongBloquantThreadSecondaire)
  explicit TServiceSystemeFichiers(IPtr<ICallbackStatutOperation> AStatut)
      : FStatut(std::move(AStatut)) {}

 protected:
  // Worker thread: the operation, which only touches what the request gave it.
  virtual void Traiter() = 0;
  // Main thread, the operation done without exception: the result callback, then the status.
  virtual void SignalerResultat() = 0;

  void SignalerSucces() {
    if (FStatut) FStatut->SignalerSucces();
  }
  void SignalerEchec(const String& AErreur) {
    if (FStatut) FStatut->SignalerEchec(AErreur);
  }

 private:
  friend class TFileRequetesFichiers;

  // Starts the worker thread and registers at idle time.
  void Lancer(TFileRequetesFichiers& AFile);
  // The queue let go of the request: it only waits for its thread and calls nothing back.
  void Abandonner();
  void TraiterFinThread() final;

  const IPtr<ICallbackStatutOperation> FStatut;
  TFileRequetesFichiers* FFile = nullptr;
};

// An operation that gives a result of type TSortie to the result callback I.
template <class I, class TSortie>
class TServiceSystemeFichiersAvecResultat final : public TServiceSystemeFichiers {
 public:
  KZ_CLASSE(TServiceSystemeFichiersAvecResultat, TServiceSystemeFichiers)
  TServiceSystemeFichiersAvecResultat(IPtr<I> ACallback, IPtr<ICallbackStatutOperation> AStatut,
                                      std::function<TSortie()> AOperation)
      : TServiceSystemeFichiers(std::move(AStatut)),
        FCallback(std::move(ACallback)),
        FOperation(std::move(AOperation)) {}

 protected:
  void Traiter() override { FSortie = FOperation(); }
  void SignalerResultat() override {
    if (FCallback) FCallback->Invoke(FSortie);
    SignalerSucces();
  }

 private:
  const IPtr<I> FCallback;
  std::function<TSortie()> FOperation;
  TSortie FSortie{};
};

// Writing a file: success, or "Le fichier n'a pas pu être enregistré".
class TServiceEcrireContenuFichier final : public TServiceSystemeFichiers {
 public:
  KZ_CLASSE(TServiceEcrireContenuFichier, TServiceSystemeFichiers)
  TServiceEcrireContenuFichier(IPtr<ICallbackStatutOperation> AStatut, String AChemin,
                               TBytes AContenu)
      : TServiceSystemeFichiers(std::move(AStatut)),
        FChemin(std::move(AChemin)),
        FContenu(std::move(AContenu)) {}

 protected:
  void Traiter() override;
  void SignalerResultat() override;

 private:
  const String FChemin;
  const TBytes FContenu;
  bool FEstEnregistre = false;
};

// At most AMaxEnCours requests run at once; up to AMaxEnAttente more wait in arrival order. The
// requests under way end with the queue: it waits for their threads and drops what waits, with
// no call back. Main thread.
class TFileRequetesFichiers {
 public:
  static constexpr size_t kMaxEnCours = 8;
  static constexpr size_t kMaxEnAttente = 256;

  explicit TFileRequetesFichiers(size_t AMaxEnCours = kMaxEnCours,
                                 size_t AMaxEnAttente = kMaxEnAttente)
      : FMaxEnCours(AMaxEnCours), FMaxEnAttente(AMaxEnAttente) {}
  ~TFileRequetesFichiers();
  TFileRequetesFichiers(const TFileRequetesFichiers&) = delete;
  TFileRequetesFichiers& operator=(const TFileRequetesFichiers&) = delete;

  // Starts the request, or queues it; when the queue is full, fails it with "Trop de requêtes
  // en cours, veuillez réessayer." on its status callback.
  void Soumettre(const IPtr<TServiceSystemeFichiers>& ARequete);

  size_t NombreEnCours() const { return FEnCours.size(); }
  size_t NombreEnAttente() const { return FEnAttente.size(); }

 private:
  friend class TServiceSystemeFichiers;
  // ARequete's thread ended: the next waiting one starts.
  void SurFin(TServiceSystemeFichiers* ARequete);
  void Demarrer(const IPtr<TServiceSystemeFichiers>& ARequete);

  const size_t FMaxEnCours;
  const size_t FMaxEnAttente;
  std::vector<IPtr<TServiceSystemeFichiers>> FEnCours;
  std::deque<IPtr<TServiceSystemeFichiers>> FEnAttente;
};
