/*
 * Resolves the names met during serialisation against one database. The constructor registers the
 * fixed objects, and TryGetObjet tries the data items before them.
 */
#include "relay/utilisateurs/ContexteSerialisationNetBase.h"

#include "CommunProduits/ServicesServeur/GestionDonneesAnnexesSession.h"
#include "relay/base/NetBase.h"

TContexteSerialisationNetBase::TContexteSerialisationNetBase(
    const IPtr<IGestionSessionsUtilisateurs>& AGestionSessions, TNetBase& ANetBase)
    : TContexteSerialisation(nullptr), FNetBase(ANetBase) {
  if (AGestionSessions) SetInterface(kNomContexteGestionSessions, AGestionSessions.get());
  SetObjet(u"NetBase", &ANetBase);
  SetObjet(u"BaseXi", ANetBase.GetBaseXi());
}

bool TContexteSerialisationNetBase::TryGetObjet(const String& ANom, TObject*& AObjet) {
  // A data item named like a registered object hides it. An item that is not a TObject counts as
  // not found, and the search goes on.
  if (const IPtr<INetDonnee> donnee = FNetBase.NetDonneeParNom(ANom)) {
    if (auto* objet = dynamic_cast<TObject*>(donnee.get())) {
      AObjet = objet;
      return true;
    }
  }
  return TContexteSerialisation::TryGetObjet(ANom, AObjet);
}
