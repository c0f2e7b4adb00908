#pragma once

// The user session: the server-side record of one party that works with a server. Only the
// session registry creates sessions. Thread: the application's; nothing is locked.

#include <cstdint>
#include <vector>

#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Securite/Droits/RemplisseurSessionUtilisateur.h"
#include "CommunProduits/ServicesServeur/TraceurSessionsUtilisateurs.h"

// A persistent extension that wants to hear of each database load.
class IDroitAbonneChargementBase : public IInterface {
 public:
  static constexpr TGUID IID{"{6A32F0F6-81E5-4E69-90A1-BA22B518D103}"};
  using Parent = IInterface;

  virtual void SurChargementBase() = 0;
};

// An extension that wants to hear NotifierExtensions.
class IExtensionSessionNotifiable : public IInterface {
 public:
  static constexpr TGUID IID{"{709839F0-B72A-422A-8FB5-03C28C22B657}"};
  using Parent = IInterface;

  virtual void Notifier() = 0;
};

// "Applicative", "ClientExecutable", "ClientHttp", "ApiRest"; "???" for any other value.
String NomGenreSession(TypeGenreSession AGenre);

class TSessionUtilisateur final : public TImplemente<TObjetInterfacable, ISessionUtilisateur> {
 public:
  KZ_CLASSE(TSessionUtilisateur, TObjetInterfacable)

  // A null AJetonReconnexion draws a new token. The fillers that concern the session are applied
  // at once; those not ready yet wait for RelancerRemplisseurs.
  TSessionUtilisateur(TypeGenreSession AGenre, const TypeIdSession& AIdSession,
                      const TGUID& AJetonReconnexion, std::vector<IPtr<IInterface>> ADroits,
                      const TGUID& AIdInterlocuteur, TPossede<TQui> AQui,
                      const TypeDescripteurSession& ADescripteur,
                      std::vector<IPtr<IRemplisseurSessionUtilisateur>> ARemplisseurs,
                      int32_t AValeurAssociee, uint8_t ADrapeaux);

  // The process-wide tracer of every session; null: no tracing. Held until finalisation, so that
  // a session outliving its registry never reaches a freed tracer.
  static void DefinirTraceur(IPtr<ITraceurSessionsUtilisateurs> ATraceur);
  static void Finaliser();

  TQui* GetQui() override;
  uint8_t GetDrapeaux() override { return FDrapeaux; }
  TypeAcces GetAcces() override { return FAcces; }
  void SetAcces(TypeAcces AAcces) override { FAcces = AAcces; }
  void AjouterExtension(const TGUID& AGuid, const IPtr<IInterface>& AExtension) override;
  void NotifierExtensions() override;
  void Invalider() override;
  void Revalider(const TGUID& AJetonReconnexion, const TGUID& AIdInterlocuteur,
                 const TypeDescripteurSession& ADescripteur) override;
  void RelancerRemplisseurs() override;
  TypeGenreSession GetGenre() override;
  TypeIdSession GetIdSession() override { return FIdSession; }
  TGUID GetIdInterlocuteur() override;
  void SetIdInterlocuteur(const TGUID& AId) override;
  TDateTime GetHeureCreation() override;
  bool EstInvalideeAvant(int64_t ATick) override;
  int32_t GetValeurAssociee() override;
  bool EstValide() override { return FEtat == kValide; }
  void Marquer() override { FEtat = kMarquee; }
  void AjouterDrapeau(uint8_t ADrapeau) override;
  void AjouterExtensionTemporaire(const TGUID& AGuid, const IPtr<IInterface>& AExtension) override;
  void SupprimerExtensionTemporaire(IInterface* AExtension) override;
  TDictExtensionsParcourable& GetExtensions() override;
  TDictExtensionsParcourable& GetExtensionsTemporaires() override;
  void ViderExtensionsTemporaires() override;
  bool GetInformations(TGUID& AGuid, IPtr<IInterface>& AInformations) override;
  TypeDescripteurSession GetDescripteur() override;
  std::vector<IPtr<IInterface>> GetDroits() override;
  TGUID GetJetonReconnexion() override { return FJetonReconnexion; }
  IPtr<ISessionUtilisateur> DepilerSession() override;
  void EmpilerSession(const IPtr<ISessionUtilisateur>& ASession) override;
  int32_t NombreSessionsEmpilees() override { return static_cast<int32_t>(FPileSessions.size()); }
  void ReinitialiserHeureCreation() override;
  bool ConnaitExtension(const TGUID& AGuid) override;
  bool TryGetExtension(const TGUID& AGuid, IPtr<IInterface>& AExtension) override;

 protected:
  ~TSessionUtilisateur() override;

 private:
  static constexpr int32_t kInvalide = 0;
  static constexpr int32_t kMarquee = 1;
  static constexpr int32_t kValide = 2;

  // Raises "Session invalide" while invalid.
  void VerifierValidite();
  // Applies AListe in order; returns the fillers concerned but not ready.
  std::vector<IPtr<IRemplisseurSessionUtilisateur>> AppliquerRemplisseurs(
      const std::vector<IPtr<IRemplisseurSessionUtilisateur>>& AListe);

  static IPtr<ITraceurSessionsUtilisateurs> FTraceur;

  TypeGenreSession FGenre;
  TypeIdSession FIdSession;
  std::vector<IPtr<IInterface>> FDroits;
  TGUID FIdInterlocuteur;
  int64_t FHeureCreation;
  int64_t FInvalideDepuis = 0;
  int32_t FEtat = kValide;
  int32_t FValeurAssociee;
  TGUID FJetonReconnexion;
  TDictExtensionsParcourable FExtensions;
  TDictExtensionsParcourable FExtensionsTemporaires;
  std::vector<IPtr<IDroitAbonneChargementBase>> FAbonnesChargementBase;
  TPossede<TQui> FQui;
  uint8_t FDrapeaux;
  TypeAcces FAcces = TypeAcces::Nul;
  TypeDescripteurSession FDescripteur;
  std::vector<IPtr<IRemplisseurSessionUtilisateur>> FRemplisseursEnAttente;
  std::vector<IPtr<ISessionUtilisateur>> FPileSessions;
  std::vector<IPtr<IRemplisseurSessionUtilisateur>> FRemplisseurs;
};
