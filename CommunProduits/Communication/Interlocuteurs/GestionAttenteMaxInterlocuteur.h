#pragma once

// The maximum wait of remote exchanges: every synchronous call registers its exchange while it
// waits; an idle-time check, active only while exchanges are registered, decides (in descendants)
// when to interrupt them all. Thread: the application's; the check runs inside the very waits
// that register and withdraw exchanges.

#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Execution/ServiceVesk.h"

class IGestionAttenteMaxInterlocuteur : public IInterface {
 public:
  static constexpr TGUID IID{"{60D12B3A-2F24-4351-99B0-8F4A5354A189}"};
  using Parent = IInterface;

  // Raises "Interruption en cours." while an interruption is under way; nothing is registered.
  virtual void AjouterEchange(const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AIdSource,
                              const TGUID& AIdCible, int32_t ANumeroEchange,
                              int32_t AAutorisations) = 0;
  // The first exchange of that interlocutor object with that number; none, nothing.
  virtual void RetirerEchange(const IPtr<IInterlocuteur>& AInterlocuteur,
                              int32_t ANumeroEchange) = 0;
};

class IInfoEchangeInterlocuteur : public IInterface {
 public:
  static constexpr TGUID IID{"{B587C50D-9D46-4CF5-85AA-19390BD7B5AA}"};
  using Parent = IInterface;

  virtual IPtr<IInterlocuteur> GetInterlocuteur() = 0;
  virtual int32_t GetNumeroEchange() = 0;
  // The waiting caller receives EInterruptionAttenteReponse with AMessage.
  virtual void Interrompre(const String& AMessage) = 0;
};

class TInfoEchangeInterlocuteur
    : public TImplemente<TObjetInterfacable, IInfoEchangeInterlocuteur> {
 public:
  KZ_CLASSE(TInfoEchangeInterlocuteur, TObjetInterfacable)

  TInfoEchangeInterlocuteur(IPtr<IInterlocuteur> AInterlocuteur, const TGUID& AIdSource,
                            const TGUID& AIdCible, int32_t ANumeroEchange, int32_t AAutorisations)
      : TImplemente(true),
        FInterlocuteur(std::move(AInterlocuteur)),
        FIdSource(AIdSource),
        FIdCible(AIdCible),
        FNumeroEchange(ANumeroEchange),
        FAutorisations(AAutorisations) {}

  IPtr<IInterlocuteur> GetInterlocuteur() override { return FInterlocuteur; }
  int32_t GetNumeroEchange() override { return FNumeroEchange; }
  void Interrompre(const String& AMessage) override;

 private:
  IPtr<IInterlocuteur> FInterlocuteur;
  TGUID FIdSource;
  TGUID FIdCible;
  int32_t FNumeroEchange;
  int32_t FAutorisations;
};

class TGestionAttenteMaxInterlocuteur;

// Runs its manager's check at idle time.
class TServiceAttenteMaxInterlocuteur : public TServiceVeskNonReentrant {
 public:
  KZ_CLASSE(TServiceAttenteMaxInterlocuteur, TServiceVeskNonReentrant)

  explicit TServiceAttenteMaxInterlocuteur(TGestionAttenteMaxInterlocuteur* AGestion)
      : TServiceVeskNonReentrant(true), FGestion(AGestion) {}

  bool Executer() override;
  // The manager is going: a run still in a pass's snapshot does nothing.
  void Detacher() { FGestion = nullptr; }

 private:
  TGestionAttenteMaxInterlocuteur* FGestion;  // not counted; cleared by the manager's destruction
};

// Keeps the exchanges waited for and interrupts them; VerifierAttentes decides when.
class TGestionAttenteMaxInterlocuteur
    : public TImplemente<TObjetInterfacable, IGestionAttenteMaxInterlocuteur> {
 public:
  KZ_CLASSE(TGestionAttenteMaxInterlocuteur, TObjetInterfacable)

  // Registers its service at idle time, inactive; raises "Arrêt de l'application en cours..."
  // once the idle services have stopped.
  TGestionAttenteMaxInterlocuteur();

  void AjouterEchange(const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AIdSource,
                      const TGUID& AIdCible, int32_t ANumeroEchange,
                      int32_t AAutorisations) override;
  void RetirerEchange(const IPtr<IInterlocuteur>& AInterlocuteur, int32_t ANumeroEchange) override;

  // Interrupts each registered exchange once; a second call before they are all withdrawn does
  // nothing. Every entry is tried, also after one raised (its interlocutor closed meanwhile); the
  // first failure is raised afterwards. The exchanges stay registered until their callers
  // withdraw them, and registrations are refused until then; with no exchange registered,
  // nothing is refused.
  void Interrompre(const String& AMessage);

  bool GetInterruptionEnCours() const { return FInterruptionEnCours; }
  size_t NombreEchanges() const { return FEchanges.size(); }
  IPtr<IServiceVesk> GetService() const { return FService; }

 protected:
  ~TGestionAttenteMaxInterlocuteur() override;

  friend class TServiceAttenteMaxInterlocuteur;

  // The list went from empty to one exchange: the check starts.
  virtual void DebutSurveillance();
  // The last exchange was withdrawn: the check stops, registrations are accepted again.
  virtual void FinSurveillance();
  // The periodic check, at idle time while exchanges are registered.
  virtual void VerifierAttentes() = 0;

 private:
  std::vector<IPtr<IInfoEchangeInterlocuteur>> FEchanges;  // in registration order
  IPtr<TServiceAttenteMaxInterlocuteur> FService;
  bool FInterruptionEnCours = false;
};
