#pragma once

// The notices of the connection re-establishment mode: entered, with the longest it may last, and
// left, with the reason. Subscribers join the multicast invoker of
// IAbonneGestionRetablissementConnexion_ that runs the re-establishment. Thread: the
// application's.

#include <cstdint>

#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// Why the re-establishment mode ended.
enum class TypeRaisonSortieModeRetablissementConnexion : uint8_t {
  RSMRC_Connecte,
  RSMRC_ReconnexionImpossible,
  RSMRC_AbandonUtilisateur
};
KZ_DECRIRE_ENUMERATION(TypeRaisonSortieModeRetablissementConnexion, RSMRC_Connecte,
                       RSMRC_ReconnexionImpossible, RSMRC_AbandonUtilisateur)

// What the subscribers receive with each notice; its operation comes with the code that runs the
// re-establishment.
class IInfosRetablissementConnexion : public IInterface {
 public:
  static constexpr TGUID IID{"{740D4C7A-3961-4E96-A3A5-6364137EB913}"};
  using Parent = IInterface;
};

KZ_INTERFACE_INVOCABLE(IAbonneGestionRetablissementConnexion_,
                       "{6F08245F-C64A-4945-979A-0F06F4506120}", IInterface,
                       (SurEntreeModeRetablissementConnexion, void,
                        (Const, IPtr<IInfosRetablissementConnexion>, AInfosRetablissementConnexion),
                        (Valeur, int32_t, ANbMaxSecondes)),
                       (SurSortieModeRetablissementConnexion, void,
                        (Valeur, TypeRaisonSortieModeRetablissementConnexion, ARaison),
                        (Const, IPtr<IInfosRetablissementConnexion>,
                         AInfosRetablissementConnexion)));

class IAbonneGestionRetablissementConnexion : public IAbonneGestionRetablissementConnexion_ {
 public:
  static constexpr TGUID IID{"{1D73D31A-D006-42E2-BE9F-C44265289EBD}"};
  using Parent = IAbonneGestionRetablissementConnexion_;

  // Leaves the source's subscribers; the source stays known.
  virtual void Desabonner() = 0;
};

// Base of the subscribers: descendants implement both notices. Subscribed from its creation to
// Desabonner, during which it and its source hold each other.
class TAbonneGestionRetablissementConnexion
    : public TImplemente<TObjetInterfacable, IAbonneGestionRetablissementConnexion> {
 public:
  KZ_CLASSE(TAbonneGestionRetablissementConnexion, TObjetInterfacable)

  // ASource may be null: then the object subscribes nowhere.
  explicit TAbonneGestionRetablissementConnexion(IPtr<IInvocateurMultipleInterface> ASource);

  void Desabonner() override;

 private:
  IPtr<IInvocateurMultipleInterface> FSource;
};
