/*
 * Derives the service identifier from two names joined without a separator. Nothing is stored:
 * each call computes it again, so it stays the same only as long as both names do.
 */
#include "relay/connexions/FournisseurIdentServiceBrx.h"

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"

TFournisseurIdentServiceBrx::TFournisseurIdentServiceBrx(const IPtr<IContexteExecution>& AContexte,
                                                         std::function<String()> ANomMachine)
    : TImplemente(true),
      FContexte(AContexte),
      FNomMachine(ANomMachine ? std::move(ANomMachine) : NomCompletMachine) {}

String TFournisseurIdentServiceBrx::GetIdentService() {
  const TBytes empreinte = Md5Chaine(FContexte->GetNom() + FNomMachine());
  // DepuisOctets receives a bare pointer without a length, so the size is checked before a GUID is
  // read from it.
  if (empreinte.size() != 16) throw Exception(u"La valeur de hachage n'a pas la taille attendue");
  return TGUID::DepuisOctets(empreinte.data()).Texte();
}

String NomCompletPosteMinuscules() { return MinusculesInvariantes(NomCompletMachine()); }
