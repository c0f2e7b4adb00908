#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Plateforme/Sockets.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// One server of the list. The identifier is made for this run, never stored; a retained address
// of family 0 means none.
struct TypeServeurAdministreADistance {
  String Identifiant;
  String AdresseServeur;
  uint16_t PortServeur = 0;
  String Nom;
  String Description;
  TAdresseSocket AdresseIPRetenue;
};

// The list's notices, each after the node was written.
KZ_INTERFACE_INVOCABLE(
    IAbonneListeServeursAdministresADistance, "{931D1BB9-C5FA-404F-97E6-6946C39A2DA5}", IInterface,
    (SurAjoutServeurAdministreADistance, void, (Const, String, AIdentifiant)),
    (SurModificationServeurAdministreADistance, void, (Const, String, AIdentifiant)),
    (SurSuppressionServeurAdministreADistance, void, (Const, String, AIdentifiant)));

// The servers the console administers over TCP, kept in the node LISTESERVEURSADMINADISTANCE of
// its own settings file, with the node's flag ACTIVE that puts the whole console in
// remote-administration mode (the installer sets it). Main thread.
class IListeServeursAdministresADistance : public IInterface {
 public:
  static constexpr TGUID IID{"{375DB9FC-994A-450B-ABFD-84B831EA04AC}"};
  using Parent = IInterface;

  // In the file's order.
  virtual std::vector<TypeServeurAdministreADistance> GetServeurs() = 0;
  // Raises "Serveur administre à distance introuvable" for an unknown identifier.
  virtual TypeServeurAdministreADistance GetServeur(const String& AIdentifiant) = 0;
  // A copy appended under a new identifier, which is returned.
  virtual String AjouterServeur(const TypeServeurAdministreADistance& AServeur) = 0;
  // The name and description change in place; a new address or port replaces the entry by a
  // new one at the end, from the main loop.
  virtual void ModifierServeur(const String& AIdentifiant,
                               const TypeServeurAdministreADistance& AServeur) = 0;
  virtual void SupprimerServeur(const String& AIdentifiant) = 0;
  virtual bool GetActive() = 0;
  // When the value changes: sets it and writes the file.
  virtual void SetActive(bool AActive) = 0;
  // The ports refused as a server's port, given at creation.
  virtual std::vector<uint16_t> GetPortsInterdits() = 0;
  // Of IAbonneListeServeursAdministresADistance.
  virtual IPtr<IInvocateurMultipleInterface> GetAbonnes() = 0;
};

inline constexpr char16_t kNoeudListeServeursAdminADistance[] = u"LISTESERVEURSADMINADISTANCE";

// The node, written whole after every change (VERSION "1"; elements only, in this order):
//   ACTIVE "true" or "false"
//   SERVEURS/SERVEUR*: NOMDOMAINE, PORTTCP (decimal), NOM, DESCRIPTION,
//     FAMILLEADRESSERETENUE (0 none, 2 IPv4, 23 IPv6), ADRESSERETENUE (empty for family 0)
// Read once, at creation, elements found by name; a SERVEUR whose number or address does not read
// is left out, and the node is written back at once without it. ACTIVE is true only for "true".
class TListeServeursAdministresADistance final
    : public TImplemente<TObjetInterfacable, IListeServeursAdministresADistance> {
 public:
  KZ_CLASSE(TListeServeursAdministresADistance, TObjetInterfacable)
  // ATraitementDiffere may be null (the installer's and the update's modes, which change no
  // server's address).
  TListeServeursAdministresADistance(IPtr<IPersistanceParametresApplicatif> APersistance,
                                     IPtr<IGestionTraitementDiffere> ATraitementDiffere,
                                     std::vector<uint16_t> APortsInterdits);

  std::vector<TypeServeurAdministreADistance> GetServeurs() override { return FServeurs; }
  TypeServeurAdministreADistance GetServeur(const String& AIdentifiant) override;
  String AjouterServeur(const TypeServeurAdministreADistance& AServeur) override;
  void ModifierServeur(const String& AIdentifiant,
                       const TypeServeurAdministreADistance& AServeur) override;
  // An unknown identifier changes no entry, but the node is written and the notice sent.
  void SupprimerServeur(const String& AIdentifiant) override;
  bool GetActive() override { return FActive; }
  void SetActive(bool AActive) override;
  std::vector<uint16_t> GetPortsInterdits() override { return FPortsInterdits; }
  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return FAbonnes; }

 private:
  void Lire();
  void Ecrire();
  IAbonneListeServeursAdministresADistance& Abonnes();

  const IPtr<IPersistanceParametresApplicatif> FPersistance;
  const IPtr<IGestionTraitementDiffere> FTraitementDiffere;
  const std::vector<uint16_t> FPortsInterdits;
  const IPtr<IInvocateurMultipleInterface> FAbonnes;
  std::vector<TypeServeurAdministreADistance> FServeurs;
  bool FActive = false;
};

// The two halves of a server's change of address or port, queued on the main loop.
class TTraitementDiffereAjoutServeur final : public TTraitementDiffere {
 public:
  KZ_CLASSE(TTraitementDiffereAjoutServeur, TTraitementDiffere)
  TTraitementDiffereAjoutServeur(IPtr<IListeServeursAdministresADistance> AListe,
                                 TypeServeurAdministreADistance AServeur);
  void Executer() override;

 private:
  IPtr<IListeServeursAdministresADistance> FListe;
  TypeServeurAdministreADistance FServeur;
};

class TTraitementDiffereSuppressionServeur final : public TTraitementDiffere {
 public:
  KZ_CLASSE(TTraitementDiffereSuppressionServeur, TTraitementDiffere)
  TTraitementDiffereSuppressionServeur(IPtr<IListeServeursAdministresADistance> AListe,
                                       String AIdentifiant);
  void Executer() override;

 private:
  IPtr<IListeServeursAdministresADistance> FListe;
  String FIdentifiant;
};
