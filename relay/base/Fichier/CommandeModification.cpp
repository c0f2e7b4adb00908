/*
 * Stores a command's target as a name and finds the object again on reading, through the
 * formatter's context. It also links a command class to its short alias by attaching a small
 * delegate object to the meta-information of each, so either can be reached from the other. The
 * alias side looks the class up by name at each call.
 */
#include "relay/base/Fichier/CommandeModification.h"

#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "relay/base/Fichier/NetDonnee.h"

namespace {

class TDelegueAvecAliasCommande : public TImplemente<TObjetInterfacable, IAvecAliasCommande> {
 public:
  KZ_CLASSE(TDelegueAvecAliasCommande, TObjetInterfacable)

  explicit TDelegueAvecAliasCommande(IPtr<IMetaInfo> AAlias)
      : TImplemente(true), FAlias(std::move(AAlias)) {}

  IPtr<IMetaInfo> GetMetaInfoAlias() override { return FAlias; }

 private:
  IPtr<IMetaInfo> FAlias;
};

// Holds the class's name, not its meta-information, so that the two never hold each other.
class TDelegueAliasCommande : public TImplemente<TObjetInterfacable, IAliasCommande> {
 public:
  KZ_CLASSE(TDelegueAliasCommande, TObjetInterfacable)

  explicit TDelegueAliasCommande(String ANomClasse)
      : TImplemente(true), FNomClasse(std::move(ANomClasse)) {}

  IPtr<IMetaInfo> GetMetaInfoCommande() override {
    return TSingletonMetaInfo::GetMetaInfoParNom(FNomClasse);
  }

 private:
  String FNomClasse;
};

}  // namespace

void TCommandeModification::Ecrire(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  // A command without a target writes an empty name, so the field is there for Lire in either
  // case.
  AFormateur.EcrireChaine(FCible ? FCible->GetNomDonnee() : String());
}

void TCommandeModification::Lire(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  const String nom = AFormateur.LireChaine();
  const IPtr<IContexteSerialisation> contexte = AFormateur.GetContexte();
  TObject* objet = nullptr;
  // A failed lookup may leave anything in objet, so it is reset; the cast of null then gives null,
  // and an unknown name and an object of another class end in the same error.
  if (!contexte || !contexte->TryGetObjet(nom, objet)) objet = nullptr;
  FCible = dynamic_cast<TCustomNetDonnee*>(objet);
  if (!FCible) throw EInvalidCast(u"Transtypage de classe invalide");
}

void TCommandeModification::LierAlias(IMetaInfoClasse& AMetaInfoClasse,
                                      IPtr<IMetaInfo> AMetaInfoAlias) {
  // KZ_COMMANDE calls this at each request for the class's meta-information, so a class that
  // already has its alias must leave here, before delegates are added again. AMetaInfoAlias must
  // not be null: it is dereferenced below.
  if (Supports<IAvecAliasCommande>(IPtr<IInterface>(&AMetaInfoClasse))) return;
  const auto avecAlias = CreerReference<IAvecConteneur, TDelegueAvecAliasCommande>(AMetaInfoAlias);
  AMetaInfoClasse.AjouterInterfaceDeleguee(IAvecAliasCommande::IID, avecAlias.get());
  const auto alias =
      CreerReference<IAvecConteneur, TDelegueAliasCommande>(AMetaInfoClasse.GetNom());
  AMetaInfoAlias->AjouterInterfaceDeleguee(IAliasCommande::IID, alias.get());
}

IPtr<IMetaInfo> DeclarerAliasCommande(const TGUID& AGuid, const String& ANom) {
  return TSingletonMetaInfo::GetMetaInfo(AGuid, ANom);
}

void EnregistrerMetaInfoCommandes() {
  TSingletonMetaInfo::GetMetaInfo(IAvecAliasCommande::IID, u"IAvecAliasCommande");
  TSingletonMetaInfo::GetMetaInfo(IAliasCommande::IID, u"IAliasCommande");
}
