#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Controles/ModeleAffichage.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Objets/Modele/DictionnaireObjetParClasse.h"
#include "console/coquille/ServeursAdministres.h"
#include "console/coquille/ServiceActualisation.h"
#include "console/coquille/VerrouillageAdmin.h"

class TKzControleCollectionAffichage;

// Asked of the subscribers of an entity: make the entity of that unique identifier the active
// one, or refresh it.
KZ_INTERFACE_INVOCABLE(IAbonneDemandeActionSurEntiteAdministrable,
                       "{6B0E3F0A-2D61-4C7B-9E44-58A1C0D7B2E3}", IInterface,
                       (BasculerVers, void, (Const, String, AIdentifiantUnique)),
                       (Actualiser, void, (Const, String, AIdentifiantUnique)));

// Told once, while the entity is still whole, that it is being destroyed.
KZ_INTERFACE_INVOCABLE(IAbonneAvantDestructionEntiteAdministrable,
                       "{C4D7A21E-8F3B-4A65-B0C9-1E2F6D8A5B47}", IInterface,
                       (AvantDestructionEntite, void, (Const, IPtr<IInterface>, AEntite)));

// What the console shows in its server bar and page area: a managed server or the list of servers
// administered at a distance. It holds its pages, a refresh service (10 s) on which pages and
// per-server managers register, one attached object per class, and the invokers of its
// subscribers.
//
// Lifetime: made by CreerEntiteAdministrable (construction, then AfterConstruction, whose pages
// need the derived class), self-freeing at its last release. Its end runs before any destructor,
// while the overrides still answer: TerminerEntite of the derived classes, then the
// base's steps in this order: pages freed, subscribers told AvantDestructionEntite, refresh service
// stopped, attached objects freed (last registered first). Pages and attached objects hold the
// entity by plain reference; it outlives them.
//
// Thread: main thread.
class TEntiteAdministrable : public TImplemente<TObjetInterfacable, IEntiteVerrouillable> {
 public:
  KZ_CLASSE(TEntiteAdministrable, TObjetInterfacable)
  static constexpr int32_t kPeriodeActualisationSecondes = 10;

  // 1: the list of servers administered at a distance; 2: a server at a distance; 3: a server on
  // this machine.
  virtual uint8_t GetGenre() = 0;
  // The name, then an empty line and the description when there is one.
  virtual String GetInfoBulle();
  // The administered application's display name and version.
  virtual String GetLibelle();
  virtual bool EstConnecte() { return false; }
  // The entity's pages may be enabled.
  virtual bool EstAccessible() = 0;
  // A forced refresh, with priority, once.
  virtual void Actualiser();
  // Shown in the page area while the tabs are disabled.
  virtual String GetMessageHTML() = 0;
  // Asks the user to log in when needed; true when the entity is unlocked.
  virtual bool Authentifier() = 0;
  // The main window shows its lock button for this entity.
  virtual bool AvecVerrouillage() { return EstAccessible(); }

  bool EstVerrouille() override { return FVerrouille; }

  // AObjet becomes the attached object of AClasse (a class registered twice raises and changes
  // nothing); with ATenirObjet the entity frees it. With AActualiser, an object that offers
  // IActualisable is also refreshed, in the list APrioritaire says. An owned object that is
  // refreshed must not free itself at its last release.
  void EnregistrerObjet(const TClasse& AClasse, TObject* AObjet, bool AActualiser,
                        bool APrioritaire, bool ATenirObjet);
  template <class T>
  void EnregistrerObjet(T* AObjet, bool AActualiser, bool APrioritaire, bool ATenirObjet) {
    EnregistrerObjet(T::Classe(), AObjet, AActualiser, APrioritaire, ATenirObjet);
  }
  // "Classe non recensée %s" when no object is attached for T.
  template <class T>
  T* GetObjet() const {
    return FObjets->Get<T>();
  }

  // Once per list: adding an object the list holds changes nothing.
  void AjouterActualisable(const IPtr<IActualisable>& AObjet, bool APrioritaire);
  void EnleverActualisable(IActualisable* AObjet, bool APrioritaire);
  // A change restarts the period, so that the next idle pass refreshes at once.
  void SetActualisationActive(bool AActive);
  bool GetActualisationActive() const { return FServiceActualisation->GetActif(); }
  // Queues a forced refresh on the main-loop queue: at once, then every AIntervalle ms while the
  // tick is below AJusqua (0: once).
  void ForcerActualisation(bool APrioritaire, int64_t AJusqua, int64_t AIntervalle);
  // With priority, from now on during ADuree ms.
  void ForcerActualisationPendant(int64_t ADuree, int64_t AIntervalle);

  // The entity is the active one of the main window.
  bool EstAffiche() const { return FControleAffichage != nullptr; }
  TKzControleCollectionAffichage* GetControleAffichage() const { return FControleAffichage; }
  // Not owned; null when the entity stops being the active one.
  void SetControleAffichage(TKzControleCollectionAffichage* AControle) {
    FControleAffichage = AControle;
  }

  const String& GetNom() const { return FNom; }
  const String& GetDescriptif() const { return FDescriptif; }
  const String& GetIdentifiant() const { return FIdentifiant; }
  void SetIdentifiant(StringView AIdentifiant) { FIdentifiant = String(AIdentifiant); }
  bool GetEstAdministrateurLocal() const { return FEstAdministrateurLocal; }
  bool GetEstLocal() const { return FEstLocal; }
  const String& GetNomIcone() const { return FNomIcone; }
  const String& GetNomIconeGrande() const { return FNomIconeGrande; }
  const IPtr<IInformationApplication>& GetInformationApplication() const {
    return FInformationApplication;
  }
  const IPtr<IGestionTraitementDiffere>& GetGestionTraitementDiffere() const {
    return FGestionTraitementDiffere;
  }
  const IPtr<IVerrouillageAdministrationAuthentification>& GetVerrouillage() const {
    return FVerrouillage;
  }
  TCollectionAffichage* GetCollectionAffichage() const { return FCollectionAffichage.get(); }
  // Of IAbonneDemandeActionSurEntiteAdministrable.
  const IPtr<IInvocateurMultipleInterface>& GetInvocateurDemandesAction() const {
    return FInvocateurDemandesAction;
  }
  // Of IAbonneAvantDestructionEntiteAdministrable.
  const IPtr<IInvocateurMultipleInterface>& GetInvocateurAvantDestruction() const {
    return FInvocateurAvantDestruction;
  }
  // Counted: a forced refresh still queued may outlive the entity, never the service.
  IPtr<TServiceVeskActualisation> GetServiceActualisation() const;

 protected:
  // AVerrouillage and AGestionTraitementDiffere may be null where nothing locks or queues.
  TEntiteAdministrable(IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
                       IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere,
                       StringView ANomIcone, StringView ANomIconeGrande);
  ~TEntiteAdministrable() override;

  virtual std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() = 0;
  // The construction steps that need the derived class: the pages here.
  virtual void AfterConstruction();
  // The derived classes' part of the end, each calling its base's last.
  virtual void TerminerEntite();

  String FNom;
  String FDescriptif;
  String FIdentifiant;
  bool FEstAdministrateurLocal = false;
  bool FEstLocal = false;
  IPtr<IInformationApplication> FInformationApplication;
  bool FVerrouille = false;

 private:
  template <class T, class... A>
  friend IPtr<T> CreerEntiteAdministrable(A&&... AArguments);

  void AvantDestruction() final;

  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
  IPtr<IVerrouillageAdministrationAuthentification> FVerrouillage;
  String FNomIcone;
  String FNomIconeGrande;
  std::unique_ptr<TDictionnaireObjetParClasse> FObjets;
  TServiceVeskActualisation* FServiceActualisation;  // until stopped
  std::unique_ptr<TCollectionAffichage> FCollectionAffichage;
  TKzControleCollectionAffichage* FControleAffichage = nullptr;  // not owned
  IPtr<IInvocateurMultipleInterface> FInvocateurDemandesAction;
  IPtr<IInvocateurMultipleInterface> FInvocateurAvantDestruction;
};

// The one way to make an entity: a failing AfterConstruction frees it and the exception goes on.
template <class T, class... A>
IPtr<T> CreerEntiteAdministrable(A&&... AArguments) {
  IPtr<T> entite = CreerReference<T>(std::forward<A>(AArguments)...);
  static_cast<TEntiteAdministrable*>(entite.get())->AfterConstruction();
  return entite;
}
