#pragma once

#include "CommunProduits/Application/Traduction/PreferencesLinguistiques.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"

// Carries the caller's preferred languages with each remote call, so that the messages a call
// produces on the executing side (its errors included) come out in the caller's languages.
// Annex data, with the call's formatter:
//   offset 0  4      n, the number of languages (32-bit signed)
//   offset 4  2 x n  the LANGIDs (16-bit unsigned), most wanted first
// No state: one instance serves every call of a program.
class TGestionDonneesAnnexesPreferencesLinguistiques
    : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
 public:
  KZ_OBJET_SERIALISABLE(TGestionDonneesAnnexesPreferencesLinguistiques, TObjetSerialisable)

  explicit TGestionDonneesAnnexesPreferencesLinguistiques(TCreationVirtuelle ACreation)
      : TImplemente(ACreation) {}
  static IPtr<IGestionDonneesAnnexes> Creer();

  // GetLanguesPreferees of the calling thread; nothing for a multicast notification
  // (kMessageNotification).
  void EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override;
  // Nil, reading nothing, for a multicast notification. A count below 0 or above what the bytes
  // left can hold raises the formatter's read error before anything is allocated.
  IPtr<ITransactionBackendServices> CreerTransaction(IFormatter& AFormateur,
                                                     int32_t AAutorisations) override;
};

// Runs a received call with the caller's languages as the executing thread's own list, and puts
// the thread's previous list back after it. Thread: the executing thread, begin and end alike.
class TTransactionBackendServicesPreferencesLinguistiques
    : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
 public:
  KZ_CLASSE(TTransactionBackendServicesPreferencesLinguistiques, TObjetInterfacable)

  explicit TTransactionBackendServicesPreferencesLinguistiques(TypeListeLangues ALangues)
      : TImplemente(true), FLangues(std::move(ALangues)) {}

  void Debuter(IJournalInvocationsServices* AJournal) override;
  void Terminer(bool ASucces) override;

  // Reads ANombre LANGIDs, checked to fit in what is left, as the caller's list.
  IPtr<ITransactionBackendServices> Lire(IFormatter& AFormateur, int32_t ANombre);

 private:
  // The caller's list, and during the call the thread's previous one.
  TypeListeLangues FLangues;
};

// Declares the provider's class, so that a peer's composed annex data can name it.
void EnregistrerGestionDonneesAnnexesPreferencesLinguistiques();
