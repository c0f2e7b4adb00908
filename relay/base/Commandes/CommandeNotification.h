#pragma once

#include <cstdint>
#include <vector>

#include "relay/base/Fichier/CommandeModification.h"
#include "relay/base/Fichier/NetDonneeNotification.h"

// "NO": a remote call deferred to the peers it names. After the target's name: the service GUID,
// the method number (-1: none), the parameter and annex bytes each with a 4-byte length, the
// flags, the count and the target GUIDs, the exchange number.
//
// It runs only on a peer among its targets: with flag 0x10 it calls the service with the flags as
// authorisations (a service without proxy is ignored); else with flag 0x100000 it ends the
// pending exchange (method -1) or hands it the answer.
class TCommandeNotification : public TImplemente<TCommandeModification, ICommandeNotification> {
 public:
  KZ_COMMANDE(TCommandeNotification, TCommandeModification)
  using TImplemente::TImplemente;

  static constexpr int32_t kFlagAppelService = 0x10;
  static constexpr int32_t kFlagReponse = 0x100000;

  static IPtr<IMetaInfo> MetaInfoAlias();

  TGUID Service{};
  int32_t Methode = -1;
  TBytes Parametres;
  TBytes DonneesAnnexes;
  int32_t Flags = 0;
  std::vector<TGUID> Cibles;
  int32_t NumeroEchange = 0;

  void Ecrire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Lire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Executer(IEnvironnementNotification& AEnvironnement) override;

 protected:
  ~TCommandeNotification() override = default;
};
