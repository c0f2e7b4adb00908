#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "console/coquille/ControleurActiviteUtilisateur.h"
#include "console/coquille/TraitementDiffereApresSaisie.h"

class TKzFlatBoutonImage;
class TKzPopupMenu;

// The new lock state, told to the listeners of the lock's change event.
using TEvenementNotificationChangementVerrouillageIU = TDelegue<void(bool AVerrou)>;

// The lock of the console's user interface: a locked console shows no server data until the user
// authenticates again, which the main window asks of the active server. It locks on demand and
// after a delay without input.
class IVerrouillageAdministrationAuthentification : public IInterface {
 public:
  static constexpr TGUID IID{"{93865882-AA0F-4021-8D62-758556098E53}"};
  using Parent = IInterface;

  virtual bool EstVerrouille() = 0;
  // ChangerVerrouillage when the state differs.
  virtual void SetVerrouille(bool AVerrou) = 0;
  // Everything locked at once (the automatic lock).
  virtual void Verrouiller() = 0;
  // The state of the current target.
  virtual void ChangerVerrouillage(bool AVerrou) = 0;
  // The automatic lock's delay in seconds.
  virtual int32_t GetDelai() = 0;
  // Stored, saved, then the countdown armed again.
  virtual void SetDelai(int32_t ASecondes) = 0;
  virtual void ActiverVerrouillageAuto(bool AActif) = 0;
  // When the automatic lock falls (local date-time).
  virtual TDateTime Echeance() = 0;
  virtual void InitialiserBoutonVerrou(TKzFlatBoutonImage& ABouton) = 0;
  // Down while the console is not locked.
  virtual void MettreAJourBoutonVerrou(TKzFlatBoutonImage& ABouton) = 0;
  virtual IPtr<IInvocateurMultipleDelegue<void(bool)>> GetEvenementChangementVerrouillage() = 0;
};

// The mechanism; descendants say what is locked. The countdown runs while something is unlocked.
// The delay menu pops up with a right click on the lock button of an unlocked console.
//
// Thread: main thread.
class TCustomVerrouillageAdmin
    : public TImplemente<TObjetInterfacable, IVerrouillageAdministrationAuthentification> {
 public:
  KZ_CLASSE(TCustomVerrouillageAdmin, TObjetInterfacable)
  // The choices of the delay menu, in seconds.
  static constexpr int32_t kDelaisMenu[] = {180, 300, 600, 1200, 1800, 3600};

  // AControleur null: one that queues the automatic lock, on AParametres (which may be null).
  TCustomVerrouillageAdmin(IPtr<IPersistanceParametresApplicatif> AParametres,
                           IPtr<IControleurActiviteUtilisateur> AControleur);

  void SetVerrouille(bool AVerrou) override;
  void Verrouiller() override;
  void ChangerVerrouillage(bool AVerrou) override;
  int32_t GetDelai() override { return FControleur->GetDelai(); }
  void SetDelai(int32_t ASecondes) override;
  void ActiverVerrouillageAuto(bool AActif) override;
  TDateTime Echeance() override { return FControleur->Echeance(); }
  void InitialiserBoutonVerrou(TKzFlatBoutonImage& ABouton) override;
  void MettreAJourBoutonVerrou(TKzFlatBoutonImage& ABouton) override;
  IPtr<IInvocateurMultipleDelegue<void(bool)>> GetEvenementChangementVerrouillage() override {
    return FEvenement;
  }

  // Null until the first pop-up.
  TKzPopupMenu* GetMenuDelai() const { return FMenuDelai; }

 protected:
  ~TCustomVerrouillageAdmin() override;

  // Of everything, or only of the current target.
  virtual void AppliquerVerrouillage(bool AVerrou, bool ATous) = 0;
  // Nothing is left unlocked.
  virtual bool TousVerrouilles() = 0;
  // The countdown stopped when everything is locked, armed otherwise.
  void ReevaluerDecompte();
  void Notifier(bool AVerrou) { FEvenement->GetInvocateur()(AVerrou); }

 private:
  void SurRelachementBouton(TObject* ASender, TMouseButton AButton, TShiftState AShift, int32_t AX,
                            int32_t AY);
  void ConstruireMenuDelai();
  void CocherDelaiCourant();
  void SurClicDelai(TObject* ASender);

  IPtr<IControleurActiviteUtilisateur> FControleur;
  TKzPopupMenu* FMenuDelai = nullptr;  // owned
  IPtr<IInvocateurMultipleDelegue<void(bool)>> FEvenement;
};

// Queues the automatic lock when the delay elapsed; the lock must outlive it.
class TControleurActiviteUtilisateurVerrouillageIU final : public TControleurActiviteUtilisateur {
 public:
  KZ_CLASSE(TControleurActiviteUtilisateurVerrouillageIU, TControleurActiviteUtilisateur)
  TControleurActiviteUtilisateurVerrouillageIU(
      IVerrouillageAdministrationAuthentification& AVerrouillage,
      IPtr<IPersistanceParametresApplicatif> AParametres, int32_t ADelai);

 protected:
  // Raises "Extension non recensée" without a deferred-processing manager.
  void SurInactivite() override;

 private:
  IVerrouillageAdministrationAuthentification& FVerrouillage;
};

// The automatic lock, which waits at idle time until the program's other windows are closed, no
// edit runs and no blocking wait is in progress; the main form stays. A countdown running again
// by then (a login in the window it waited for) drops it: the lock comes at that countdown's end.
class TTraitementVerrouillageDiffere final
    : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
 public:
  KZ_CLASSE(TTraitementVerrouillageDiffere, TTraitementDiffereApresSortieSaisieEtFermetureFiches)
  TTraitementVerrouillageDiffere(IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
                                 IPtr<IControleurActiviteUtilisateur> AControleur);

  void Executer() override;
  uint8_t Etat(bool AArretEnCours) override;

 private:
  IPtr<IVerrouillageAdministrationAuthentification> FVerrouillage;
  IPtr<IControleurActiviteUtilisateur> FControleur;
};
