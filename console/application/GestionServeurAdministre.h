#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "console/application/EntiteAdministrable.h"

class TAction;

// What the server bar draws a managed server's diode from. Seven bytes, in this order.
struct TypeEtatServeurAdministre {
  // The console holds a connected interlocutor of the server.
  bool Connecte = false;
  // 0 for a server at a distance; on this machine 1 without its service installed, 2 with it.
  uint8_t EtatService = 0;
  // The server's link to its main server: 0 unknown, 1 inactive, 2 connecting, 3 connected.
  uint8_t EtatConnexionServeurPrincipal = 0;
  // 0 for relays; 1 and 2 choose the refusal texts of other server kinds.
  uint8_t CodeAcces = 0;
  std::array<bool, 3> IndicateursPublication{};

  friend bool operator==(const TypeEtatServeurAdministre&,
                         const TypeEtatServeurAdministre&) = default;
};

struct TypeStatutServeurAdministre {
  String NomIcone;  // empty: no diode
  String Texte;
};

// The managed server's subscribers (the server bar): its start signalled, its state or its labels
// changed.
KZ_INTERFACE_INVOCABLE(IAbonneGestionServeurAdministre, "{3E8C5B1D-0A47-4F92-8D6E-B27C9A41F05D}",
                       IInterface, (SurSignalement, void, (Const, IPtr<IInterface>, AGestion)),
                       (SurChangementEtat, void, (Const, IPtr<IInterface>, AGestion)),
                       (SurModificationLibelles, void, (Const, IPtr<IInterface>, AGestion)));

// The login's events on a managed server. ASurVerrouillage: the logout comes from a lock.
KZ_INTERFACE_INVOCABLE(IAbonneEvenementLoginServeurAdministre,
                       "{9D41F6A2-5C3E-4B8F-A017-6E2D8C95B3A4}", IInterface,
                       (SurMemorisationLogin, void, (Const, TypeLoginOffusque, ALogin)),
                       (SurServeurBaseUtilisateursPret, void),
                       (SurReussiteLogin, void, (Const, TypeLoginOffusque, ALoginOffusque),
                        (Const, TGUID, AIdSession), (Valeur, uint32_t, AIdentUtilisateur)),
                       (SurDeLogin, void, (Valeur, bool, ASurVerrouillage)));

class IGestionServeurAdministre : public IInterface {
 public:
  static constexpr TGUID IID{"{F27A0C93-61D8-4E5B-9B3C-0D4E8A7F1C26}"};
  using Parent = IInterface;

  // Of IAbonneGestionServeurAdministre.
  virtual IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() = 0;
};

// The console's object for one administered server, local or at a distance: its application's
// identity and labels, the user sessions opened on it, the credentials of the last login kept
// obfuscated for one silent login again, the progress windows it opens in the console, its state
// record and status diode, and its connection action. The connection itself and the server's kind
// are the derived classes'.
//
// Created locked, not connected, refreshing off.
//
// Thread: main thread.
class TGestionServeurAdministre
    : public TImplemente<TEntiteAdministrable, IGestionServeurAdministre> {
 public:
  KZ_CLASSE(TGestionServeurAdministre, TEntiteAdministrable)
  // The action group of ActionConnexion.
  static constexpr uint8_t kGroupeActionConnexion = 42;

  IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() override { return FInvocateurAbonnes; }
  // Of IAbonneEvenementLoginServeurAdministre.
  const IPtr<IInvocateurMultipleInterface>& GetInvocateurEvenementsLogin() const {
    return FInvocateurEvenementsLogin;
  }

  // The proxy of the server's service of that GUID; "Service non recensé %s" when it has none.
  IPtr<IInterface> GetService(const TGUID& AGuid);
  template <Interface I>
  IPtr<I> GetService() {
    return As<I>(GetService(I::IID));
  }
  // False, and null, when the server publishes no such service or is not connected.
  virtual bool TryGetService(const TGUID& AGuid, IPtr<IInterface>& AService) = 0;

  // Both set, and the subscribers told, when either differs.
  void AffecterLibelles(StringView ANom, StringView ADescriptif);
  // Both set, nobody told: the registry's copy of the server's own record.
  void DefinirLibelles(StringView ANom, StringView ADescriptif) {
    FNom = String(ANom);
    FDescriptif = String(ADescriptif);
  }
  // Once logged in, the labels typed in "Saisie des libellés du serveur" go to the server, which
  // tells them back; the server's refusal is shown.
  void SaisirLibelles();
  // Kept obfuscated until extracted or locked; an empty text clears its value.
  void MemoriserCredits(StringView ALogin, StringView AMotDePasse);
  // The clear texts once, both values cleared then; false and empty texts unless both are kept.
  bool ExtraireCredits(String& ALogin, String& AMotDePasse);
  // The application's identity again, with that version, platform and country.
  void AffecterVersion(const TypeVersion& AVersion, TypePlateforme APlateforme,
                       TypePaysDistribution APays);

  // The server's progress windows, by their identifier; a window given under a known identifier
  // replaces the former one.
  bool GetProgression(const TGUID& AIdentifiant, IPtr<IProgression>& AProgression) const;
  void AjouterProgression(const TGUID& AIdentifiant, IPtr<IProgression> AProgression);
  void RetirerProgression(const TGUID& AIdentifiant);
  // One of them shows.
  bool ProgressionVisible() const;
  // Each hidden; one that cannot hide any more is left as it is.
  void MasquerProgressions();

  // Locking tells the login's subscribers (SurDeLogin), closes the current session and forgets
  // the credentials kept.
  void SetVerrouille(bool AValeur) override;
  bool EstAccessible() override { return GetEtat().Connecte; }
  // By access code: 0 nothing (relays), 2 the refusal text, 1 the local refusal text for a
  // server on this machine, else the page of an unreachable server.
  String GetMessageHTML() override;

  // The record of now; the subscribers are told SurChangementEtat when it differs from the
  // previous one in other bytes than CodeAcces.
  virtual TypeEtatServeurAdministre GetEtat();
  virtual TypeStatutServeurAdministre GetStatut();
  // The two page options; both on.
  virtual void GetOptionsPages(bool& AOption1, bool& AOption2);
  virtual bool ArretServiceToujoursPossible() { return false; }

  const TypeVersion& GetVersionMillesime() const { return FVersionMillesime; }
  // The server's executable, for a server on this machine; empty otherwise.
  const String& GetCheminExe() const { return FCheminExe; }
  void SetCheminExe(StringView AChemin) { FCheminExe = String(AChemin); }
  const IPtr<IAttente>& GetAttente() const { return FAttente; }
  bool GetAvecCreationSuperAdministrateur() const { return FAvecCreationSuperAdministrateur; }
  const IPtr<IInformationApplication>& GetInformationServeurDeclaree() const {
    return FInformationServeurDeclaree;
  }
  const IPtr<IGestionSessionsUtilisateurs>& GetSessions() const { return FSessions; }
  const TypeEtatServeurAdministre& GetEtatPrecedent() const { return FEtatPrecedent; }
  TAction* GetActionConnexion() const { return FActionConnexion; }
  const TypeLoginOffusque& GetLoginStocke() const { return FLoginStocke; }
  const TypeMotDePasseOffusque& GetMotDePasseStocke() const { return FMotDePasseStocke; }

 protected:
  // AGenreApplication: the kind of the administered application (GAI_Vevezo for relays).
  TGestionServeurAdministre(IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
                            IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere,
                            IPtr<IInformationApplication> AInformationDeclaree,
                            bool AAvecCreationSuperAdministrateur, StringView ANomIcone,
                            StringView ANomIconeGrande, TypeGenreApplicationVesk AGenreApplication,
                            IPtr<IAttente> AAttente);

  // The session factories of the server's kind, on FSessions.
  virtual void EnregistrerFabriquesSessions() = 0;
  virtual void MettreAJourActionConnexion(TObject* ASender) = 0;
  virtual void ExecuterActionConnexion(TObject* ASender) = 0;
  virtual std::array<bool, 3> GetIndicateursPublication() = 0;
  virtual uint8_t GetCodeAcces() = 0;
  virtual uint8_t GetEtatConnexionServeurPrincipal() = 0;
  virtual String GetTexteAccesRefuse() = 0;
  virtual String GetTexteAccesRefuseLocal() = 0;

  void AfterConstruction() override;
  void TerminerEntite() override;

  // Bytes 2 to 6 of AEtat from the server's kind, then the comparison with the previous record.
  TypeEtatServeurAdministre CompleterEtat(TypeEtatServeurAdministre AEtat);

 private:
  String PageServeurInaccessible() const;

  TypeVersion FVersionMillesime;
  IPtr<IAttente> FAttente;
  TypeLoginOffusque FLoginStocke;
  TypeMotDePasseOffusque FMotDePasseStocke;
  bool FAvecCreationSuperAdministrateur;
  IPtr<IGestionSessionsUtilisateurs> FSessions;
  TypeEtatServeurAdministre FEtatPrecedent;
  IPtr<IInvocateurMultipleInterface> FInvocateurAbonnes;
  std::map<TGUID, IPtr<IProgression>> FProgressions;
  String FCheminExe;
  TAction* FActionConnexion = nullptr;  // owned
  IPtr<IInformationApplication> FInformationServeurDeclaree;
  IPtr<IInvocateurMultipleInterface> FInvocateurEvenementsLogin;
};
