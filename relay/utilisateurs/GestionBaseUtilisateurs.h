#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Communication/Interlocuteurs/FournisseurInterlocuteurPublic.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"
#include "relay/utilisateurs/BaseXiUTI.h"
#include "relay/utilisateurs/InstanciateurBase.h"
#include "relay/utilisateurs/NetBaseUTI.h"

// The pair of the replica, as its two notifications carry it (null values when there is none).
struct TypeCreationBaseUtilisateurs {
  TBaseXiUTI* BaseXiUTI;
  TNetBaseUTI* NetBaseUTI;
};
struct TypeLiberationBaseUtilisateurs {
  TBaseXiUTI* BaseXiUTI;
  TNetBaseUTI* NetBaseUTI;
};
// A new pair has just been built and is held by the manager.
using TEvenementCreationBaseUtilisateurs = TDelegue<void(const TypeCreationBaseUtilisateurs&)>;
// The pair is about to be freed.
using TEvenementLiberationBaseUtilisateurs = TDelegue<void(const TypeLiberationBaseUtilisateurs&)>;

class IGestionBaseUtilisateurs : public IInterface {
 public:
  static constexpr TGUID IID{"{56456DC1-F35D-45B6-9B82-E6DA9D29EDFE}"};
  using Parent = IInterface;

  virtual IPtr<IInformationApplication> GetInformationApplication() = 0;
  // The current table set, or null.
  virtual TBaseXiUTI* GetBaseXiUTI() = 0;
  virtual bool InstanceSupplementaireCreee() = 0;
  virtual bool OptionActive() = 0;
  // Changes each time a pair is built or freed: caches of the pair compare it.
  virtual uint64_t Generation() const = 0;

 protected:
  ~IGestionBaseUtilisateurs() = default;
};

class IGestionNetBaseUtilisateurs : public IGestionBaseUtilisateurs {
 public:
  static constexpr TGUID IID{"{783C5CAB-2AAC-4BDD-9289-F35B5E566B7A}"};
  using Parent = IGestionBaseUtilisateurs;

  // The current database, or null.
  virtual TNetBaseUTI* GetNetBaseUTI() = 0;
  virtual String GetNomFichier() = 0;
  virtual void SetNomFichier(const String& ANomFichier) = 0;
  // Where subscribers register for the two notifications; may be null.
  virtual TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() = 0;
  virtual void CreerBase() = 0;
  virtual void LibererBase() = 0;
  // A second, independent pair (base number 1) that the caller owns.
  virtual void CreerInstanceSupplementaire(TPossede<TBaseXi>& ABaseXiUTI,
                                           TPossede<TNetBase>& ANetBaseUTI) = 0;
  // 0 no file name, 1 opened, 2 unreadable (backed up, a new file in its place), 3 locked or not
  // replaceable, 4 created, 5 not created, 6 opened or created but not saved as asked.
  virtual uint8_t OuvrirFichier(bool AEnregistrer, bool ACommeExemple, bool ARenouveler) = 0;
  virtual void EcrireDansFlux(TFlux& AFlux) = 0;
  virtual void LireDepuisFlux(TFlux& AFlux) = 0;
  // Merges a user-database file into the main server's base; true unless it answers an error.
  virtual bool ImporterDepuisFichier(const String& ANomFichier, bool AAvecPolitiquesSecurite) = 0;
  // false when the save raised; nothing is written in a read-only mode.
  virtual bool Enregistrer() = 0;

 protected:
  ~IGestionNetBaseUtilisateurs() = default;
};

// The single owner of the relay's replica of the user base: the pair (TBaseXiUTI, TNetBaseUTI)
// built by its instantiator, announced to subscribers, reloaded from the main server after each
// login. Application thread: the pair and everything that reaches it belong to it.
//
// The main server's calls wait by running the application, so a LibererBase, CreerBase or
// RechargerReplique reached during one of the manager's own operations is queued and runs, in
// order, when the outer operation returns: no pair is freed under a read and announcements keep
// their order. Each CreerBase and LibererBase counts one generation, so that caches of the pair
// know when to fetch it again.
class TGestionBaseUtilisateurs
    : public TImplemente<TObjetInterfacable, IGestionNetBaseUtilisateurs> {
 public:
  KZ_CLASSE(TGestionBaseUtilisateurs, TObjetInterfacable)

  static constexpr int32_t kRoleServeurPrincipal = 8;
  // The relay's link, through which the main server is reached when it is not published.
  static constexpr int32_t kRoleLienServeurPrincipal = 4;
  static constexpr int32_t kRoleCibleCommandes = 8192;
  // The least time between two reloads planned after commands the replica could not apply.
  static constexpr int64_t kDelaiRechargementMs = 60000;

  // AInvocateurs may be null; the file name stays empty (the relay's case).
  TGestionBaseUtilisateurs(IPtr<IInformationApplication> AInformationApplication,
                           IPtr<IInstanciateurBase> AInstanciateur,
                           TGestionnaireInvocateursMultiples* AInvocateurs);
  ~TGestionBaseUtilisateurs() override;

  // -- IGestionBaseUtilisateurs
  IPtr<IInformationApplication> GetInformationApplication() override {
    return FInformationApplication;
  }
  TBaseXiUTI* GetBaseXiUTI() override { return static_cast<TBaseXiUTI*>(FBase.get()); }
  bool InstanceSupplementaireCreee() override { return FInstanceSupplementaire; }
  bool OptionActive() override { return false; }

  // -- IGestionNetBaseUtilisateurs
  TNetBaseUTI* GetNetBaseUTI() override { return static_cast<TNetBaseUTI*>(FNetBase.get()); }
  String GetNomFichier() override { return FNomFichier; }
  void SetNomFichier(const String& ANomFichier) override { FNomFichier = ANomFichier; }
  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override { return FInvocateurs; }
  void CreerBase() override;
  void LibererBase() override;
  void CreerInstanceSupplementaire(TPossede<TBaseXi>& ABaseXiUTI,
                                   TPossede<TNetBase>& ANetBaseUTI) override;
  uint8_t OuvrirFichier(bool AEnregistrer, bool ACommeExemple, bool ARenouveler) override;
  void EcrireDansFlux(TFlux& AFlux) override;
  void LireDepuisFlux(TFlux& AFlux) override;
  bool ImporterDepuisFichier(const String& ANomFichier, bool AAvecPolitiquesSecurite) override;
  bool Enregistrer() override;

  // The reload after a login to the main server, given its interlocutor of role 8: a new empty
  // pair holding back commands, the image asked for the replica's endpoint that commands target
  // (the first interlocutor of role 8192 reached from APrincipal, else "Interlocuteur non
  // trouvé."), read, then the held commands replayed and the initial rows looked up again. On an
  // exception the new pair is left empty and not loaded, and the exception goes on.
  void RechargerReplique(const IPtr<IInterlocuteur>& APrincipal);
  // EBUP_NonConnecte without an interlocutor of role 8 (the provider falls back to role 4),
  // EBUP_Prete when its proxies are loaded and a loaded table set, read from that very
  // interlocutor, holds a user, else EBUP_EnAttente: a copy kept from an earlier link is about
  // to be emptied and read again.
  TypeEtatBaseUtilisateurPrete EtatBaseUtilisateursPrete(IFournisseurInterlocuteur& AFournisseur);
  // +1 at each CreerBase and LibererBase.
  uint64_t Generation() const override { return FGeneration; }
  // Whether a reload is planned and not run yet.
  bool RechargementPlanifie() const { return FRechargementPlanifie; }

 private:
  enum class TypeLecture : uint8_t { Reussie, Verrouillee, Echouee };

  // Runs AOperation now, or after the operation in progress when one is.
  void Executer(std::function<void()> AOperation);
  // GestionBaseUtilisateursFichier.cpp: the steps of OuvrirFichier.
  TypeLecture LireFichier(const String& ANom, std::vector<TypeModeOuvertureFichier> AModes,
                          bool ARenouveler, String& AMessage);
  bool CreerFichier(String& AMessage);
  bool SauvegarderFichierIllisible();
  // Shown as an information, and traced: headless, nothing else shows it.
  void Informer(const String& AMessage);
  void CreerBase_();
  void LibererBase_();
  void RechargerReplique_(const IPtr<IInterlocuteur>& APrincipal);
  // A notified command the replica could not apply leaves it apart from the main server: traced
  // (table and Ident only), and one reload planned on the application thread, at most one
  // pending and not more than once per kDelaiRechargementMs of Horloge().
  void SurCommandeNonAppliquee(TCommandeModification& ACommande);
  void PlanifierRechargement();

  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IInstanciateurBase> FInstanciateur;
  TGestionnaireInvocateursMultiples* FInvocateurs;
  String FNomFichier;
  bool FInstanceSupplementaire = false;
  TPossede<TBaseXi> FBase;
  TPossede<TNetBase> FNetBase;
  uint64_t FGeneration = 0;
  int32_t FProfondeur = 0;
  std::deque<std::function<void()>> FEnAttente;
  const IPtr<IFournisseurInterlocuteur> FFournisseur;
  bool FRechargementPlanifie = false;
  std::optional<int64_t> FTickRechargement;
  // The main server's interlocutor the replica was last read from; empty while none.
  TGUID FPrincipalReplique;
};
