#include "CommunProduits/Internet/ResultatEnvoiCourriersHtml.h"

#include <gtest/gtest.h>

#include <functional>

TEST(ResultatEnvoiCourriersHtml, Messages) {
  const struct {
    std::function<void(TResultatEnvoiCourriersHtml&)> Remplir;
    const char16_t* Message;
    int32_t SousResultats;
  } cas[] = {
      {[](auto& AResultat) {
         for (int i = 0; i < 10; ++i) AResultat.AjouterEnvoi();
         AResultat.SetAvecCopies(true);
       },
       u"Envoi d'e-mails : 10 (dont 5 copies pour conservation)\r\n\r\nL'envoi s'est bien déroulé.",
       0},
      {[](auto& AResultat) {
         AResultat.AjouterEnvoi();
         AResultat.AjouterEnvoi();
         AResultat.SetAvecCopies(true);
       },
       u"Envoi d'e-mails : 2 (dont 1 copie pour conservation)\r\n\r\nL'envoi s'est bien déroulé.",
       0},
      {[](auto& AResultat) {
         const String adresse[] = {u"a@b.fr"};
         AResultat.AjouterEchec(u"Refusé", adresse);
         AResultat.AjouterEchec(u"", adresse);
       },
       u"Envoi d'e-mails : 2\r\n\r\nDes e-mails n'ont pas pu être envoyés : 2/2\r\n"
       u"Le destinataire concerné est a@b.fr.",
       1},
      {[](auto& AResultat) {
         AResultat.AjouterEnvoi();
         const String adresses[] = {u"z@b.fr", u"A@b.fr", u"m@b.fr"};
         AResultat.AjouterEchec(u"Délai dépassé", adresses);
       },
       u"Envoi d'e-mails : 2\r\n\r\nDes e-mails n'ont pas pu être envoyés : 1/2\r\n"
       u"Les destinataires concernés sont :\r\n\tA@b.fr\r\n\tm@b.fr\r\n\tz@b.fr",
       1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Message));
    const auto resultat = CreerReference<TResultatEnvoiCourriersHtml>();
    c.Remplir(*resultat);
    EXPECT_EQ(resultat->GetMessage(), c.Message);
    EXPECT_EQ(resultat->EstErreur(), resultat->GetNombreEchecs() != 0);
    EXPECT_EQ(resultat->NombreSousResultats(), c.SousResultats);
    EXPECT_TRUE(Supports<IResultatEnvoiCourriersHtml>(static_cast<IResultat*>(resultat.get())));
  }
}

TEST(ResultatEnvoiCourriersHtml, DestinatairesEnErreurTriesUneFois) {
  const auto resultat = CreerReference<TResultatEnvoiCourriersHtml>();
  const String premier[] = {u"b@x.fr", u"a@x.fr"};
  const String second[] = {u"a@x.fr", u"B@x.fr"};
  resultat->AjouterEchec(u"", premier);
  resultat->AjouterEchec(u"", second);
  EXPECT_EQ(resultat->GetDestinatairesEnErreur(),
            (std::vector<String>{u"B@x.fr", u"a@x.fr", u"b@x.fr"}));
  EXPECT_TRUE(resultat->EstErreur());
}
