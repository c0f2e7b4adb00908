/*
 * Starts a program through LancerSelonVerbe and optionally waits for it, with the child known only
 * by its pidfd. A launch either leaves that pidfd in the caller's handle or confides it to the
 * reaper, so each started child has someone to reap it. The waiting launch puts the pidfd in a
 * THandleProcessusAttendu, then either polls it through TConditionAttenteFinProcessus while the
 * application runs on, or blocks. Both ways kill and reap the child at the time limit and report
 * kCodeSortieDelaiDepasse.
 */
#include "CommunProduits/Application/ProcessusExternes.h"

#include <cerrno>
#include <limits>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Execution/ArretApplication.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/Lancement.h"
#include "CommunProduits/Plateforme/Processus.h"
#include "CommunProduits/Plateforme/RecolteProcessus.h"

KZ_CHAINE_RESSOURCE(ProcessusExternes, LancementImpossible,
                    u"Impossible de lancer %0:s (%1:d - %2:s).");

namespace {

// The holder of a waited child: a child still unreaped when it goes (a wait left by an
// exception) is confided to the reaper instead of staying a zombie.
class THandleProcessusAttendu : public TImplemente<TObjetInterfacable, IHandle> {
 public:
  KZ_CLASSE(THandleProcessusAttendu, TObjetInterfacable)
  THandleProcessusAttendu() : TImplemente(true) {}

  int GetHandle() override { return FPidfd; }
  void SetHandle(int APidfd) override {
    // Setting the same pidfd again must not go through Abandonner, which would close or hand over
    // the descriptor about to be kept.
    if (APidfd == FPidfd) return;
    Abandonner();
    FPidfd = APidfd;
  }

 protected:
  ~THandleProcessusAttendu() override { Abandonner(); }

 private:
  void Abandonner() {
    if (FPidfd == kDescripteurInvalide) return;
    TFinProcessus fin;
    // The non-blocking harvest settles who owns the descriptor: a child still running goes to the
    // reaper together with its pidfd, while one that has ended, or can't be harvested because
    // EstAtteinte already did it, only leaves a descriptor to close.
    if (RecolterProcessus(FPidfd, false, fin) == 0 && !fin.Terminee)
      ConfierProcessus(FPidfd);
    else
      FermerDescripteur(FPidfd);
    FPidfd = kDescripteurInvalide;
  }

  int FPidfd = kDescripteurInvalide;
};

// The kill comes first so that the blocking harvest has an end to wait for. The exit status is
// dropped: callers report their own code.
void TuerEtRecolter(int APidfd) {
  TuerProcessus(APidfd);
  TFinProcessus fin;
  RecolterProcessus(APidfd, true, fin);
}

}  // namespace

TConditionAttenteFinProcessus::TConditionAttenteFinProcessus(const IPtr<IHandle>& AProcessus,
                                                             int64_t ADelaiMax)
    : TImplemente(true),
      FProcessus(AProcessus),
      FEcheance(ADelaiMax > 0 ? Horloge().Tick() + ADelaiMax
                              : std::numeric_limits<int64_t>::max()) {}

bool TConditionAttenteFinProcessus::EstAtteinte(bool AArretDemande, bool AApresTraitements) {
  (void)AApresTraitements;
  // The outcome is latched: once the child is reaped, later calls must neither harvest nor kill it
  // again.
  if (FTermine) return true;
  TFinProcessus fin;
  // A child that cannot be waited for (no pidfd, reaped elsewhere) has nothing left to wait.
  if (RecolterProcessus(FProcessus->GetHandle(), false, fin) != 0 || fin.Terminee) {
    FCodeSortie = fin.CodeSortie;
    FTermine = true;
  } else if (AArretDemande) {
    // FCodeSortie keeps its 0 here; the caller learns of the stop through FArrete alone.
    FArrete = true;
    FTermine = true;
    // The end is tested before the stop and the deadline, so a child that finished in time for
    // this check gives its own exit code even if the deadline has passed.
    TuerEtRecolter(FProcessus->GetHandle());
  } else if (FEcheance != std::numeric_limits<int64_t>::max() && Horloge().Tick() > FEcheance) {
    FDelaiDepasse = true;
    FCodeSortie = kCodeSortieDelaiDepasse;
    FTermine = true;
    TuerEtRecolter(FProcessus->GetHandle());
  }
  return FTermine;
}

void TConditionAttenteFinProcessus::GetResultatFinProcessus(uint32_t& ACodeSortie,
                                                            bool& ADelaiDepasse, bool& AArrete) {
  ACodeSortie = FCodeSortie;
  ADelaiDepasse = FDelaiDepasse;
  AArrete = FArrete;
}

bool LancerProcessusExterne(StringView AFichier, const std::vector<String>& AParametres,
                            StringView ADossierTravail, StringView AVerbe, bool AAvecParametres,
                            int32_t AModeAffichage, bool ALeverException, TObject* AControle,
                            IHandle* AProcessus) {
  (void)AModeAffichage;
  (void)AControle;
  const int pidfd = LancerSelonVerbe(
      AFichier, AVerbe, AAvecParametres ? AParametres : std::vector<String>(), ADossierTravail);
  // errno is converted before anything else is called, since later calls could overwrite it.
  if (pidfd < 0) {
    const uint32_t code = CodeErreurDepuisErrno(errno);
    if (!ALeverException) return false;
    throw Exception(Format(ChargerChaine(ProcessusExternes_RS_LancementImpossible),
                           {AFichier, code, MessageErreurSysteme(code)}));
  }
  // Ownership of the pidfd passes on here, to the caller's handle or to the reaper; this function
  // must not close it.
  if (AProcessus)
    AProcessus->SetHandle(pidfd);
  else
    ConfierProcessus(pidfd);
  return true;
}

bool LancerProcessusExterneEtAttendre(StringView AFichier, const std::vector<String>& AParametres,
                                      StringView ADossierTravail, StringView AVerbe,
                                      bool AAvecParametres, int32_t AModeAffichage,
                                      bool ALeverException, TObject* AControle,
                                      uint32_t& ACodeSortie, const IPtr<IAttente>& AAttente,
                                      int64_t ADelaiMax) {
  // Set before the launch, so a failed start returns False with code 0, which tells it from a
  // time-out (False with 1460).
  ACodeSortie = 0;
  // Re-enables the windows on every way out, exceptions included. Being declared before the
  // process holder, it is destroyed after it.
  struct TFenetresDesactivees {
    IAttente* Attente;
    void* Fenetres;
    ~TFenetresDesactivees() {
      if (Attente) Attente->ReactiverFenetres(Fenetres);
    }
  } fenetres{AAttente.get(), AAttente ? AAttente->DesactiverFenetres() : nullptr};

  // Shared with the wait condition. If Attendre throws, the last reference to go runs Abandonner,
  // which confides a child still running to the reaper.
  const auto processus = CreerReference<IHandle, THandleProcessusAttendu>();
  if (!LancerProcessusExterne(AFichier, AParametres, ADossierTravail, AVerbe, AAvecParametres,
                              AModeAffichage, ALeverException, AControle, processus.get()))
    return false;
  if (AAttente) {
    const auto condition =
        CreerReference<IConditionAttenteFinProcessus, TConditionAttenteFinProcessus>(processus,
                                                                                     ADelaiMax);
    AAttente->Attendre(condition, 1000);
    bool delaiDepasse = false;
    bool arrete = false;
    condition->GetResultatFinProcessus(ACodeSortie, delaiDepasse, arrete);
    // A stop is raised as an exception rather than returned, so that a caller can't take the
    // killed child for one that ended or timed out.
    if (arrete) throw CreerExceptionArretApplication();
    return !delaiDepasse;
  }
  const int pidfd = processus->GetHandle();
  // This wait takes -1 for no limit, hence the mapping of 0 and negative values. It doesn't reap:
  // the harvest below does, and gives the exit code.
  if (!AttendreFinProcessus(pidfd, ADelaiMax > 0 ? ADelaiMax : -1)) {
    TuerEtRecolter(pidfd);
    ACodeSortie = kCodeSortieDelaiDepasse;
    return false;
  }
  TFinProcessus fin;
  RecolterProcessus(pidfd, true, fin);
  ACodeSortie = fin.CodeSortie;
  return true;
}

void OuvrirDossierDansExplorateur(StringView AChemin) {
  if (AChemin.empty()) return;
  // Keeps the text up to and including the last slash: "/a/b.txt" gives "/a/", "/a/b/" stays
  // whole, and "b.txt", having no slash, gives ".".
  const size_t barre = AChemin.rfind(u'/');
  const StringView dossier =
      barre == StringView::npos ? StringView(u".") : AChemin.substr(0, barre + 1);
  LancerProcessusExterne(dossier, {}, u"", u"explore", false, 5, true, nullptr, nullptr);
}
