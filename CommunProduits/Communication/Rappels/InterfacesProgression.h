#pragma once

// Progress displays: a gauge with texts, bounds and an interruption flag (IProgression), the
// factory a program makes them with (IFabriqueProgression), and the wait-window factory they
// drive, one window per gauge identifier, which may live in another process
// (IFabriqueProgressionAsync).

#include <cstdint>

#include "CommunProduits/Base/Geometrie.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

enum class TKzPatienceOption : uint8_t {
  KzPOAvecInterruption,
  KzPOInfinie,
  KzPODecroissant,
  KzPOInfoSecondaire,
  KzPOPourcentageProgression,
  KzPOChiffreProgression,
  KzPOAfficherRestant,
  KzPOForcerProcessMessage
};
KZ_DECRIRE_ENUMERATION(TKzPatienceOption, KzPOAvecInterruption, KzPOInfinie, KzPODecroissant,
                       KzPOInfoSecondaire, KzPOPourcentageProgression, KzPOChiffreProgression,
                       KzPOAfficherRestant, KzPOForcerProcessMessage)
// One byte, bit n for the n-th option.
using TKzPatienceOptions = TEnsembleDe<TKzPatienceOption>;

KZ_INTERFACE_INVOCABLE(
    IFabriqueProgressionAsync, "{894EF628-A664-48B0-9B11-8D16CFE8ECC8}", IInterface,
    (Instancier, void, (Const, TGUID, AIdentifiant), (Valeur, TKzPatienceOptions, AOptions),
     (Const, String, ACaption)),
    (Liberer, void, (Const, TGUID, AIdentifiant)), (Afficher, void, (Const, TGUID, AIdentifiant)),
    (Masquer, void, (Const, TGUID, AIdentifiant)),
    (SetChangeTitre, void, (Const, TGUID, AIdentifiant), (Const, String, ATexte)),
    (SetTexteInfo, void, (Const, TGUID, AIdentifiant), (Const, String, ATexte)),
    (SetValeur, void, (Const, TGUID, AIdentifiant), (Valeur, int32_t, AValeur)),
    (SetValeurMin, void, (Const, TGUID, AIdentifiant), (Valeur, int32_t, AValeurMin)),
    (SetValeurMax, void, (Const, TGUID, AIdentifiant), (Valeur, int32_t, AValeurMax)),
    (SetOptions, void, (Const, TGUID, AIdentifiant), (Valeur, TKzPatienceOptions, AOptions)));

// Offered only by a factory of the same process: what a window tells back.
class IFabriqueProgressionAsyncLocale : public IFabriqueProgressionAsync {
 public:
  static constexpr TGUID IID{"{A16925AC-5AF5-4EB9-A1DC-C386ED34862B}"};
  using Parent = IFabriqueProgressionAsync;

  virtual bool Interruption(const TGUID& AIdentifiant) = 0;
  virtual void NettoyerInterruption(const TGUID& AIdentifiant) = 0;
  virtual TRect GetScreenRect(const TGUID& AIdentifiant) = 0;

 protected:
  ~IFabriqueProgressionAsyncLocale() = default;
};

class IProgression : public IInterface {
 public:
  static constexpr TGUID IID{"{6690DAC9-3298-4B0B-85A8-3BD4688EC613}"};
  using Parent = IInterface;

  virtual bool Interruption() = 0;
  virtual void NettoyerInterruption() = 0;
  virtual void SetChangeTitre(const String& ATexte) = 0;
  virtual void SetTexteInfo(const String& ATexte) = 0;
  virtual int32_t GetValeur() = 0;
  virtual void SetValeur(int32_t AValeur) = 0;
  virtual int32_t GetValeurMin() = 0;
  virtual void SetValeurMin(int32_t AValeurMin) = 0;
  virtual int32_t GetValeurMax() = 0;
  virtual void SetValeurMax(int32_t AValeurMax) = 0;
  virtual void Avancer(int32_t APas) = 0;
  virtual TKzPatienceOptions GetOptions() = 0;
  virtual void SetOptions(TKzPatienceOptions AOptions) = 0;
  virtual bool GetVisible() = 0;
  virtual TRect GetScreenRect() = 0;
  virtual void Afficher() = 0;
  virtual void Masquer() = 0;

 protected:
  ~IProgression() = default;
};

// What a method takes to drive a wait window of its caller: an IFabriqueProgression parameter
// travels as the IFabriqueProgressionAsync behind it.
class IFabriqueProgression : public IInterface {
 public:
  static constexpr TGUID IID{"{33FEF2AC-6559-4444-9872-F302E9D9EC63}"};
  using Parent = IInterface;

  virtual IPtr<IFabriqueProgressionAsync> GetFabriqueAsync() = 0;
  virtual IPtr<IProgression> Creer(TKzPatienceOptions AOptions, const String& ACaption) = 0;

 protected:
  ~IFabriqueProgression() = default;
};

// Every IFabriqueProgression parameter of a remotely callable method travels as a progress
// factory (TSerialisateurFabriqueProgression).
template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<IPtr<IFabriqueProgression>>(
    IFournisseurSerialisateurs* AFournisseur);
