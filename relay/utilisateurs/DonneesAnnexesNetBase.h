#pragma once

#include <cstdint>

#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "relay/base/Tables/BaseXi.h"

class TNetBase;

// The two questions a database's annex data ask of the server's exclusive-use state. Found in
// the extensions of the database's in-memory base.
class IConsultationEtatModeExclusif : public IInterface {
 public:
  static constexpr TGUID IID{"{C3F1A7D2-5B84-4E69-9A0C-2D7E8B4F6135}"};
  using Parent = IInterface;

  // Exclusive use of the server concerns the calls received now.
  virtual bool ModeExclusifConcerneAppel() = 0;
  // The exclusive use is held by the caller's side.
  virtual bool ModeExclusifDetenuIci() = 0;
};

// Flags of a called method that the database's annex data read.
inline constexpr int32_t kAppelSansBase = 0x10;               // neither checked nor bracketed
inline constexpr int32_t kAppelPendantExclusifAutrui = 0x80;  // while another holds exclusive use
inline constexpr int32_t kAppelSansControleExclusif = 0x100;  // no exclusive or consultation check
inline constexpr int32_t kAppelEnModeExclusif = 0x200;        // while exclusive use is held here
inline constexpr int32_t kAppelEnConsultation = 0x10000;      // allowed to consulting sessions
inline constexpr int32_t kAppelSansTransaction = 0x100000;    // not bracketed
inline constexpr int32_t kAppelSansControleDonneesAnnexes = 0x800000;  // first checks skipped

// The annex data of a database's calls. On the serving side it refuses the calls that the current
// session (consultation, disconnected base) or the server's exclusive use forbid, and runs every
// other call that may change the database inside one transaction of it, committed on success and
// rolled back otherwise, then flushes the file. The flags it reads are the called method's own
// declaration, never the request's. Serialised form: the inherited part, then one Boolean (true
// when the writer has an exclusive-use service); a call writes nothing. Thread: the database's.
class TGestionDonneesAnnexesNetBase final
    : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
 public:
  KZ_OBJET_SERIALISABLE(TGestionDonneesAnnexesNetBase, TObjetSerialisable)

  explicit TGestionDonneesAnnexesNetBase(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}
  // The database's side; neither base is counted, the database outlives its manager's use.
  static IPtr<TGestionDonneesAnnexesNetBase> Creer(
      TNetBase& ANetBase, IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
      IPtr<IConsultationEtatModeExclusif> AModeExclusif);

  void EcrireDonneesAnnexes(IFormatter&, int32_t) override {}
  // Without the method's flags the request's stand for them.
  IPtr<ITransactionBackendServices> CreerTransaction(IFormatter& AFormateur,
                                                     int32_t AAutorisations) override;
  // The checks, then the bracket (null under kAppelSansBase or kAppelSansTransaction). A refusal
  // raises before anything changed.
  IPtr<ITransactionBackendServices> CreerTransactionPourMethode(
      IFormatter& AFormateur, int32_t AAutorisations, int32_t AAutorisationsLocales) override;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Binds to the context's "NetBase" and "BaseXi", the program's session registry and the
  // in-memory base's exclusive-use service, whatever the Boolean says.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  friend class TTransactionBackendServicesNetBase;

  void ControlerAppel(int32_t AOptions);
  // Null without current session or session reader.
  IPtr<ISessionUtilisateur> SessionCourante();
  void ControlerConsultation();

  TNetBase* FNetBase = nullptr;
  IPtr<IAccesseurLectureSessionCourante> FAccesseurSession;
  TBaseXi* FBaseXi = nullptr;
  IPtr<IConsultationEtatModeExclusif> FModeExclusif;
};

// One received call of a database: Debuter checks the session again and opens a transaction,
// Terminer commits or rolls it back and flushes the database.
class TTransactionBackendServicesNetBase final
    : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
 public:
  KZ_CLASSE(TTransactionBackendServicesNetBase, TObjetInterfacable)

  TTransactionBackendServicesNetBase(IPtr<TGestionDonneesAnnexesNetBase> AGestion, bool ASimulation,
                                     int32_t AOptions, bool AControleExclusif);

  void Debuter(IJournalInvocationsServices* AJournal) override;
  void Terminer(bool ASucces) override;

 private:
  const IPtr<TGestionDonneesAnnexesNetBase> FGestion;
  const bool FSimulation;
  const int32_t FOptions;
  const bool FControleExclusif;
  IPtr<ITransactionBase> FTransaction;
};

// The serialisable classes that may arrive inside the relay's calls, declared at start-up.
void DeclarerClassesSerialisablesBase();

// The annex data of the relay's administration calls: the caller's languages and session. With
// AInterlocuteur, a session is usable only through the interlocutor that executes its calls.
IPtr<IGestionDonneesAnnexes> CreerGestionsDonneesAnnexesAdministration(
    IPtr<IGestionSessionsUtilisateurs> AGestionSessions, IInterlocuteur* AInterlocuteur = nullptr);
