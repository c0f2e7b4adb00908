#pragma once

#include <vector>

#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"

using TypeTableauGestionsDonneesAnnexes = std::vector<IPtr<IGestionDonneesAnnexes>>;

// Several annex-data providers sharing one block: each writes, then reads back, its part in turn,
// with no count or separator of its own. Serialised form: a 32-bit count, then each provider as an
// object with its class meta-information. The serving side makes it and sends it to its clients.
class TGestionDonneesAnnexesComposee
    : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
 public:
  KZ_OBJET_SERIALISABLE(TGestionDonneesAnnexesComposee, TObjetSerialisable)

  explicit TGestionDonneesAnnexesComposee(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}
  // Over AGestions, none null.
  static IPtr<IGestionDonneesAnnexes> CreerAvec(TypeTableauGestionsDonneesAnnexes AGestions);

  const TypeTableauGestionsDonneesAnnexes& Gestions() const { return FGestions; }

  void EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override;
  IPtr<ITransactionBackendServices> CreerTransaction(IFormatter& AFormateur,
                                                     int32_t AAutorisations) override;
  IPtr<ITransactionBackendServices> CreerTransactionPourMethode(
      IFormatter& AFormateur, int32_t AAutorisations, int32_t AAutorisationsLocales) override;

  // Null ones dropped; none: null; one: itself; else a composite.
  static IPtr<ITransactionBackendServices> ComposerTransactions(
      std::vector<IPtr<ITransactionBackendServices>> ATransactions);

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // The count is bounded by the bytes left; an object that is not an IGestionDonneesAnnexes
  // raises EIntfCastError.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  TypeTableauGestionsDonneesAnnexes FGestions;
};

// Null ones dropped, the order kept; none: null; one: that provider itself; else a composite.
IPtr<IGestionDonneesAnnexes> ComposerGestionsDonneesAnnexes(
    const TypeTableauGestionsDonneesAnnexes& AGestions);

// The transactions of several providers around one execution: opened first to last, closed last
// to first; when one fails to open, those already opened are closed with false.
class TTransactionBackendServicesComposee
    : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
 public:
  KZ_CLASSE(TTransactionBackendServicesComposee, TObjetInterfacable)

  // None null.
  explicit TTransactionBackendServicesComposee(
      std::vector<IPtr<ITransactionBackendServices>> ATransactions)
      : TImplemente(true), FTransactions(std::move(ATransactions)) {}

  void Debuter(IJournalInvocationsServices* AJournal) override;
  void Terminer(bool ASucces) override;

 private:
  std::vector<IPtr<ITransactionBackendServices>> FTransactions;
};
