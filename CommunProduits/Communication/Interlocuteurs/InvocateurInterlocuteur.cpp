/*
 * Gives an invoker's calls a serialisation context that names their target, and reads that target
 * back. ContexteVers stores the id in a child of the interlocutor's context, and IdCibleContexte
 * looks it up under the same name.
 */
#include "CommunProduits/Communication/Interlocuteurs/InvocateurInterlocuteur.h"

#include "CommunProduits/Serialisation/ContexteSerialisation.h"

namespace {

class TCibleAppelInterlocuteur : public TImplemente<TObjetInterfacable, ICibleAppelInterlocuteur> {
 public:
  KZ_CLASSE(TCibleAppelInterlocuteur, TObjetInterfacable)
  explicit TCibleAppelInterlocuteur(const TGUID& AIdCible)
      : TImplemente(true), FIdCible(AIdCible) {}

  TGUID GetIdCible() override { return FIdCible; }

 private:
  TGUID FIdCible;
};

}  // namespace

TGUID IdCibleContexte(IContexteSerialisation& AContexte) {
  IPtr<IInterface> valeur;
  // The null GUID comes back both when nothing is held under the name and when the value held does
  // not offer ICibleAppelInterlocuteur.
  if (!AContexte.TryGetInterface(kNomCibleContexte, valeur)) return TGUID();
  const IPtr<ICibleAppelInterlocuteur> cible = Supports<ICibleAppelInterlocuteur>(valeur);
  return cible ? cible->GetIdCible() : TGUID();
}

IPtr<IContexteSerialisation> TInvocateurInterlocuteur::ContexteVers(const TGUID& AIdCible) {
  // The interlocutor makes a new context when its parent changes or it deactivates.
  IPtr<IContexteSerialisation> parent = FInterlocuteur->GetContexteSerialisation();
  // Only the parent's address is compared, not AIdCible. FContexteInterlocuteur keeps the old
  // parent alive, so a new context cannot reuse its address and pass for it.
  if (!FContexteCible || parent.get() != FContexteInterlocuteur.get()) {
    auto contexte = CreerReference<IContexteSerialisation, TContexteSerialisation>(parent);
    auto cible = CreerReference<ICibleAppelInterlocuteur, TCibleAppelInterlocuteur>(AIdCible);
    contexte->SetInterface(kNomCibleContexte, cible.get());
    // Both fields change only once the child is complete, so an exception above leaves the former
    // pair intact.
    FContexteInterlocuteur = std::move(parent);
    FContexteCible = std::move(contexte);
  }
  return FContexteCible;
}
