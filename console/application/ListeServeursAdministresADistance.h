#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Plateforme/Sockets.h"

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

// The servers the console administers over TCP, kept in the node LISTESERVEURSADMINADISTANCE of
// its own settings file, with the node's flag ACTIVE that puts the whole console in
// remote-administration mode (the installer sets it). Main thread.
class IListeServeursAdministresADistance : public IInterface {
 public:
  static constexpr TGUID IID{"{375DB9FC-994A-450B-ABFD-84B831EA04AC}"};
  using Parent = IInterface;

  // In the file's order.
  virtual std::vector<TypeServeurAdministreADistance> GetServeurs() = 0;
  virtual bool GetActive() = 0;
  // When the value changes: sets it and writes the file.
  virtual void SetActive(bool AActive) = 0;
  // The ports refused as a server's port, given at creation.
  virtual std::vector<uint16_t> GetPortsInterdits() = 0;
};

inline constexpr char16_t kNoeudListeServeursAdminADistance[] = u"LISTESERVEURSADMINADISTANCE";

// The servers are read once, at creation; an entry whose port or retained address does not read
// is left out. The flag's element is the only one written: the other children of the node (the
// stored servers) stay as the file holds them. A file without the node gets it with VERSION "1",
// ACTIVE and an empty SERVEURS.
class TListeServeursAdministresADistance final
    : public TImplemente<TObjetInterfacable, IListeServeursAdministresADistance> {
 public:
  KZ_CLASSE(TListeServeursAdministresADistance, TObjetInterfacable)
  // Reads the flag; ATraitementDiffere may be null (the installer's and the update's modes).
  TListeServeursAdministresADistance(IPtr<IPersistanceParametresApplicatif> APersistance,
                                     IPtr<IGestionTraitementDiffere> ATraitementDiffere,
                                     std::vector<uint16_t> APortsInterdits);

  std::vector<TypeServeurAdministreADistance> GetServeurs() override { return FServeurs; }
  bool GetActive() override { return FActive; }
  void SetActive(bool AActive) override;
  std::vector<uint16_t> GetPortsInterdits() override { return FPortsInterdits; }

 private:
  const IPtr<IPersistanceParametresApplicatif> FPersistance;
  const IPtr<IGestionTraitementDiffere> FTraitementDiffere;
  const std::vector<uint16_t> FPortsInterdits;
  std::vector<TypeServeurAdministreADistance> FServeurs;
  bool FActive = false;
};
