#pragma once

// The surveillance of the interlocutors through which clients are seen: when a watched
// interlocutor goes, every subscriber hears each identifier that depended on it. The relay
// implements it; the user sessions watch through it.

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// Local only: its GUID never travels.
KZ_INTERFACE_INVOCABLE(IAbonneDeconnexions, "{2037BA12-CA7F-4091-8101-7B033046351D}", IInterface,
                       (SurSuppressionIdentifiantImageClient, void,
                        (Const, TGUID, AIdInterlocuteur),
                        (Const, IPtr<IInterlocuteur>, AInterlocuteur)));

class IGestionDeconnexions : public IInterface {
 public:
  static constexpr TGUID IID{"{8F10641A-F5DF-46BA-BAC2-35453C1256CB}"};
  using Parent = IInterface;

  // Starts or extends the watch of AInterlocuteur for AIdSource; AContexte says why, for traces.
  virtual void DemarrerSurveillance(const TGUID& AIdSource,
                                    const IPtr<IInterlocuteur>& AInterlocuteur,
                                    StringView AContexte) = 0;
  // Withdraws one request for AIdSource.
  virtual void ArreterSurveillance(const TGUID& AIdSource, const TGUID& AIdInterlocuteur,
                                   StringView AContexte) = 0;
  // The subscribers' invoker: GetInvocateurDe<IAbonneDeconnexions>() reaches them all.
  virtual IPtr<IInvocateurMultipleInterface> GetAbonnesDeconnexions() = 0;
  // Ends every watch; nothing may be called after it.
  virtual void Finaliser() = 0;
};
