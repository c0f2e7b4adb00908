/*
 * Keeps server sessions in two ordered dictionaries, the open ones by session identifier and the
 * frozen ones by token hash, and reaches the current session through a separate accessor object.
 * Callers work through IGestionSessionsUtilisateurs, which TGestionSessionsUtilisateurs
 * implements; small value structures carry the saved current session, the display rows and the
 * counts back to them. Opening a client session enters it in the registry, closing takes it out
 * and may leave it frozen, and a client that comes back with its token recovers it through
 * DegelerSession. Impersonation works in pairs: an entry method returns a level, which then goes
 * to SortirSectionImpersonnalisation.
 */
#pragma once

// The session registry: the one place where a server keeps its user sessions. It opens them,
// keeps the open ones by identifier and the closed ones frozen for a while under the hash of
// their reconnection token, purges the old frozen ones, holds the current session with a stack
// for impersonation, and gives the lists and counts of the administration screens. Thread: the
// application's; nothing is locked.

#include <array>
#include <cstdint>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/GestionDeconnexions.h"
#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Securite/Droits/RemplisseurSessionUtilisateur.h"
#include "CommunProduits/ServicesServeur/DictionnaireOrdonne.h"
#include "CommunProduits/ServicesServeur/GestionSessionCourante.h"
#include "CommunProduits/ServicesServeur/InformationsSessionApplicative.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "CommunProduits/ServicesServeur/TraceurSessionsUtilisateurs.h"

// Passed from GetSauvegardeSessionCourante to RestaurerSessionCourante. It stores the identifier
// and not a pointer, so a saved state does not keep its session alive: the session may have been
// closed by the time the state is restored.
struct TypeSauvegardeSessionCourante {
  TypeIdSession IdSession;
  int32_t Niveau = 0;
};

// Callback given in a list to FermerSessionsInterlocuteur, so that a caller can act on sessions as
// part of that closing without the registry knowing what the action does.
class IActionSurSession : public IInterface {
 public:
  static constexpr TGUID IID{"{8ECE32AF-22B1-4A69-B3C9-4687745C6645}"};
  using Parent = IInterface;

  virtual void Executer(const IPtr<ISessionUtilisateur>& ASession) = 0;
};

enum TypeFiltreAffSession : uint8_t { FAS_ClientExecutable, FAS_ClientHttp };
// The enumerators are repeated here by hand, so a value added to the enumeration has to be added
// to this list as well.
KZ_DECRIRE_ENUMERATION(TypeFiltreAffSession, FAS_ClientExecutable, FAS_ClientHttp)
using TypeFiltresAffSession = TEnsembleDe<TypeFiltreAffSession>;
using TypeGenresSession = TEnsembleDe<TypeGenreSession>;

// One row of a session list. It has no pointer to the session, so a row can outlive the session it
// describes and does not follow its later changes.
struct TypeAffichageSession {
  TGUID IdSession;
  TGUID IdInterlocuteur;
  uint32_t IdentUtilisateur = 0;
  bool ConnexionDirecte = false;
  TGUID IdentifiantPasserelle;
  TDateTime HeureCreation;
  String NomPoste;
  String NomEspace;
  // The empty braces set the enumeration to its zero value; without them the field would be
  // indeterminate in a row that is only partly filled. The same holds for GenreApplication and
  // Statut.
  TypeProduitMorvane GenreProduit{};
  TypeGenreApplicationVesk GenreApplication{};
  String StrVersion;
  TypeStatutConnexion Statut{};
  // A plain field in spite of its Get prefix: it is read and assigned directly.
  uint8_t GetGenreIndividuGUC = 0;
  String StrIdentite;
};

// Fixed set of counters, all starting at 0, so an empty registry needs no special case. A new kind
// of counter means a new field here, whereas TypeDecompteSurveillanceSessions describes its
// categories in the rows themselves.
struct TypeDecompteSessions {
  int32_t NbClientsLourd = 0;
  int32_t NbServeursHttp = 0;
  int32_t NbServicesWeb = 0;
  int32_t NbClientsEchangeData = 0;
  int32_t NbVevezo = 0;
  int32_t NbServeurs = 0;

  // Compares the counters field by field, so two readings can be tested for a change with one
  // expression. Being defaulted, it takes in a newly added field without an edit.
  friend bool operator==(const TypeDecompteSessions&, const TypeDecompteSessions&) = default;
};

// One line of a variable-length count: Nombre applies to the combination of the other three
// fields, so the same product can appear on several lines with different spaces or client kinds.
struct TypeDecompteSurveillanceSessions {
  String Produit;
  String Espace;
  bool ClientLourd = false;
  int32_t Nombre = 0;
};

class IGestionSessionsUtilisateurs : public IInterface {
 public:
  static constexpr TGUID IID{"{59D87A08-083F-4770-AC2B-2CB3ED9982C1}"};
  using Parent = IInterface;

  virtual IPtr<IAccesseurLectureEcritureSessionCourante> GetAccesseurSessionCourante() = 0;
  // A holder whose current session is a new, unregistered application session.
  virtual IPtr<IAccesseurLectureEcritureSessionCourante> CreerAccesseurSessionApplicativePrivee(
      int32_t AValeurAssociee) = 0;
  virtual void InterdireSessionCourante() = 0;
  virtual void AutoriserSessionCourante() = 0;
  // Returns AAccesseur's current session, then makes a session derived from ASessionSource
  // current there.
  virtual IPtr<ISessionUtilisateur> ActiverSessionDerivee(
      const IPtr<IAccesseurLectureEcritureSessionCourante>& AAccesseur,
      const IPtr<ISessionUtilisateur>& ASessionSource, int32_t AValeurAssociee,
      uint32_t AIdentUtilisateur) = 0;
  virtual TypeIdSession GetIdSessionCourante() = 0;
  // Acts on the accessor received, which need not be the registry's own. This is how a holder made
  // by CreerAccesseurSessionApplicativePrivee can be given another session without disturbing the
  // shared current one.
  virtual void DefinirSessionCouranteDe(
      const IPtr<IAccesseurLectureEcritureSessionCourante>& AAccesseur,
      const IPtr<ISessionUtilisateur>& ASession) = 0;
  // The open session or null; the null GUID raises (the application session is not for this).
  virtual IPtr<ISessionUtilisateur> GetSession(const TypeIdSession& AIdSession) = 0;
  // Open sessions are keyed by this identifier but frozen ones by token hash, so with
  // AInclureGelees the identifier cannot serve as the key for the frozen part of the search.
  virtual bool SessionExiste(const TypeIdSession& AIdSession, bool AInclureGelees) = 0;
  virtual void AjouterInstanciateurQui(const IPtr<IInstanciateurQui>& AInstanciateur) = 0;
  virtual void AjouterRemplisseur(const IPtr<IRemplisseurSessionUtilisateur>& ARemplisseur) = 0;
  // Forgets everything, without notifications.
  virtual void Vider() = 0;
  virtual void OuvrirSessionApplicative() = 0;
  // The caller chooses both the session identifier, which is the key in the registry, and the
  // reconnection token, from which the frozen key is later derived. ACode, AStatut,
  // ACodeInstanciation and ACodeListage are all uint8_t, so arguments given in the wrong order
  // still compile; check each call against this order.
  virtual IPtr<ISessionUtilisateur> OuvrirSessionClientExecutable(
      TypeProduitMorvane AGenreProduit, TypeGenreApplicationVesk AGenreApplication,
      const TypeVersion& AVersion, StringView ANomPoste, bool AConnexionDirecte,
      const TGUID& AIdentifiantPasserelle, bool AEstSessionLocale, const TypeIdSession& AIdSession,
      const TGUID& AJetonReconnexion, const TGUID& AIdInterlocuteur,
      const IPtr<IInterlocuteur>& AInterlocuteur, uint8_t ACode, uint8_t AStatut,
      uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur, uint8_t ACodeListage,
      TypeModeDeLogin AModeDeLogin, bool ADevenirCourante, int32_t AValeurAssociee) = 0;
  // Differs from the executable-client opening in what the caller must know: there is no
  // reconnection token, product or version here, but a space name is required. The order of the
  // uint8_t arguments matters here too.
  virtual IPtr<ISessionUtilisateur> OuvrirSessionClientHttp(
      const TypeIdSession& AIdSession, const TGUID& AIdInterlocuteur,
      const IPtr<IInterlocuteur>& AInterlocuteur, uint8_t ACode, uint8_t AStatut,
      uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur, uint8_t ACodeListage,
      bool ADevenirCourante, StringView ANomEspace) = 0;
  // An API session has no interlocutor, so no disconnection can be tied to it through one: its end
  // has to come from a call such as FermerSessionApi, which likewise takes the identifier alone.
  // There is also no option to make it current on opening.
  virtual IPtr<ISessionUtilisateur> OuvrirSessionApi(const TypeIdSession& AIdSession,
                                                     uint8_t ACodeInstanciation,
                                                     uint32_t AIdentUtilisateur,
                                                     const TypeEnsemble<String>& ADroitsApi) = 0;
  virtual IPtr<ISessionUtilisateur> CopierSession(const IPtr<ISessionUtilisateur>& ASession) = 0;
  virtual IPtr<ISessionUtilisateur> CopierSessionCourante() = 0;
  virtual void FermerSessionCourante() = 0;
  // The identifiers of the sessions closed, in registry order.
  virtual std::vector<TypeIdSession> FermerSessionsInterlocuteur(
      const TGUID& AIdInterlocuteur, const IPtr<IInterlocuteur>& AInterlocuteur,
      const std::vector<IPtr<IActionSurSession>>& AActions, bool ADefinitif) = 0;
  virtual void FermerSessionsClientsHttp() = 0;
  virtual void FermerSessionClient(const TypeIdSession& AIdSession,
                                   const IPtr<IInterlocuteur>& AInterlocuteur) = 0;
  virtual void FermerSessionApi(const TypeIdSession& AIdSession) = 0;
  // Current at level -1; an unknown identifier raises when AExigerSession, else gives null.
  virtual IPtr<ISessionUtilisateur> ActiverSession(const TypeIdSession& AIdSession,
                                                   bool AExigerSession) = 0;
  virtual void DefinirSessionCourante(const IPtr<ISessionUtilisateur>& ASession,
                                      int32_t ANiveauImpersonnalisation) = 0;
  virtual void PartagerJeton(const TGUID& AAncienIdInterlocuteur,
                             const TGUID& ANouvelIdInterlocuteur,
                             const IPtr<IInterlocuteur>& AInterlocuteur,
                             const TypeIdSession& AIdSession) = 0;
  // Take the saved state before changing the current session and hand it unchanged to
  // RestaurerSessionCourante, since the identifier and the impersonation level only make sense
  // together.
  virtual TypeSauvegardeSessionCourante GetSauvegardeSessionCourante() = 0;
  virtual void RestaurerSessionCourante(const TypeSauvegardeSessionCourante& ASauvegarde) = 0;
  virtual void RelancerRemplisseursSessions() = 0;
  virtual void PurgerSessionsGelees(bool ASeulementExpirees) = 0;
  virtual void Arreter() = 0;
  // Searches by description and not by identifier. Several open sessions may share the same five
  // criteria, yet a single one is returned, so the result must not be read as proof that it is
  // unique.
  virtual IPtr<ISessionUtilisateur> ChercherSession(TypeGenreSession AGenre,
                                                    TypeProduitMorvane AGenreProduit,
                                                    TypeGenreApplicationVesk AGenreApplication,
                                                    uint8_t AGenreIndividu,
                                                    uint32_t AIdentUtilisateur) = 0;
  virtual TypeDecompteSessions GetDecompteSessions() = 0;
  // The vector is returned by value and holds its own pointers, so the caller can open or close
  // sessions while walking it without invalidating the iteration. A session in it may therefore
  // already be closed when its turn comes.
  virtual std::vector<IPtr<ISessionUtilisateur>> GetSessions(TypeGenresSession AGenres) = 0;
  virtual std::vector<TypeAffichageSession> GetAffichageSessions(TypeFiltresAffSession AFiltre) = 0;
  virtual std::vector<TypeDecompteSurveillanceSessions> GetDecompteSurveillanceSessions() = 0;
  virtual void NotifierExtensionsSessions() = 0;
  // AJetonOffusque: the client's token, obfuscated in memory. Null for a damaged value.
  virtual IPtr<ISessionUtilisateur> GetSessionGeleeParJeton(const TBytes& AJetonOffusque) = 0;
  // Takes the reconnection token itself, unlike GetSessionGeleeParJeton, which takes the client's
  // hashed form. The lookup key is thus two SHA-256 steps away from this argument and one step
  // away from the client's token. ANouveauJeton is the token for the next reconnection, which
  // changes the key under which the session would be frozen again.
  virtual IPtr<ISessionUtilisateur> DegelerSession(const TGUID& AJetonReconnexion,
                                                   const TGUID& AIdInterlocuteur,
                                                   const IPtr<IInterlocuteur>& AInterlocuteur,
                                                   const TGUID& ANouveauJeton,
                                                   const TypeDescripteurSession& ADescripteur) = 0;
  // Every open session's identity drops what it cached of the databases it reads.
  virtual void ReinitialiserCachesSessions() = 0;
};

// The key of a frozen session: the SHA-256 of the client's token, itself the SHA-256 of the UTF-8
// registry text of the session's reconnection token.
using TypeHachageJeton = std::array<uint8_t, 32>;
// First of the two hashing steps. The registry text of a GUID has 38 characters, braces and
// hyphens included, which gives 38 bytes in UTF-8 and a digest of 32 bytes. Changing the text
// form, even the case of its letters, would give another digest and tokens already held by clients
// would no longer match.
TBytes JetonClient(const TGUID& AJetonReconnexion);
// Second step: hashes the 32 bytes of the client's token again into the 32-byte key of
// FSessionsGelees. The key alone therefore does not give back the token a client must present.
// Freezing and lookup must use the same two steps, or a frozen session cannot be found.
TypeHachageJeton HachageJeton(const TGUID& AJetonReconnexion);

// Declared only by name, which is enough for the FTachePurge pointer below. Code that creates the
// task or calls it needs the full definition.
class TTacheAutoPurgeVieillesSessionsGelees;

class TGestionSessionsUtilisateurs final
    : public TImplemente<TObjetInterfacable, IGestionSessionsUtilisateurs> {
 public:
  KZ_CLASSE(TGestionSessionsUtilisateurs, TObjetInterfacable)

  // ADureeConservationGelees: milliseconds a closed session stays frozen; 0 never freezes.
  // ANotifieurEventImpactantSession, AGestionDeconnexions and AConfigurationTrace may be null;
  // with a trace configuration, the registry keeps a trace journal, switched on by the library
  // option TracesSessionsUtilisateurs.
  TGestionSessionsUtilisateurs(
      IPtr<IInformationApplication> AInformationApplication,
      IPtr<IAccesseurLectureEcritureSessionCourante> AAccesseurSessionCourante,
      IPtr<INotifieurChangementSession> ANotifieurChangementSession,
      IPtr<INotifieurEventImpactantSession> ANotifieurEventImpactantSession,
      int64_t ADureeConservationGelees, IPtr<IGestionDeconnexions> AGestionDeconnexions,
      IPtr<IConfigurationTraceSessions> AConfigurationTrace = nullptr);

  // Hands out the very accessor the registry uses, not a copy, so a session made current through
  // it is also what SessionCourante sees.
  IPtr<IAccesseurLectureEcritureSessionCourante> GetAccesseurSessionCourante() override {
    return FAccesseur;
  }
  // The session made here is not registered, so it is absent from FSessionsOuvertes: GetSession
  // does not find it and NbOuvertes does not count it. Its lifetime depends on those who hold it
  // or the accessor.
  IPtr<IAccesseurLectureEcritureSessionCourante> CreerAccesseurSessionApplicativePrivee(
      int32_t AValeurAssociee) override;
  // Forbidding and allowing are handed to the shared accessor alone; a private accessor created by
  // the method above is not affected.
  void InterdireSessionCourante() override { FAccesseur->Interdire(); }
  void AutoriserSessionCourante() override { FAccesseur->Autoriser(); }
  // The session returned is the one that was current before the call. The caller must keep it to
  // put it back afterwards, for example with DefinirSessionCouranteDe on the same accessor.
  IPtr<ISessionUtilisateur> ActiverSessionDerivee(
      const IPtr<IAccesseurLectureEcritureSessionCourante>& AAccesseur,
      const IPtr<ISessionUtilisateur>& ASessionSource, int32_t AValeurAssociee,
      uint32_t AIdentUtilisateur) override;
  TypeIdSession GetIdSessionCourante() override;
  // Goes straight to the given accessor: no check that the session is registered or still open,
  // and no use of the registry's own state.
  void DefinirSessionCouranteDe(const IPtr<IAccesseurLectureEcritureSessionCourante>& AAccesseur,
                                const IPtr<ISessionUtilisateur>& ASession) override {
    AAccesseur->SetSessionCourante(ASession);
  }
  IPtr<ISessionUtilisateur> GetSession(const TypeIdSession& AIdSession) override;
  bool SessionExiste(const TypeIdSession& AIdSession, bool AInclureGelees) override;
  // Kept in the order of the calls, without a test for null or duplicates; an object added twice
  // is held twice.
  void AjouterInstanciateurQui(const IPtr<IInstanciateurQui>& AInstanciateur) override {
    FInstanciateursQui.push_back(AInstanciateur);
  }
  // Only stores the filler: sessions already open are not touched by this call.
  // RelancerRemplisseursSessions is the separate step for running fillers again on existing
  // sessions.
  void AjouterRemplisseur(const IPtr<IRemplisseurSessionUtilisateur>& ARemplisseur) override {
    FRemplisseurs.push_back(ARemplisseur);
  }
  void Vider() override;
  void OuvrirSessionApplicative() override;
  IPtr<ISessionUtilisateur> OuvrirSessionClientExecutable(
      TypeProduitMorvane AGenreProduit, TypeGenreApplicationVesk AGenreApplication,
      const TypeVersion& AVersion, StringView ANomPoste, bool AConnexionDirecte,
      const TGUID& AIdentifiantPasserelle, bool AEstSessionLocale, const TypeIdSession& AIdSession,
      const TGUID& AJetonReconnexion, const TGUID& AIdInterlocuteur,
      const IPtr<IInterlocuteur>& AInterlocuteur, uint8_t ACode, uint8_t AStatut,
      uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur, uint8_t ACodeListage,
      TypeModeDeLogin AModeDeLogin, bool ADevenirCourante, int32_t AValeurAssociee) override;
  IPtr<ISessionUtilisateur> OuvrirSessionClientHttp(
      const TypeIdSession& AIdSession, const TGUID& AIdInterlocuteur,
      const IPtr<IInterlocuteur>& AInterlocuteur, uint8_t ACode, uint8_t AStatut,
      uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur, uint8_t ACodeListage,
      bool ADevenirCourante, StringView ANomEspace) override;
  IPtr<ISessionUtilisateur> OuvrirSessionApi(const TypeIdSession& AIdSession,
                                             uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur,
                                             const TypeEnsemble<String>& ADroitsApi) override;
  IPtr<ISessionUtilisateur> CopierSession(const IPtr<ISessionUtilisateur>& ASession) override;
  IPtr<ISessionUtilisateur> CopierSessionCourante() override;
  void FermerSessionCourante() override;
  std::vector<TypeIdSession> FermerSessionsInterlocuteur(
      const TGUID& AIdInterlocuteur, const IPtr<IInterlocuteur>& AInterlocuteur,
      const std::vector<IPtr<IActionSurSession>>& AActions, bool ADefinitif) override;
  void FermerSessionsClientsHttp() override;
  void FermerSessionClient(const TypeIdSession& AIdSession,
                           const IPtr<IInterlocuteur>& AInterlocuteur) override;
  void FermerSessionApi(const TypeIdSession& AIdSession) override;
  IPtr<ISessionUtilisateur> ActiverSession(const TypeIdSession& AIdSession,
                                           bool AExigerSession) override;
  void DefinirSessionCourante(const IPtr<ISessionUtilisateur>& ASession,
                              int32_t ANiveauImpersonnalisation) override;
  void PartagerJeton(const TGUID& AAncienIdInterlocuteur, const TGUID& ANouvelIdInterlocuteur,
                     const IPtr<IInterlocuteur>& AInterlocuteur,
                     const TypeIdSession& AIdSession) override;
  TypeSauvegardeSessionCourante GetSauvegardeSessionCourante() override;
  void RestaurerSessionCourante(const TypeSauvegardeSessionCourante& ASauvegarde) override;
  void RelancerRemplisseursSessions() override;
  void PurgerSessionsGelees(bool ASeulementExpirees) override;
  void Arreter() override;
  IPtr<ISessionUtilisateur> ChercherSession(TypeGenreSession AGenre,
                                            TypeProduitMorvane AGenreProduit,
                                            TypeGenreApplicationVesk AGenreApplication,
                                            uint8_t AGenreIndividu,
                                            uint32_t AIdentUtilisateur) override;
  TypeDecompteSessions GetDecompteSessions() override;
  std::vector<IPtr<ISessionUtilisateur>> GetSessions(TypeGenresSession AGenres) override;
  std::vector<TypeAffichageSession> GetAffichageSessions(TypeFiltresAffSession AFiltre) override;
  std::vector<TypeDecompteSurveillanceSessions> GetDecompteSurveillanceSessions() override;
  void NotifierExtensionsSessions() override;
  void ReinitialiserCachesSessions() override;
  IPtr<ISessionUtilisateur> GetSessionGeleeParJeton(const TBytes& AJetonOffusque) override;
  IPtr<ISessionUtilisateur> DegelerSession(const TGUID& AJetonReconnexion,
                                           const TGUID& AIdInterlocuteur,
                                           const IPtr<IInterlocuteur>& AInterlocuteur,
                                           const TGUID& ANouveauJeton,
                                           const TypeDescripteurSession& ADescripteur) override;

  // What the registry's subscriber to events that affect sessions does. The level returned is
  // INT32_MAX when the entry changed nothing.
  int32_t EntrerEnTantQueApplicative();
  // ATolererAbsenceSession covers the case where no local client session is open. The result
  // follows the same convention as the application entry and must be kept for the matching exit.
  int32_t EntrerEnTantQueClientLocale(bool ATolererAbsenceSession);
  // ANiveau is the value returned by the matching entry. Nested sections must be left in reverse
  // order: with entries A then B, B's level is given back first, then A's. INT32_MAX lies above
  // any real stack depth and marks an entry that left nothing to undo.
  void SortirSectionImpersonnalisation(int32_t ANiveau);
  void BasculerSurLaSessionApplicative();

 protected:
  // Protected, so outside code can neither delete the registry nor place it on the stack: its
  // lifetime is left to interface reference counting.
  ~TGestionSessionsUtilisateurs() override;

 private:
  // The standard library has no hash for std::array, so the dictionary needs this one. Equal keys
  // must give equal results, and since it is noexcept, an exception inside it would end the
  // program.
  struct HachageCleJeton {
    size_t operator()(const TypeHachageJeton& ACle) const noexcept;
  };
  using TypeSessions = std::vector<IPtr<ISessionUtilisateur>>;

  // Builds a session without registering it. Keeping the two apart lets private application
  // sessions exist outside the registry, while CreerEtEnregistrer joins both steps for the others.
  IPtr<ISessionUtilisateur> CreerSession(TypeGenreSession AGenre, const TypeIdSession& AIdSession,
                                         const TGUID& AJetonReconnexion,
                                         const TGUID& AIdInterlocuteur,
                                         const TypeDescripteurSession& ADescripteur,
                                         std::vector<IPtr<IInterface>> ADroits,
                                         int32_t AValeurAssociee, uint8_t ADrapeaux);
  void Enregistrer(const IPtr<ISessionUtilisateur>& ASession);
  IPtr<ISessionUtilisateur> CreerEtEnregistrer(
      TypeGenreSession AGenre, const TypeIdSession& AIdSession, const TGUID& AJetonReconnexion,
      const TGUID& AIdInterlocuteur, const IPtr<IInterlocuteur>& AInterlocuteur,
      const TypeDescripteurSession& ADescripteur, int32_t AValeurAssociee, bool ALocale,
      bool ACourante);
  IPtr<ISessionUtilisateur> CreerSessionApplicative(int32_t AValeurAssociee);
  IPtr<ISessionUtilisateur> CreerSessionDerivee(const IPtr<ISessionUtilisateur>& ASource,
                                                const TypeDescripteurSession& ADescripteur,
                                                int32_t AValeurAssociee, uint8_t ADrapeaux);
  // ADefinitif asks for a closing with no return, so the session is not frozen. When it is false,
  // freezing still depends on FDureeConservationGelees being other than 0.
  void Fermer(const IPtr<ISessionUtilisateur>& ASession, bool ADefinitif);
  void FermerEtNePlusSurveiller(const IPtr<ISessionUtilisateur>& ASession,
                                const TGUID& AIdInterlocuteur,
                                const IPtr<IInterlocuteur>& AInterlocuteur, bool ADefinitif);
  // FGestionDeconnexions may be null, and an API session has no interlocutor, so watching for
  // disconnections is optional and other code must not depend on it for closing sessions.
  void Surveiller(const TGUID& AIdSource, const IPtr<IInterlocuteur>& AInterlocuteur,
                  StringView AContexte);
  // Common step behind the two public entries: it returns the level needed to undo the change, or
  // INT32_MAX when nothing was changed.
  int32_t EntrerEnTantQue(const IPtr<ISessionUtilisateur>& ASession);
  IPtr<ISessionUtilisateur> SessionApplicative() const;
  IPtr<ISessionUtilisateur> SessionCourante() { return FAccesseur->GetSessionCourante(); }
  // The open sessions matching AFiltre, as a list taken before anything changes.
  template <class F>
  TypeSessions SessionsOuvertes(F&& AFiltre) const;
  // Remote executable-client or listed HTTP-client session, not the local one.
  bool EstClientDistant(const IPtr<ISessionUtilisateur>& ASession);
  // Counts open sessions only; a session that goes from open to frozen leaves this count and
  // enters NbGelees.
  int32_t NbOuvertes() const { return static_cast<int32_t>(FSessionsOuvertes.Nombre()); }
  int32_t NbGelees() const { return static_cast<int32_t>(FSessionsGelees.Nombre()); }

  // The const on this and the next members fixes the pointer for the life of the registry, not the
  // state of the object behind it.
  const IPtr<IInformationApplication> FInformationApplication;
  const IPtr<IAccesseurLectureEcritureSessionCourante> FAccesseur;
  const IPtr<INotifieurChangementSession> FNotifieurChangementSession;
  // No constructor parameter supplies it directly. Being const, it must be set in the initialiser
  // list, and members are initialised in declaration order, so FNotifieurChangementSession above
  // is ready by then. Moving it above that member would break any use of it there.
  const IPtr<INotifSession> FDiffuseur;
  // May be null, as may FGestionDeconnexions below, so each needs a test before use.
  const IPtr<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  const IPtr<IGestionDeconnexions> FGestionDeconnexions;
  std::vector<IPtr<IInstanciateurQui>> FInstanciateursQui;
  std::vector<IPtr<IRemplisseurSessionUtilisateur>> FRemplisseurs;
  // Holds the open sessions in a stable order, which is the registry order used for the lists of
  // closed identifiers. Do not remove entries while iterating it directly; take the list from
  // SessionsOuvertes first.
  TDictionnaireOrdonne<TypeIdSession, IPtr<ISessionUtilisateur>, HachageGuid> FSessionsOuvertes;
  // Keyed by HachageJeton and not by session identifier, so a client's token leads to its session
  // without a scan. A session whose token changes would need a new key.
  TDictionnaireOrdonne<TypeHachageJeton, IPtr<ISessionUtilisateur>, HachageCleJeton>
      FSessionsGelees;
  IPtr<INotifImpactSessionsUtilisateur> FAbonneEventImpactant;
  IPtr<IAbonneDeconnexions> FAbonneDeconnexions;
  // A single identifier, so one local session is remembered at a time. EstClientDistant needs it
  // to leave that session out of the remote clients.
  TypeIdSession FIdSessionLocale;
  IPtr<ISessionUtilisateur> FSessionAFermer;
  const String FNomMachine;
  // In milliseconds, so ten minutes is 600000. The 64-bit type leaves room for long periods: a
  // signed 32-bit count would overflow after about 24.8 days. Since it is const, a new duration
  // needs a new registry.
  const int64_t FDureeConservationGelees;
  // Exists only when a trace configuration was given to the constructor, so code that writes to
  // the journal must accept null.
  IPtr<TTraceurSessionsUtilisateurs> FTraceur;
  IPtr<TTacheAutoPurgeVieillesSessionsGelees> FTachePurge;
};
