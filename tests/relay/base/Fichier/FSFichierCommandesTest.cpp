/*
 * Checks which of two forms a formatting class picks for an object that offers both. The fake
 * object writes a different word in each form, and a recording formatter logs the calls, so the
 * log alone names the form that ran.
 */
#include "relay/base/Fichier/FSFichierCommandes.h"

#include <gtest/gtest.h>

#include "CommunProduits/Objets/Modele/MetaInfo.h"
#include "tests/Support/FormateurEnregistreur.h"

namespace {

class TDeuxFormes : public TImplemente<TObjetInterfacable, IFSTout, IFSFichierCommandes> {
 public:
  KZ_CLASSE(TDeuxFormes, TObjetInterfacable)
  TDeuxFormes() : TImplemente(true) {}
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.EcrireChaine(u"complet");
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.LireChaine();
  }
  void SerialiserCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.EcrireChaine(u"commandes");
  }
  // An integer here against a string in Deserialiser: the read's log entry holds no value, so the
  // kind of call must tell the forms apart.
  void DeserialiserCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.LireEntier();
  }
};

TEST(FSFichierCommandes, TheCommandFormWinsOverTheCompleteOneOnlyForItsOwnClass) {
  const IPtr<IInterface> objet(CreerReference<TDeuxFormes>()->CommeInterface());
  auto enregistreur = CreerPossede<TFormateurEnregistreur>();
  TFSFichierCommandes::Classe()->Serialiser(objet.get(), *enregistreur);
  TFSTout::Classe()->Serialiser(objet.get(), *enregistreur);
  TFSFichierCommandes::Classe()->Deserialiser(objet.get(), *enregistreur);
  EXPECT_EQ(enregistreur->Appels, (std::vector<std::string>{"EcrireChaine commandes",
                                                            "EcrireChaine complet", "LireEntier"}));
}

}  // namespace
