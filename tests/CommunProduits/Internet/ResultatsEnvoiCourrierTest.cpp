#include "CommunProduits/Internet/ResultatsEnvoiCourrier.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"

namespace {

IPtr<TResultatEnvoiCourrier> Courrier(int32_t S, int32_t E,
                                      std::initializer_list<const char16_t*> ADestinataires = {}) {
  IPtr<TResultatEnvoiCourrier> resultat = CreerReference<TResultatEnvoiCourrier>();
  resultat->SetNombres(S, E);
  for (const char16_t* destinataire : ADestinataires) resultat->AjouterDestinataire(destinataire);
  return resultat;
}

class ResultatsEnvoiCourrier : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    TObjetSerialisable::DeclarerMetaInfoClasse<TResultat>();
    EnregistrerResultatsEnvoiCourrier();
  }

  static IPtr<IInterface> RelireBinaire(IInterface* AObjet) {
    TPossede<TBinaryFormatter> ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
    IBinaryFormatter& binaire = *ecrivain;
    binaire.EcrireObjetInterface(AObjet, TFSTout::Classe());
    TBytes octets = static_cast<TFluxMemoire&>(binaire.GetFlux()).Octets();
    TPossede<TBinaryFormatter> lecteur = CreerPossede<TBinaryFormatter>(
        TEncodage::UTF8(), std::make_unique<TFluxMemoire>(std::move(octets)));
    return static_cast<IBinaryFormatter&>(*lecteur).LireObjetInterface(TFSTout::Classe());
  }
};

TEST_F(ResultatsEnvoiCourrier, MessageAvecLesDestinatairesTriesUneFois) {
  const auto resultat = Courrier(3, 2, {u"b@lycee.fr", u"a@lycee.fr", u"b@lycee.fr"});
  EXPECT_EQ(resultat->Destinataires().Nombre, 2);
  EXPECT_EQ(static_cast<IResultatEnvoiCourrierServeur&>(*resultat).GetMessage(),
            u"3 courriers électroniques sur 5 ont été envoyés avec succès.\r\nCertains e-mails "
            u"n'ont pas été envoyés : 2/5.\r\nLes destinataires concernés sont :\r\n\ta@lycee.fr"
            u"\r\n\tb@lycee.fr");
  EXPECT_EQ(resultat->GetResumeEnvoi(),
            u"3 courriers électroniques sur 5 ont été envoyés avec succès.\r\nCertains e-mails "
            u"n'ont pas été envoyés : 2/5.");
}

TEST_F(ResultatsEnvoiCourrier, ResumesSelonLesNombres) {
  const struct {
    int32_t S, E;
    const char16_t* Utilisateur;
    const char16_t* Serveur;
  } cas[] = {
      {0, 0, u"Aucun e-mail n'a été envoyé", u"Aucun e-mail n'a été envoyé"},
      {1, 0, u"Le courrier électronique a été envoyé avec succès.",
       u"Le courrier électronique a été envoyé au serveur avec succès."},
      {4, 0, u"Les 4 courriers électroniques ont été envoyés avec succès.",
       u"Les 4 courriers électroniques ont été envoyés au serveur avec succès."},
      {0, 1, u"L'e-mail n'a pas pu être envoyé.\r\nLe destinataire concerné est x@y.",
       u"L'e-mail n'a pas pu être envoyé.\r\nLe destinataire concerné est x@y."},
      {0, 3, u"Aucun e-mail n'a été envoyé (0/3).\r\nLe destinataire concerné est x@y.",
       u"Aucun e-mail n'a été envoyé (0/3).\r\nLe destinataire concerné est x@y."},
      {1, 1,
       u"Un courrier électronique sur 2 a été envoyé avec succès.\r\nUn courrier électronique sur "
       u"2 n'a pas pu être envoyé.\r\nLe destinataire concerné est x@y.",
       u"Un courrier électronique sur 2 a été envoyé au serveur avec succès.\r\nUn courrier "
       u"électronique sur 2 n'a pas pu être envoyé.\r\nLe destinataire concerné est x@y."},
      {2, 3,
       u"2 courriers électroniques sur 5 ont été envoyés avec succès.\r\nCertains e-mails n'ont "
       u"pas été envoyés : 3/5.\r\nLe destinataire concerné est x@y.",
       u"2 courriers électroniques sur 5 ont été envoyés au serveur avec succès.\r\n3 courriers "
       u"électroniques sur 5 n'ont pas pu être envoyés.\r\nLe destinataire concerné est x@y."},
  };
  for (const auto& c : cas) {
    const auto utilisateur = Courrier(c.S, c.E, {u"x@y"});
    EXPECT_EQ(static_cast<IResultatEnvoiCourrierServeur&>(*utilisateur).GetMessage(), c.Utilisateur) << c.S << c.E;
    const auto serveur = CreerReference<TResultatEnvoiMailServeur>();
    serveur->SetNombres(c.S, c.E);
    serveur->AjouterDestinataire(u"x@y");
    EXPECT_EQ(serveur->GetMessage(), c.Serveur) << c.S << c.E;
  }
}

TEST_F(ResultatsEnvoiCourrier, ResumeHtml) {
  const auto html = [](const char16_t* ATitre, const char16_t* ACouleur, const char16_t* ALigne) {
    return u"<p><span style=\"font-size: 24px;font-weight: bold;\">" + String(ATitre) +
           u"</span><br/><span style=\"color: " + ACouleur + u";\">" + ALigne + u"</span></p>";
  };
  const struct {
    int32_t S, E;
    String Attendu;
  } cas[] = {
      {0, 0, html(u"", u"", u"Aucun e-mail n'a été envoyé")},
      {1, 0, html(u"L'envoi est terminé", u"#000000", u"Le courrier électronique a été envoyé avec succès.")},
      {2, 0, html(u"L'envoi est terminé", u"#000000", u"Les 2 courriers électroniques ont été envoyés avec succès.")},
      {1, 2, html(u"L'envoi a échoué", u"#FF0000", u"Certains e-mails n'ont pas été envoyés : 2/3.")},
      {0, 1, html(u"L'envoi a échoué", u"#FF0000", u"L'e-mail n'a pas pu être envoyé.")},
      {0, 2, html(u"L'envoi a échoué", u"#FF0000", u"Aucun e-mail n'a été envoyé (0/2).")},
  };
  for (const auto& c : cas) EXPECT_EQ(Courrier(c.S, c.E)->GetResumeHtml(), c.Attendu) << c.S << c.E;
}

TEST_F(ResultatsEnvoiCourrier, ErreurSelonLesEchecsSeulsEtTexteDuJournal) {
  const auto resultat = Courrier(2, 0);
  resultat->AjouterSousResultat(CreerReference<IErreur, TErreur>(u"détail").get());
  EXPECT_FALSE(static_cast<IResultatEnvoiCourrierServeur&>(*resultat).EstErreur());
  const IPtr<IEvenementJournal> evenement = Supports<IEvenementJournal>(
      static_cast<IResultatEnvoiCourrierServeur*>(resultat.get()));
  ASSERT_TRUE(evenement);
  EXPECT_NE(evenement->GetMessage().find(u"Détail"), String::npos);
  const IPtr<IEvenementEnvoiCourrier> envoi = Supports<IEvenementEnvoiCourrier>(
      static_cast<IResultatEnvoiCourrierServeur*>(resultat.get()));
  ASSERT_TRUE(envoi);
  EXPECT_EQ(envoi->GetMessage(), u"Les 2 courriers électroniques ont été envoyés avec succès.");
  EXPECT_TRUE(Courrier(1, 1)->EstErreur());
}

TEST_F(ResultatsEnvoiCourrier, FormesBinairesRelues) {
  const auto courrier = Courrier(3, 2, {u"b@x", u"a@x"});
  courrier->SetUtilisateur(2, 77);
  courrier->AjouterSousResultat(CreerReference<IErreur, TErreur>(u"refus").get());
  const IPtr<IResultat> relu = Supports<IResultat>(RelireBinaire(static_cast<IResultatEnvoiCourrierServeur*>(courrier.get())));
  ASSERT_TRUE(Supports<IResultatEnvoiCourrierServeur>(relu));
  EXPECT_EQ(relu->GetMessage(), static_cast<IResultatEnvoiCourrierServeur&>(*courrier).GetMessage());
  EXPECT_EQ(relu->NombreSousResultats(), 1);

  const auto serveur = CreerReference<TResultatEnvoiMailServeur>();
  serveur->SetNombres(1, 1);
  serveur->AjouterDestinataire(u"c@x");
  const IPtr<IResultat> reluServeur = Supports<IResultat>(RelireBinaire(static_cast<IResultat*>(serveur.get())));
  ASSERT_TRUE(reluServeur);
  EXPECT_EQ(reluServeur->GetMessage(), serveur->GetMessage());
  EXPECT_TRUE(reluServeur->EstErreur());
}

TEST_F(ResultatsEnvoiCourrier, FormeXmlRelueEtErreurs) {
  const auto courrier = Courrier(3, 2, {u"b@x", u"a@x"});
  courrier->SetUtilisateur(2, 77);
  courrier->AjouterSousResultat(CreerReference<IErreur, TErreur>(u"refus").get());
  const IDocumentXml document = TDocumentXml::NouveauAvecRacine(u"Evenement");
  courrier->EcrireDansXml(document->Racine());
  const std::string texte = document->EnTexteUtf8();
  EXPECT_EQ(texte.find("a@x"), std::string::npos);
  const auto relu = CreerReference<TResultatEnvoiCourrier>();
  relu->LireDepuisXml(document->Racine());
  EXPECT_EQ(relu->GenreUtilisateur(), 2);
  EXPECT_EQ(relu->IdentUtilisateur(), 77);
  EXPECT_EQ(static_cast<IResultatEnvoiCourrierServeur&>(*relu).GetMessage(),
            static_cast<IResultatEnvoiCourrierServeur&>(*courrier).GetMessage());
  ASSERT_EQ(relu->NombreSousResultats(), 1);
  EXPECT_EQ(relu->GetSousResultats()[0]->GetMessage(), u"refus");

  const auto lire = [](const std::string& AXml) {
    const IDocumentXml doc = TDocumentXml::Charger(
        std::span(reinterpret_cast<const uint8_t*>(AXml.data()), AXml.size()));
    CreerReference<TResultatEnvoiCourrier>()->LireDepuisXml(doc->Racine());
  };
  EXPECT_THROW(lire("<E genreUtilisateur=\"1\" identUtilisateur=\"2\"><NbSucces>x</NbSucces></E>"),
               EConvertError);
  try {
    // Nine obfuscated bytes: no whole block.
    lire("<E genreUtilisateur=\"1\" identUtilisateur=\"2\"><Destinataires><Destinataire>"
         "00000000000000000001000000"
         "</Destinataire></Destinataires></E>");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur de déssoffuscation.");
  }
}

}  // namespace
