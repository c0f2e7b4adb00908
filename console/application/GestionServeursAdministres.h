#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/PersistanceInfosServeursAdministres.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "console/application/InstanciateurGestionServeurAdministre.h"
#include "console/application/ListeServeursAdministresADistance.h"
#include "console/application/TraitementDiffereEntite.h"
#include "console/coquille/ServeursAdministres.h"

// The server the command line gives to administer at a distance ("AdminDistance" with
// "AdresseServeur" and "PortServeur"); empty without it.
struct TypeInfosAdministrationADistance {
  bool Active_MonoServeur = false;
  String AdresseServeur;
  uint16_t PortServeur = 0;
};

// What the console hands its managed-servers registry at start.
struct TypeCreationGestionServeursAdministres {
  // The console's own pipe, where the relays of this machine signal their start.
  String NomTube;
  // 0: no server may be added.
  int32_t NombreMaximumServeurs = 0;
  String TitreMenuAjoutServeur;
  // Empty: adding a server asks no confirmation.
  String MessageConfirmationAjoutServeur;
  String MessageConfirmationSuppressionServeurSansSWin;
  String MessageConfirmationSuppressionServeurAvecSWin;
  TypeInfosAdministrationADistance InfosADistance;
  // Null: the registry makes no entity (a console without a product's servers).
  IPtr<IInstanciateurGestionServeurAdministre> Instanciateur;
  IPtr<IListeServeursAdministresADistance> ListeServeursADistance;
  IPtr<IGestionTraitementDiffere> TraitementDiffere;
  IPtr<IInformationApplication> Information;
  IPtr<IAttente> Attente;
  IPtr<IDossierSpecial> DossierSpecial;
  // The client identity sent when connecting to a server.
  IPtr<IRefJsonObject> InfoProtection;
};

// Fixed at creation: the one server of the command line, the list of servers at a distance when
// its flag ACTIVE is set, else the relays of this machine.
enum class TypeModeGestionServeurs : uint8_t { MonoServeur, ListeADistance, Local };

// The key of the command line's server.
inline constexpr char16_t kCleServeurLigneDeCommande[] = u"tcp";

// The console's one list of managed servers, by key: the relay's service identifier on this
// machine, the entry's identifier in the list of servers at a distance, or "tcp" for the command
// line's server (keys compared exactly). It owns its entities; the subscribers hear of each
// entity added before it is shown and of each one removed before it is freed.
//
// In the list mode it follows the list's notices; in the local mode it reads
// "ListeServeursAdministrables.xml" at start and at each relay's start signal, installs new relays
// through the administration tool and removes them with their service.
//
// Thread: main thread. Adding a relay waits up to 15 s with the loop running: the registry may
// change meanwhile.
class TGestionServeursAdministres final
    : public TImplemente<TObjetInterfacable, IGestionServeursAdministres> {
 public:
  KZ_CLASSE(TGestionServeursAdministres, TObjetInterfacable)
  static constexpr int64_t kDelaiDemarrageServeurMs = 15000;
  static constexpr int64_t kPeriodeRechercheServeurMs = 200;

  explicit TGestionServeursAdministres(TypeCreationGestionServeursAdministres ACreation);
  ~TGestionServeursAdministres() override;

  IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() override { return FAbonnes; }
  std::vector<IPtr<IInterface>> GetServeurs() override;
  IPtr<IInterface> GetServeurADistanceLigneDeCommande() override;

  // In the order they were added.
  std::vector<IPtr<TGestionServeurAdministreSignale>> Serveurs() const;
  bool ServeurExiste(StringView AIdentifiant) const;
  // Null when no entity has that key.
  IPtr<TGestionServeurAdministreSignale> TrouverServeur(StringView AIdentifiant) const;
  // Creates the managed servers, with AEntiteInstanciateurServeurs (null: none) shown first. A
  // command line's server whose name does not resolve is told, and the console ends.
  void Initialiser(const IPtr<IInterface>& AEntiteInstanciateurServeurs);
  // Asks AConfirmer's question, then: at a distance, the list's entry goes (its notice removes
  // the entity); on this machine, the relay's service, its record and its entity go.
  void SupprimerServeur(TGestionServeurAdministreSignale& AGestion, bool AConfirmer);
  // Only on this machine, below the maximum.
  bool PeutAjouterServeur() const;
  // Installs and starts a relay of AIdentifiant (empty: a new GUID) from ExecutableCompatible,
  // then waits up to 15 s for it to come connected and asks its labels.
  void AjouterServeur(StringView AIdentifiant);
  const String& TitreMenuAjoutServeur() const { return FCreation.TitreMenuAjoutServeur; }
  // The relay executable of the console's version and platform that shares the longest folder
  // with the console; empty when there is none.
  String ExecutableCompatible();
  // All zero when no entity has that key.
  TypeEtatServeurAdministre EtatServeur(StringView AIdentifiant) const;
  const IPtr<IInterface>& EntiteInstanciateurServeurs() const {
    return FEntiteInstanciateurServeurs;
  }
  // Frees every entity and the start-signal receiver, and leaves the list's subscribers.
  void Vider();
  // Reads this machine's relays from the managed-servers file again (local mode; nothing
  // otherwise): a relay of the console's version is added or updated and its connector started,
  // one of another version removed. With AAvecNotification the subscribers hear of the entities
  // added and removed, and the updated ones' subscribers of their signal.
  void ChargerServeursLocaux(bool AAvecNotification);

  TypeModeGestionServeurs GetMode() const { return FMode; }
  const TypeCreationGestionServeursAdministres& GetCreation() const { return FCreation; }
  // Null outside the local mode.
  TPersistanceInfosServeursAdministres* GetPersistanceInfos() const {
    return FPersistanceInfos.get();
  }
  // Kept, and released by Vider: the start-signal receiver of the local mode.
  void AjouterGestionSignalement(IPtr<IInterface> AGestion) {
    FGestionsSignalement.push_back(std::move(AGestion));
  }

  // The list's notices (TAbonneListeServeursAdministresADistance).
  void SurAjoutServeurADistance(StringView AIdentifiant);
  void SurModificationServeurADistance(StringView AIdentifiant);
  void SurSuppressionServeurADistance(StringView AIdentifiant);
  // The list's entry of that identifier, added as a server at a distance; nothing once the entry
  // or the registry is gone.
  void AjouterServeurDeLaListe(StringView AIdentifiant);

 private:
  class TAbonneListe;
  using TEntree = std::pair<String, IPtr<TGestionServeurAdministreSignale>>;

  // False, nothing added, when AAvecErreur and the name does not resolve (the text is shown).
  bool AjouterServeurADistance(StringView AAdresse, uint16_t APort, StringView ACle,
                               StringView ANom, StringView ADescription, bool AAvecErreur);
  // Raises the dictionary's duplicate-key error for a key present.
  void Ajouter(StringView ACle, IPtr<TGestionServeurAdministreSignale> AGestion);
  // The entity removed from the list, the subscribers told first when ANotifier; freed by the
  // caller's last reference.
  void Retirer(StringView ACle, bool ANotifier);
  void Notifier(bool AAjout, TGestionServeurAdministreSignale& AGestion);
  bool MemeVersionQueConsole(const TypeVersion& AVersion) const;

  const TypeCreationGestionServeursAdministres FCreation;
  const TypeModeGestionServeurs FMode;
  const IPtr<IInvocateurMultipleInterface> FAbonnes;
  std::unique_ptr<TPersistanceInfosServeursAdministres> FPersistanceInfos;
  std::vector<TEntree> FServeurs;
  IPtr<IInterface> FEntiteInstanciateurServeurs;
  std::vector<IPtr<IInterface>> FGestionsSignalement;
  IPtr<IAbonneListeServeursAdministresADistance> FAbonneListe;
  bool FVide = false;
};

// A removal the server bar asks, run from the main loop; dropped once its entity is gone.
class TTraitementDiffereSupprimerServeur final
    : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  KZ_CLASSE(TTraitementDiffereSupprimerServeur, TTraitementDiffereAbonneEntiteAdministrable)
  TTraitementDiffereSupprimerServeur(IPtr<TGestionServeursAdministres> AGestionServeurs,
                                     TGestionServeurAdministreSignale* AGestion, bool AConfirmer);

  void Executer() override;

 private:
  IPtr<TGestionServeursAdministres> FGestionServeurs;
  TGestionServeurAdministreSignale* FGestion;  // used only while GetEntite() is set
  bool FConfirmer;
};
