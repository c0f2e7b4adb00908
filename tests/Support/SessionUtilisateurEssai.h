#pragma once

// A user session reduced to what identities and fillers use: the identity it owns, its state
// flags and its extensions. The rest answers as a fresh, valid, empty session.

#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Securite/Droits/Qui.h"
#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"

class TSessionUtilisateurEssai final : public TImplemente<TObjetInterfacable, ISessionUtilisateur> {
 public:
  KZ_CLASSE(TSessionUtilisateurEssai, TObjetInterfacable)

  TSessionUtilisateurEssai(TPossede<TQui> AQui, uint8_t ADrapeaux)
      : TImplemente(true), FQui(std::move(AQui)), FDrapeaux(ADrapeaux) {}

  TQui* GetQui() override { return FQui.get(); }
  uint8_t GetDrapeaux() override { return FDrapeaux; }
  TypeAcces GetAcces() override { return Acces; }
  void SetAcces(TypeAcces AAcces) override { Acces = AAcces; }
  void AjouterExtension(const TGUID& AGuid, const IPtr<IInterface>& AExtension) override {
    Extensions.AjouterExtension(AGuid, AExtension);
  }

  void NotifierExtensions() override {}
  void Invalider() override {}
  void Revalider(const TGUID&, const TGUID&, const TypeDescripteurSession&) override {}
  void RelancerRemplisseurs() override {}
  TypeGenreSession GetGenre() override { return gsClientExecutable; }
  TypeIdSession GetIdSession() override { return {}; }
  TGUID GetIdInterlocuteur() override { return {}; }
  void SetIdInterlocuteur(const TGUID&) override {}
  TDateTime GetHeureCreation() override { return {}; }
  bool EstInvalideeAvant(int64_t) override { return false; }
  int32_t GetValeurAssociee() override { return 0; }
  bool EstValide() override { return true; }
  void Marquer() override {}
  void AjouterDrapeau(uint8_t) override {}
  void AjouterExtensionTemporaire(const TGUID&, const IPtr<IInterface>&) override {}
  void SupprimerExtensionTemporaire(IInterface*) override {}
  TDictExtensionsParcourable& GetExtensions() override { return Extensions; }
  TDictExtensionsParcourable& GetExtensionsTemporaires() override { return FTemporaires; }
  void ViderExtensionsTemporaires() override {}
  bool GetInformations(TGUID&, IPtr<IInterface>&) override { return false; }
  TypeDescripteurSession GetDescripteur() override { return {}; }
  std::vector<IPtr<IInterface>> GetDroits() override { return {}; }
  TGUID GetJetonReconnexion() override { return {}; }
  IPtr<ISessionUtilisateur> DepilerSession() override { return nullptr; }
  void EmpilerSession(const IPtr<ISessionUtilisateur>&) override {}
  int32_t NombreSessionsEmpilees() override { return 0; }
  void ReinitialiserHeureCreation() override {}
  bool ConnaitExtension(const TGUID& AGuid) override { return Extensions.Connait(AGuid); }
  bool TryGetExtension(const TGUID& AGuid, IPtr<IInterface>& AExtension) override {
    return Extensions.TryGetNonType(AGuid, AExtension);
  }

  TDictExtensionsParcourable Extensions;
  TypeAcces Acces = TypeAcces::Nul;

 private:
  TPossede<TQui> FQui;
  const uint8_t FDrapeaux;
  TDictExtensionsParcourable FTemporaires;
};
