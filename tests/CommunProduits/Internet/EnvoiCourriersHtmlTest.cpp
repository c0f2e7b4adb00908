/*
 * Checks how a batch of HTML mails labels them, refuses to send and sends, with what was sent kept
 * in memory. Tests fill a batch through NouveauCourrierHtml, call EnvoyerTout with settings from
 * Parametres, then read the result message, the mails stored by the recording method and the
 * number left in the batch. A batch can be sent once.
 */
#include "CommunProduits/Internet/EnvoiCourriersHtml.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Internet/ConvertisseurEMail.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"

namespace {

// Records what it is asked to send; every batch succeeds.
class TMethodeEnregistreuse final : public TImplemente<TObjetInterfacable, IMethodeEnvoiEMail> {
 public:
  KZ_CLASSE(TMethodeEnregistreuse, TObjetInterfacable)
  TMethodeEnregistreuse() : TImplemente(true) {}

  void EnvoyerCourriers(IPtr<IResultat>& AResultat, const TypeCourriersSmtp& ACourriers,
                        ICallbackEMail*, bool) override {
    // Replaces the earlier batch rather than adding to it, so an empty batch also clears what a
    // previous send left.
    Envoyes = ACourriers;
    AResultat = CreerReference<IResultat, TResultat>();
  }
  TypeNomEtAdresseEMail GetExpediteur() override { return {}; }
  bool EstPrete() override { return true; }
  void DemanderInterruption(StringView) override {}
  void SetProgression(IProgression*) override {}
  void SetTraceur(TCustomTraceur*) override {}

  TypeCourriersSmtp Envoyes;
};

class TProtectionRefusante final : public TImplemente<TObjetInterfacable, IProtectionEnvoi> {
 public:
  KZ_CLASSE(TProtectionRefusante, TObjetInterfacable)
  TProtectionRefusante() : TImplemente(true) {}
  bool Autoriser() override {
    // Counted when permission is asked, so it stays 0 if SetCourriers has not been called before.
    Vus = FCourriers.size();
    return false;
  }
  void SetCourriers(TypeListeCourriers ACourriers) override { FCourriers = ACourriers; }
  size_t Vus = 0;

 private:
  TypeListeCourriers FCourriers;
};

// A test that needs a protection sets ProtectionEnvoi on the returned copy.
TypeParametresEmail Parametres(const IPtr<IMethodeEnvoiEMail>& AMethode) {
  TypeParametresSmtp smtp;
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse = {u"Vie scolaire", u"vie.scolaire@lycee.test"};
  smtp.ComptesExpediteur.AjouterInfoExpediteur(compte);
  return {AMethode, CreerReference<IConvertisseurEMail, TConvertisseurEMail>(smtp), nullptr};
}

void Remplir(TCourrierHtml& ACourrier) {
  ACourrier.AjouterDestinataireDeGenre({u"", u"paul@lycee.test"},
                                       TypeGenreDestinataireEMail::gdeDirect);
}

}  // namespace

TEST(EnvoiCourriersHtml, SeparateursEtIdentifiants) {
  TEnvoiCourriersHtml lot(u"Vevezo Qov", u"", false);
  TCourrierHtml& premier = lot.NouveauCourrierHtml();
  TCourrierHtml& second = lot.NouveauCourrierHtml();
  // The prefix NouvelleSection has 15 characters, so the 17 digits shared by the batch start at
  // index 15 and the mail's rank follows at index 32.
  const String partie = premier.Separateur().substr(15, 17);
  EXPECT_EQ(premier.Separateur(), u"NouvelleSection" + partie + u"0");
  EXPECT_EQ(second.Separateur(), u"NouvelleSection" + partie + u"1");
  EXPECT_TRUE(
      std::all_of(partie.begin(), partie.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }));
  // The identifier reuses the same digits and rank. The space of the product name becomes an
  // underscore there, while NomMailer keeps it.
  EXPECT_EQ(premier.Identifiant(), partie + u"0.Vevezo_Qov@" + NomCompletMachine());
  EXPECT_EQ(second.Identifiant(), partie + u"1.Vevezo_Qov@" + NomCompletMachine());
  EXPECT_EQ(premier.NomMailer(), u"Vevezo Qov");
  EXPECT_EQ(lot.GetNombreCourriersHtml(), 2);
}

// Each refusal uses a fresh batch and comes back as a message, not an exception.
TEST(EnvoiCourriersHtml, RefusEtErreursSansEnvoi) {
  const auto methode = CreerReference<TMethodeEnregistreuse>();
  {
    TEnvoiCourriersHtml lot(u"Produit", u"Produit 1.0", false);
    const IPtr<IResultat> resultat = lot.EnvoyerTout({}, false, nullptr, false, nullptr);
    EXPECT_EQ(resultat->GetMessage(), u"Les paramètres d'envoi des e-mails sont incomplets.");
  }
  {
    TEnvoiCourriersHtml lot(u"Produit", u"Produit 1.0", false);
    const IPtr<IResultat> resultat =
        lot.EnvoyerTout(Parametres(methode), false, nullptr, false, nullptr);
    EXPECT_EQ(resultat->GetMessage(), u"Il n'y a aucun courrier électronique à envoyer.");
  }
  {
    TEnvoiCourriersHtml lot(u"Produit", u"Produit 1.0", false);
    Remplir(lot.NouveauCourrierHtml());
    TypeParametresEmail parametres = Parametres(methode);
    const auto protection = CreerReference<TProtectionRefusante>();
    parametres.ProtectionEnvoi = protection;
    const IPtr<IResultat> resultat = lot.EnvoyerTout(parametres, false, nullptr, false, nullptr);
    EXPECT_EQ(resultat->GetMessage(),
              u"L'envoi de courriers électroniques à des adresses hors Morvane a été annulé.");
    EXPECT_EQ(protection->Vus, 1u);
    // A refusal keeps the mail in the batch, whereas a completed send removes it.
    EXPECT_EQ(lot.GetNombreCourriersHtml(), 1);
  }
  EXPECT_TRUE(methode->Envoyes.empty());
}

TEST(EnvoiCourriersHtml, EnvoiUniqueEtLotDeTest) {
  const auto methode = CreerReference<TMethodeEnregistreuse>();
  TEnvoiCourriersHtml lot(u"Produit", u"Produit 1.0", false);
  Remplir(lot.NouveauCourrierHtml());
  ASSERT_TRUE(lot.EnvoyerTout(Parametres(methode), false, nullptr, false, nullptr));
  ASSERT_EQ(methode->Envoyes.size(), 1u);
  EXPECT_THAT(EnUtf8(methode->Envoyes[0].Donnees), ::testing::HasSubstr("X-Mailer: Produit 1.0"));
  EXPECT_EQ(lot.GetNombreCourriersHtml(), 0);
  // This batch has already been sent, so a second call throws instead of returning the no-mail
  // message that an unsent empty batch gets.
  EXPECT_THROW(lot.EnvoyerTout(Parametres(methode), false, nullptr, false, nullptr), Exception);

  TEnvoiCourriersHtml test(u"Produit", u"", false);
  ASSERT_TRUE(test.EnvoyerTout(Parametres(methode), true, nullptr, false, nullptr));
  // Envoyes still held the earlier mail, so finding it empty shows that this batch reached the
  // method with no mail in it; the second argument, true here, lifts the no-mail refusal.
  EXPECT_TRUE(methode->Envoyes.empty());
}
