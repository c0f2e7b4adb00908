#pragma once

// The invokers that carry a proxy's calls to other interlocutors through the caller's own
// interlocutor, as requests. Thread: the application's.

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"

// The peer an invoker's calls go to, held by the serialisation context of those calls under
// kNomCibleContexte: a callback parameter written into a call then awaits that peer only.
class ICibleAppelInterlocuteur : public IInterface {
 public:
  static constexpr TGUID IID{"{3F0E6B1C-7A52-4C8D-9E14-2B5D8A6C0F37}"};
  using Parent = IInterface;

  virtual TGUID GetIdCible() = 0;
};

inline constexpr char16_t kNomCibleContexte[] = u"IdCible";

// The peer AContexte's calls go to; the null GUID (any peer) when it names none.
TGUID IdCibleContexte(IContexteSerialisation& AContexte);

// Base of the invokers: the interlocutor the calls leave through, the client kind announced to
// the peer, and whether calls expect no answer.
class TInvocateurInterlocuteur : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  KZ_CLASSE(TInvocateurInterlocuteur, TObjetInterfacable)

  TInvocateurInterlocuteur(IPtr<IInterlocuteur> AInterlocuteur, uint32_t ATypeClient,
                           bool ASansReponse)
      : TImplemente(true),
        FInterlocuteur(std::move(AInterlocuteur)),
        FTypeClient(ATypeClient),
        FSansReponse(ASansReponse) {}

  uint32_t TypeDeClient() override { return FTypeClient; }
  bool EstSansReponse() override { return FSansReponse; }
  // The interlocutor's.
  IPtr<IContexteSerialisation> GetContexteSerialisation() override {
    return FInterlocuteur->GetContexteSerialisation();
  }

  const IPtr<IInterlocuteur>& GetInterlocuteur() const { return FInterlocuteur; }

 protected:
  // A child of the interlocutor's context that also holds AIdCible; kept while the interlocutor
  // keeps its context. AIdCible must be the same at every call.
  IPtr<IContexteSerialisation> ContexteVers(const TGUID& AIdCible);

 private:
  IPtr<IInterlocuteur> FInterlocuteur;
  uint32_t FTypeClient;
  bool FSansReponse;
  IPtr<IContexteSerialisation> FContexteInterlocuteur;  // the parent of FContexteCible
  IPtr<IContexteSerialisation> FContexteCible;
};
