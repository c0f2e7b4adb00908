/*
 * Follows a mail from SMTP parameters to the form handed to a sender. The first test registers
 * stub factories with the manager and checks which one supplies the sending method and when the
 * assembled parameters count as complete. The other tests take the standard converter, built for
 * one sender account, and turn TCourrierHtml objects into TypeCourrierSmtp values, checking the
 * copied fields and the generated text. Conversion consumes the content of the mails, so a mail is
 * built anew for each conversion.
 */
#include "CommunProduits/Internet/ConvertisseurEMail.h"

#include <gtest/gtest.h>

#include <memory>

#include "CommunProduits/Internet/CourrierHtml.h"
#include "CommunProduits/Internet/GestionnaireMethodeEnvoiEMail.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "tests/Support/FuseauHoraire.h"

namespace {

// A sending method that sends nothing. Its number tells the test which factory built it, and
// EstPrete returns what the constructor was given.
class TMethodeEssai : public TImplemente<TObjetInterfacable, IMethodeEnvoiEMail> {
 public:
  KZ_CLASSE(TMethodeEssai, TObjetInterfacable)
  TMethodeEssai(int ANumero, bool APrete) : TImplemente(true), Numero(ANumero), FPrete(APrete) {}

  void EnvoyerCourriers(IPtr<IResultat>&, const TypeCourriersSmtp&, ICallbackEMail*,
                        bool) override {}
  TypeNomEtAdresseEMail GetExpediteur() override { return {}; }
  bool EstPrete() override { return FPrete; }
  void DemanderInterruption(StringView) override {}
  void SetProgression(IProgression*) override {}
  void SetTraceur(TCustomTraceur*) override {}

  const int Numero;

 private:
  bool FPrete;
};

// Accepts the parameters whose server it names.
class TConstructeurEssai : public TConstructeurMethodeEnvoiEMail {
 public:
  TConstructeurEssai(StringView AServeur, int ANumero) : FServeur(AServeur), FNumero(ANumero) {}

  // The match is exact, so the server name in the parameters acts as the selector between
  // factories.
  bool AccepteParametres(const TypeParametresSmtp& AParametres) override {
    return AParametres.ConfigSmtp.NomServeur == FServeur;
  }
  IPtr<IMethodeEnvoiEMail> ConstruireMethode(const TypeParametresSmtp&) override {
    // Built ready, so that in the test the parameters are incomplete just when no factory accepted
    // them.
    return CreerReference<IMethodeEnvoiEMail, TMethodeEssai>(FNumero, true);
  }

 private:
  String FServeur;
  int FNumero;
};

// The server name picks the stub factory, and the single account supplies the From name and
// address during conversion.
TypeParametresSmtp Parametres(StringView AServeur) {
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp.NomServeur = String(AServeur);
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse = {u"Vie scolaire", u"vie.scolaire@lycee.fr"};
  parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
  return parametres;
}

}  // namespace

TEST(GestionnaireMethodeEnvoiEMail, PremierConstructeurQuiAccepte) {
  const auto gestionnaire =
      CreerReference<IGestionnaireMethodeEnvoiEMail, TGestionnaireMethodeEnvoiEMail>(
          CreerReference<IInstanciateurConvertisseurEMail, TInstanciateurConvertisseurStandard>(),
          nullptr);
  // No sending factory is registered yet, so the method is empty while the converter already
  // exists. That one gap makes the parameters incomplete and makes Verifier throw.
  TypeParametresEmail envoi{gestionnaire->ConstruireMethodeEnvoi(Parametres(u"a")),
                            gestionnaire->ConstruireConvertisseur(Parametres(u"a")),
                            gestionnaire->ConstruireProtection(Parametres(u"a"))};
  EXPECT_FALSE(envoi.MethodeEnvoiEMail);
  EXPECT_TRUE(envoi.ConvertisseurEMail);
  EXPECT_FALSE(envoi.ProtectionEnvoi) << "no protection factory";
  EXPECT_TRUE(envoi.ParametresIncomplets());
  EXPECT_THROW(envoi.Verifier(), Exception);

  // Server a is registered twice, as 1 and as 3; getting 1 back shows that the first registered
  // factory wins.
  for (const auto& [serveur, numero] : {std::pair{u"a", 1}, {u"b", 2}, {u"a", 3}})
    gestionnaire->AjouterConstructeur(
        CreerReference<IConstructeurMethodeEnvoiEMail, TConstructeurEssai>(serveur, numero).get());
  // No factory accepts c, so its method is null, which the comparison below turns into 0.
  for (const auto& [serveur, numero] : {std::pair{u"a", 1}, {u"b", 2}, {u"c", 0}}) {
    envoi.MethodeEnvoiEMail = gestionnaire->ConstruireMethodeEnvoi(Parametres(serveur));
    // The cast relies on TConstructeurEssai building nothing but TMethodeEssai, and null is tested
    // before it.
    EXPECT_EQ(envoi.MethodeEnvoiEMail
                  ? static_cast<TMethodeEssai*>(envoi.MethodeEnvoiEMail.get())->Numero
                  : 0,
              numero);
    EXPECT_EQ(envoi.ParametresIncomplets(), numero == 0);
  }
}

TEST(ConvertisseurEMail, UneDatePourTousEtCourriersVides) {
  // A fixed zone and a manual clock make the date computed here equal to the one the conversion
  // computes; with a running clock a second could pass in between. The clock is declared before
  // its substitution so that it is destroyed after it.
  TFuseauHoraireTest fuseau("UTC0");
  THorlogeManuelle horloge(1000, 13'000'000'000'000);
  TSubstitutionHorloge substitution(horloge);
  const String date = TCourrierHtml::GetDateRfc822();

  std::vector<std::unique_ptr<TCourrierHtml>> courriers;
  for (const char16_t* objet : {u"Un", u"Deux"}) {
    // The reference is to the mail itself, not to the vector's slot, so it does not depend on
    // where the vector keeps its pointers.
    auto& courrier = *courriers.emplace_back(std::make_unique<TCourrierHtml>(u"SEP"));
    courrier.SetObjet(objet);
    courrier.SetIdentifiant(String(objet) + u"@lycee.fr");
    courrier.AjouterDestinataireDeGenre({u"", u"a@b.fr"}, TypeGenreDestinataireEMail::gdeDirect);
    courrier.SetContenuHtml(u"<p>x</p>");
  }
  courriers[1]->AjouterPieceJointe(std::vector<uint8_t>{1, 2, 3}, u"a.txt");
  // Raw pointers in the same order as courriers, which keeps ownership; the results are compared
  // by that index.
  std::vector<TObjetMime*> liste = {courriers[0].get(), courriers[1].get()};

  const auto convertisseur =
      CreerReference<IInstanciateurConvertisseurEMail, TInstanciateurConvertisseurStandard>()
          ->Instancier(Parametres(u"smtp.lycee.fr"));
  const TypeCourriersSmtp resultat = convertisseur->Convertir(liste, {}, false);
  // Stops here on a wrong count, since the loop indexes the results.
  ASSERT_EQ(resultat.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(resultat[i].Identifiant, courriers[i]->Identifiant());
    EXPECT_EQ(resultat[i].Objet, courriers[i]->Objet());
    EXPECT_EQ(resultat[i].Expediteur,
              (TypeNomEtAdresseEMail{u"Vie scolaire", u"vie.scolaire@lycee.fr"}));
    EXPECT_EQ(resultat[i].Destinataires, courriers[i]->Destinataires());
    EXPECT_EQ(resultat[i].AvecAttachement, i == 1);
    // The surrounding line ends require a complete header line, not a fragment of another one.
    EXPECT_NE(resultat[i].Donnees.find(u"\r\nDate: " + date + u"\r\n"), String::npos);
    EXPECT_EQ(resultat[i].Donnees.find(u"Reply-To"), String::npos);
    EXPECT_EQ(resultat[i].ComplErreur, u"");
    EXPECT_EQ(courriers[i]->DateRfc822(), date);
    EXPECT_EQ(courriers[i]->NombreSections(), 0) << "emptied once converted";
    // Emptying the mail removes its sections but leaves its recipients in place.
    EXPECT_EQ(courriers[i]->Destinataires()[0].size(), 1u);
  }

  // The list is typed on the base class, but the converter needs TCourrierHtml, so a plain
  // TObjetMime ends in an exception.
  TObjetMime autre(u"text/plain", u"");
  std::vector<TObjetMime*> mauvaise = {&autre};
  EXPECT_THROW(convertisseur->Convertir(mauvaise, {}, false), EInvalidCast);
}

TEST(ConvertisseurEMail, PourUneAutrePersonne) {
  const auto convertisseur =
      CreerReference<IInstanciateurConvertisseurEMail, TInstanciateurConvertisseurStandard>()
          ->Instancier(Parametres(u"smtp.lycee.fr"));
  // Sending for someone else puts that person's address in From. Without a name the account's name
  // stands alone; with one it becomes "Vie scolaire via M. Prof". Replies go to the account's own
  // address in both cases.
  const struct {
    TypeNomEtAdresseEMail Personne;
    TypeNomEtAdresseEMail Expediteur;
  } cas[] = {
      {{u"", u"prof@lycee.fr"}, {u"Vie scolaire", u"prof@lycee.fr"}},
      {{u"M. Prof", u"prof@lycee.fr"}, {u"Vie scolaire via M. Prof", u"prof@lycee.fr"}},
  };
  for (const auto& c : cas) {
    TCourrierHtml courrier(u"SEP");
    std::vector<TObjetMime*> liste = {&courrier};
    const TypeCourriersSmtp resultat = convertisseur->Convertir(liste, c.Personne, false);
    EXPECT_EQ(resultat.at(0).Expediteur, c.Expediteur);
    EXPECT_NE(resultat[0].Donnees.find(u"\r\nReply-To: vie.scolaire@lycee.fr\r\n"), String::npos);
  }
}
