#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Internet/AdressesEMail.h"
#include "CommunProduits/Internet/CourrierSmtp.h"
#include "CommunProduits/Internet/ParametresSmtp.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Serialisation/Resultats.h"

// The interfaces through which mail is converted, protected and sent, in their documented slot
// order. The SMTP sending methods implement IMethodeEnvoiEMail.

class IProgression;
class TCustomTraceur;
class TObjetMime;

// The mails of a batch, each a TCourrierHtml; not owned.
using TypeListeCourriers = std::span<TObjetMime* const>;

class ICallbackEMail : public IInterface {
 public:
  static constexpr TGUID IID{"{149053CA-C0B6-4DBD-970D-5B08CA2F3704}"};
  using Parent = IInterface;

  // A sending has ended.
  virtual void SurFinEnvoi(IResultat* AResultat, StringView ATrace) = 0;
};

class IMethodeEnvoiEMail : public IInterface {
 public:
  static constexpr TGUID IID{"{FFE91A49-CAE6-40B0-9B7D-AE6BBDB2EC1A}"};
  using Parent = IInterface;

  virtual void EnvoyerCourriers(IPtr<IResultat>& AResultat, const TypeCourriersSmtp& ACourriers,
                                ICallbackEMail* ACallback, bool APrioritaire) = 0;
  // The person the method sends for; empty when it sends as the account itself.
  virtual TypeNomEtAdresseEMail GetExpediteur() = 0;
  virtual bool EstPrete() = 0;
  virtual void DemanderInterruption(StringView ARaison) = 0;
  // May be null.
  virtual void SetProgression(IProgression* AProgression) = 0;
  // May be null; not owned.
  virtual void SetTraceur(TCustomTraceur* ATraceur) = 0;
};

class IConvertisseurEMail : public IInterface {
 public:
  static constexpr TGUID IID{"{66B23102-31BF-47B3-9B2F-9743944DCC2B}"};
  using Parent = IInterface;

  // One record per mail, in order; each mail is emptied of its parts once converted.
  virtual TypeCourriersSmtp Convertir(TypeListeCourriers ACourriers,
                                      const TypeNomEtAdresseEMail& AExpediteur,
                                      bool AInhiberCopieCourrier) = 0;
};

class IInstanciateurConvertisseurEMail : public IInterface {
 public:
  static constexpr TGUID IID{"{3C78306B-520B-4703-A6D7-EA2EC810B67A}"};
  using Parent = IInterface;

  virtual IPtr<IConvertisseurEMail> Instancier(const TypeParametresSmtp& AParametres) = 0;
};

class IConstructeurMethodeEnvoiEMail : public IInterface {
 public:
  static constexpr TGUID IID{"{C8E97CDF-CCF2-4367-9028-43B11ECFF2F9}"};
  using Parent = IInterface;

  virtual bool AccepteParametres(const TypeParametresSmtp& AParametres) = 0;
  virtual IPtr<IMethodeEnvoiEMail> ConstruireMethode(const TypeParametresSmtp& AParametres) = 0;
};

class IProtectionEnvoi : public IInterface {
 public:
  static constexpr TGUID IID{"{4135A525-A2B4-4F97-949E-576D42896ECA}"};
  using Parent = IInterface;

  virtual bool Autoriser() = 0;
  // Set before asking, cleared after; the mails must outlive the question.
  virtual void SetCourriers(TypeListeCourriers ACourriers) = 0;
};

class IInstanciateurProtectionEnvoi : public IInterface {
 public:
  static constexpr TGUID IID{"{B79481BC-0DC8-4429-8B27-AAD687BCB41E}"};
  using Parent = IInterface;

  // Null when the account needs no protection.
  virtual IPtr<IProtectionEnvoi> Instancier(const TypeParametresSmtp& AParametres) = 0;
};

class IGestionnaireMethodeEnvoiEMail : public IInterface {
 public:
  static constexpr TGUID IID{"{958CE568-CB88-40A3-9083-663F9615BDC1}"};
  using Parent = IInterface;

  // Null when no constructor accepts the parameters.
  virtual IPtr<IMethodeEnvoiEMail> ConstruireMethodeEnvoi(
      const TypeParametresSmtp& AParametres) = 0;
  virtual IPtr<IConvertisseurEMail> ConstruireConvertisseur(
      const TypeParametresSmtp& AParametres) = 0;
  // Null without a protection factory, or when it gives none.
  virtual IPtr<IProtectionEnvoi> ConstruireProtection(const TypeParametresSmtp& AParametres) = 0;
  virtual void AjouterConstructeur(IConstructeurMethodeEnvoiEMail* AConstructeur) = 0;
};

class IResultatEnvoiCourriersHtml : public IInterface {
 public:
  static constexpr TGUID IID{"{E70DECF3-9552-4D84-996C-45F0BE445CBE}"};
  using Parent = IInterface;

  virtual int32_t GetNombreEnvoyes() = 0;
  virtual int32_t GetNombreEchecs() = 0;
  // Sorted, each once.
  virtual std::vector<String> GetDestinatairesEnErreur() = 0;
};

class IStrategieConfigSmtp : public IInterface {
 public:
  static constexpr TGUID IID{"{5561D608-289D-4256-887F-B3E94DF970DE}"};
  using Parent = IInterface;

  virtual TypeConfigSmtp LireConfigSmtp() = 0;
  virtual void EcrireConfigSmtp(const TypeConfigSmtp& AConfig) = 0;
};

class IStrategieComptesExpediteur : public IInterface {
 public:
  static constexpr TGUID IID{"{B9F4AF6A-ADEF-4E60-9D8F-17664A1ED5DD}"};
  using Parent = IInterface;

  virtual TypeComptesExpediteur LireComptesExpediteur() = 0;
  virtual void EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) = 0;
};

// What a sender of mail receives.
struct TypeParametresEmail {
  IPtr<IMethodeEnvoiEMail> MethodeEnvoiEMail;
  IPtr<IConvertisseurEMail> ConvertisseurEMail;
  // May be null.
  IPtr<IProtectionEnvoi> ProtectionEnvoi;

  // Unless a sending method is there and ready.
  bool ParametresIncomplets() const { return !MethodeEnvoiEMail || !MethodeEnvoiEMail->EstPrete(); }
  void Verifier() const {
    if (ParametresIncomplets()) LeverParametresEnvoiIncomplets();
  }
};
