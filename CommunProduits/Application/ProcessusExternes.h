#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Securite/Systeme/Handle.h"

// Starting other programs, documents, folders and addresses as the Windows shell would, never
// through a shell (LancerSelonVerbe, Lancement.h), and waiting for them while the application
// keeps running. A process is held by its pidfd in an IHandle. Main thread.

// The exit code of a process killed at its time limit (the Windows code of a time-out).
inline constexpr uint32_t kCodeSortieDelaiDepasse = 1460;

class IConditionAttenteFinProcessus : public IConditionFinDAttente {
 public:
  static constexpr TGUID IID{"{B28866CB-B791-4EF8-B36D-A7C121EEDD9E}"};
  using Parent = IConditionFinDAttente;

  virtual void GetResultatFinProcessus(uint32_t& ACodeSortie, bool& ADelaiDepasse,
                                       bool& AArrete) = 0;
};

// Holds once the child of AProcessus has ended (it is then reaped). The application stopping,
// or the tick clock passing the start plus ADelaiMax ms (0: no limit), kills the child first.
class TConditionAttenteFinProcessus
    : public TImplemente<TObjetInterfacable, IConditionAttenteFinProcessus> {
 public:
  KZ_CLASSE(TConditionAttenteFinProcessus, TObjetInterfacable)
  TConditionAttenteFinProcessus(const IPtr<IHandle>& AProcessus, int64_t ADelaiMax);

  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override;
  void GetResultatFinProcessus(uint32_t& ACodeSortie, bool& ADelaiDepasse, bool& AArrete) override;

 private:
  void Tuer();

  IPtr<IHandle> FProcessus;
  int64_t FEcheance;
  bool FTermine = false;
  uint32_t FCodeSortie = 0;
  bool FDelaiDepasse = false;
  bool FArrete = false;
};

// Starts AFichier for AVerbe ("open", "" or "explore"), with AParametres as its arguments only
// when AAvecParametres. AModeAffichage and AControle (the owner window) have no meaning here. The
// child's pidfd goes to AProcessus when given; otherwise the child is reaped without the caller.
// A failure raises "Impossible de lancer %0:s (%1:d - %2:s)." when ALeverException, else gives
// False.
bool LancerProcessusExterne(StringView AFichier, const std::vector<String>& AParametres,
                            StringView ADossierTravail, StringView AVerbe, bool AAvecParametres,
                            int32_t AModeAffichage, bool ALeverException, TObject* AControle,
                            IHandle* AProcessus);

// LancerProcessusExterne, then waits for the end: through AAttente when given (checked at least
// every second; the application's stop kills the child and raises the stop exception), else
// blocking. ADelaiMax ms (0 or less: no limit) reached: the child is killed, ACodeSortie is 1460,
// and the result False. True when the child ended by itself; ACodeSortie is then its exit code.
bool LancerProcessusExterneEtAttendre(StringView AFichier, const std::vector<String>& AParametres,
                                      StringView ADossierTravail, StringView AVerbe,
                                      bool AAvecParametres, int32_t AModeAffichage,
                                      bool ALeverException, TObject* AControle,
                                      uint32_t& ACodeSortie, const IPtr<IAttente>& AAttente,
                                      int64_t ADelaiMax);

// Opens the folder of AChemin (the path itself when it ends with "/") with the desktop's opener;
// a file is not selected. Raises as LancerProcessusExterne. An empty path does nothing.
void OuvrirDossierDansExplorateur(StringView AChemin);
