/*
 * Carries a set of named parameters from one replica to another, for a target that interprets
 * them. Ecrire sends the name, the code and the dictionary's entries; Lire rebuilds the entries
 * one by one, looking at each class before creating an object of it. Both go through Parametres(),
 * so the dictionary exists as soon as either has run.
 */
#include "relay/base/Commandes/CommandeParametres.h"

#include "CommunProduits/Serialisation/Descriptions/SerialisateurParametre.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "relay/base/Fichier/NetDonnee.h"
#include "relay/base/Parametres/FormatsNetBase.h"
#include "relay/base/Parametres/Parametres.h"

namespace {

// The smallest parameter: its name's count, then a class name's count.
constexpr uint64_t kTailleMinimaleParametre = 8;

}  // namespace

TCommandeModificationParametreBase::TCommandeModificationParametreBase(TCustomNetDonnee& ACible,
                                                                       String ANom, int32_t ACode)
    : TCommandeModification(TCreationVirtuelle{true}), FNom(std::move(ANom)), FCode(ACode) {
  SetCible(&ACible);
}

IPtr<IMetaInfo> TCommandeModificationParametreBase::MetaInfoAlias() {
  return DeclarerAliasCommande(TGUID{"{D3580BD0-AD6B-4EFC-9406-D80C72135C16}"}, u"MP");
}

TDictionnaireParametres& TCommandeModificationParametreBase::Parametres() {
  if (!FParametres) FParametres = std::make_unique<TDictionnaireParametres>();
  return *FParametres;
}

void TCommandeModificationParametreBase::Ecrire(IFormatter& AFormateur,
                                                TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::Ecrire(AFormateur, AFormat);
  AFormateur.EcrireChaine(FNom);
  AFormateur.EcrireEntier32(FCode);
  // A command given no parameters gets an empty dictionary here and writes a count of 0.
  AFormateur.EcrireEntier32(Parametres().Nombre());
  for (const auto& [nom, parametre] : Parametres()) {
    AFormateur.EcrireChaine(nom);
    AFormateur.EcrireObjetInterface(parametre.get(), TFSElements::Classe());
  }
}

void TCommandeModificationParametreBase::Lire(IFormatter& AFormateur,
                                              TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::Lire(AFormateur, AFormat);
  FNom = AFormateur.LireChaine();
  FCode = AFormateur.LireEntier32();
  const int32_t nombre = AFormateur.LireEntier32();
  // Checked before the loop, at 8 bytes per parameter: a count of 10 is weighed as at least 80
  // bytes.
  VerifierNombreLu(AFormateur, nombre, kTailleMinimaleParametre);
  TDictionnaireParametres& parametres = Parametres();
  for (int32_t i = 0; i < nombre; ++i) {
    const String nom = AFormateur.LireChaine();
    // The class named is looked at before anything is built from it.
    TFlux& flux = AFormateur.GetFlux();
    // LireClasse moves the stream past the class information, which LireObjetInterface needs to
    // read again from its start; hence the position kept here and restored after the check.
    const uint64_t debut = flux.Position();
    const TClasse* classe = AFormateur.LireClasse();
    if (!classe || !classe->HeriteDe(TCustomParametre::Classe()))
      throw EInvalidCast(u"Transtypage de classe invalide");
    flux.SetPosition(debut);
    const IPtr<ICustomParametre> parametre =
        Supports<ICustomParametre>(AFormateur.LireObjetInterface(TFSElements::Classe()));
    // The class check says nothing of the object obtained, so a null interface is still refused
    // before SetNom uses it.
    if (!parametre) throw EInvalidCast(u"Transtypage de classe invalide");
    // The name travels outside the value, so it is put back on the object, which then agrees with
    // its key in the dictionary.
    parametre->SetNom(nom);
    parametres.Ajouter(nom, parametre);
  }
}
