#pragma once

// Carries the caller's session with each remote call. The calling side writes the identifier of
// its current session; the called side runs the call in that session and puts the previous
// current session back afterwards. Annex data, with the call's formatter:
//   offset 0  16  the session identifier (GUID, memory layout)
// Nothing for calls flagged 0x10 (notification), 0x100 or 0x800000.

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Serialisation/ContexteSerialisation.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"

// The name under which a serialisation context offers the registry to a received provider.
inline constexpr char16_t kNomContexteGestionSessions[] = u"GestionSessionsUtilisateurs";

// Serialised form: its class alone, so that a received copy starts with the check off and binds
// itself to the registry its context offers.
class TGestionDonneesAnnexesSession final
    : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
 public:
  KZ_OBJET_SERIALISABLE(TGestionDonneesAnnexesSession, TObjetSerialisable)

  explicit TGestionDonneesAnnexesSession(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}
  // The serving side's form. AVerifierAuthentification: refuse the sessions whose account is not
  // authenticated. AInterlocuteur, when given, is the one that executes the calls: a session bound
  // to another interlocutor is refused. Not counted: the interlocutor owns its provider and drops
  // it when it closes.
  static IPtr<IGestionDonneesAnnexes> Creer(IPtr<IGestionSessionsUtilisateurs> AGestionSessions,
                                            bool AVerifierAuthentification,
                                            IInterlocuteur* AInterlocuteur = nullptr);

  // "L'accès est interdit aux utilisateurs non authentifiés." without a current session. Without
  // registry of its own, writes through the process-wide one.
  void EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override;
  // A null identifier raises "L'accès est interdit aux utilisateurs non authentifiés.".
  IPtr<ITransactionBackendServices> CreerTransaction(IFormatter& AFormateur,
                                                     int32_t AAutorisations) override;

  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  IPtr<IGestionSessionsUtilisateurs> Registre();

 private:
  friend class TTransactionBackendServicesIdSession;

  IPtr<IGestionSessionsUtilisateurs> FGestionSessions;
  bool FVerifierAuthentification = false;
  IInterlocuteur* FInterlocuteur = nullptr;
};

// One received call: Debuter makes the caller's session current at level -1, Terminer puts the
// saved one back.
class TTransactionBackendServicesIdSession final
    : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
 public:
  KZ_CLASSE(TTransactionBackendServicesIdSession, TObjetInterfacable)

  TTransactionBackendServicesIdSession(IPtr<TGestionDonneesAnnexesSession> AGestion,
                                       const TypeIdSession& AIdSession,
                                       bool AVerifierAuthentification)
      : TImplemente(true),
        FGestion(std::move(AGestion)),
        FIdSession(AIdSession),
        FVerifierAuthentification(AVerifierAuthentification) {}

  // An identifier not open raises "Erreur. Session utilisateur %s invalide" before anything
  // changes; a refused session raises after the saved session is back.
  void Debuter(IJournalInvocationsServices* AJournal) override;
  void Terminer(bool ASucces) override;

 private:
  const IPtr<TGestionDonneesAnnexesSession> FGestion;
  const TypeIdSession FIdSession;
  const bool FVerifierAuthentification;
  TypeSauvegardeSessionCourante FSauvegarde;
};

// Offers AGestionSessions under kNomContexteGestionSessions, without parent.
class TContexteSerialisationSessionUtilisateur final : public TContexteSerialisation {
 public:
  KZ_CLASSE(TContexteSerialisationSessionUtilisateur, TContexteSerialisation)
  explicit TContexteSerialisationSessionUtilisateur(
      const IPtr<IGestionSessionsUtilisateurs>& AGestionSessions);
};

// Declares the provider's class, so that a peer's composed annex data can name it.
void EnregistrerGestionDonneesAnnexesSession();
