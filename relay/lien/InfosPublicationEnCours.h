#pragma once

// Which base the main server publishes, as its notices SurModification of
// INotifCSInfosPublicationEnCours say, and the number of that data server's article in the user
// base. The data-server identity is forgotten when the main server's interlocutor goes; the number
// is forgotten when the user base closes. Application thread.

#include <cstdint>
#include <functional>
#include <optional>

#include "relay/connexions/AbonneurInterlocuteur.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

class IInfosPublicationEnCours : public IInterface {
 public:
  static constexpr TGUID IID{"{2463493C-9A37-4A3C-B6AF-2548135862A8}"};
  using Parent = IInterface;

  // AAvecServeur: strict (a missing article raises) when the main server is reachable.
  virtual int32_t GetNumeroServeurDonnees(bool AAvecServeur) = 0;
  virtual uint32_t GetIdentServeurDonnees(bool AAvecServeur) = 0;
  virtual String GetNomPlanning() = 0;
  virtual String GetIdentifiantBase(bool AAvecServeur) = 0;
  virtual String GetNomBase(bool AAvecServeur) = 0;
  virtual bool GetEstBaseClient(bool AAvecServeur) = 0;
  virtual bool BaseConnue() = 0;
};

// The number of the user base's data-server article whose persistent identifier is given; none
// when there is none. Strict callers raise the table's article-not-found error instead.
using TypeRechercheNumeroServeurDonnees =
    std::function<std::optional<int32_t>(uint32_t AIdentServeurDonnees, bool AStrict)>;

class IGestionBaseUtilisateurs;
// The search in the manager's current table set; none while it has none.
TypeRechercheNumeroServeurDonnees RechercheNumeroServeurDonnees(
    IPtr<IGestionBaseUtilisateurs> AGestion);

class TInfosPublicationEnCours : public TImplemente<TObjetInterfacable, IInfosPublicationEnCours> {
 public:
  KZ_CLASSE(TInfosPublicationEnCours, TObjetInterfacable)

  explicit TInfosPublicationEnCours(TypeRechercheNumeroServeurDonnees ARecherche)
      : TImplemente(true), FRecherche(std::move(ARecherche)) {}

  int32_t GetNumeroServeurDonnees(bool AAvecServeur) override;
  uint32_t GetIdentServeurDonnees(bool AAvecServeur) override;
  String GetNomPlanning() override { return FNomPlanning; }
  String GetIdentifiantBase(bool AAvecServeur) override;
  String GetNomBase(bool AAvecServeur) override;
  bool GetEstBaseClient(bool AAvecServeur) override;
  bool BaseConnue() override { return FBaseConnue; }

  // The main server's notice: identity, then timetable name, then the base's three values.
  void SurModification(const TypeInfosPublicationEnCours& AConfiguration);
  // On each event of the user base: the strict lookup again, when the identity is known.
  void RecalculerNumero();
  // The user base closes: the number is no longer known.
  void Reinitialiser();

 protected:
  // Whether the main server is reachable: the lookups are then strict.
  virtual bool ServeurJoignable(bool) { return false; }
  void SetIdentServeurDonnees(uint32_t AValeur);

 private:
  int32_t Rechercher(bool AStrict);

  const TypeRechercheNumeroServeurDonnees FRecherche;
  int32_t FNumeroServeurDonnees = 0;
  bool FNumeroConnu = false;
  uint32_t FIdentServeurDonnees = 0;
  String FNomPlanning;
  String FIdentifiantBase;
  String FNomBase;
  bool FEstBaseClient = false;
  bool FBaseConnue = false;
};

// Follows the main server through the relay's server-facing interlocutor: its notices reach the
// information while it is connected (role 2), and its departure clears the data-server identity.
class TInfosPublicationEnCoursClient final : public TInfosPublicationEnCours {
 public:
  KZ_CLASSE(TInfosPublicationEnCoursClient, TInfosPublicationEnCours)

  static constexpr int32_t kRoleServeurPrincipal = 2;
  static constexpr int32_t kRoleRepli = 1;

  TInfosPublicationEnCoursClient(TypeRechercheNumeroServeurDonnees ARecherche,
                                 IPtr<IInterlocuteur> AInterlocuteurServeur,
                                 IPtr<IAbonneurInterlocuteur> AAbonneur);
  ~TInfosPublicationEnCoursClient() override;

 protected:
  bool ServeurJoignable(bool AAvecServeur) override;

 private:
  class TAbonne;

  const IPtr<IInterlocuteur> FInterlocuteurServeur;
  const IPtr<IAbonneurInterlocuteur> FAbonneur;
  IPtr<TAbonne> FAbonne;
};
