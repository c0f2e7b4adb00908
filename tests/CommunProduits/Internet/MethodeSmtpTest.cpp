/*
 * Sends batches of messages through the asynchronous SMTP method to a test server and checks what
 * the caller gets back: batch counts, progress steps, end callback and result messages.
 * EnvoyerParMethode builds the method, plugs in the counting progress and the callback, makes the
 * call and gathers the outcome in a TEnvoi, which the tests then read. An optional action runs in
 * a second thread while the call blocks, which lets a test stop the application in the middle of a
 * sending. The server's recorded events show the other side of the exchange.
 */
#include "CommunProduits/Internet/MethodeSmtp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/CommunProduits/Communication/Rappels/ProgressionsEssai.h"
#include "tests/CommunProduits/Internet/ClientSmtpEssai.h"
#include "tests/Support/AttenteEssai.h"

using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

class TProgressionComptee final : public ProgressionsEssai::TProgressionEssai {
 public:
  void Avancer(int32_t APas) override { Pas += APas; }
  int32_t Pas = 0;
};

// Keeps a bare pointer that holds no reference: it serves for an address comparison, made while
// the caller still owns the result.
class TFinEnvoiEssai final : public TImplemente<TObjetInterfacable, ICallbackEMail> {
 public:
  KZ_CLASSE(TFinEnvoiEssai, TObjetInterfacable)
  TFinEnvoiEssai() : TImplemente(true) {}
  void SurFinEnvoi(IResultat* AResultat, StringView) override { Resultat = AResultat; }
  IResultat* Resultat = nullptr;
};

struct TEnvoi {
  IPtr<IResultat> Resultat;
  IPtr<IResultatEnvoiCourriersHtml> Lot;
  int32_t Pas = 0;
  bool FinSignalee = false;
};

// EnvoyerCourriers blocks until the sending has ended, so APendant has to start in its own thread
// before the call. That thread uses methode and APendant by reference and must be joined before
// this function returns.
TEnvoi EnvoyerParMethode(const TypeConfigSmtp& AConfig, const TypeCourriersSmtp& ACourriers,
                         const IPtr<TAttenteEssai>& AAttente = CreerReference<TAttenteEssai>(),
                         const std::function<void(IMethodeEnvoiEMail&)>& APendant = {}) {
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp = AConfig;
  const IPtr<IMethodeEnvoiEMail> methode =
      CreerReference<TConstructeurMethodeSmtpAsync>(AAttente)->ConstruireMethode(parametres);
  const auto progression = CreerReference<TProgressionComptee>();
  methode->SetProgression(progression.get());
  const auto fin = CreerReference<TFinEnvoiEssai>();
  TEnvoi envoi;
  std::thread pendant;
  if (APendant) pendant = std::thread([&] { APendant(*methode); });
  methode->EnvoyerCourriers(envoi.Resultat, ACourriers, fin.get(), false);
  if (pendant.joinable()) pendant.join();
  envoi.Lot = Supports<IResultatEnvoiCourriersHtml>(envoi.Resultat);
  envoi.Pas = progression->Pas;
  // True when the callback received the very object that the call handed out through its first
  // argument.
  envoi.FinSignalee = fin->Resultat == envoi.Resultat.get();
  return envoi;
}

// The result's message and those of all its sub-results.
std::string TousLesMessages(IResultat& AResultat) {
  std::string texte = EnUtf8(AResultat.GetMessage());
  for (const IPtr<IResultat>& sousResultat : AResultat.GetTousLesSousResultats())
    texte += "\n" + EnUtf8(sousResultat->GetMessage());
  return texte;
}

}  // namespace

TEST(MethodeSmtpAsync, LotAvecUnDestinataireRefuse) {
  TServeurSmtpEssai serveur(Json("aiosmtpd", ",\"refuser\":\"inconnu@lycee.test\""));
  ASSERT_NE(serveur.Port(), 0);
  // The refusal of the second message does not end the batch: 2 sent, 1 failed, and 2 progress
  // steps expected for the three messages.
  const TEnvoi envoi =
      EnvoyerParMethode(Config(serveur.Port()), {Courrier(u"m1", u"paul@lycee.test"),
                                                 Courrier(u"m2", u"inconnu@lycee.test"),
                                                 Courrier(u"m3", u"marie@lycee.test")});
  serveur.Evenements();
  ASSERT_TRUE(envoi.Lot);
  EXPECT_TRUE(envoi.FinSignalee);
  EXPECT_EQ(envoi.Lot->GetNombreEnvoyes(), 2);
  EXPECT_EQ(envoi.Lot->GetNombreEchecs(), 1);
  EXPECT_EQ(envoi.Lot->GetDestinatairesEnErreur(), (std::vector<String>{u"inconnu@lycee.test"}));
  EXPECT_EQ(envoi.Pas, 2);
  EXPECT_THAT(TousLesMessages(*envoi.Resultat), HasSubstr("550 5.1.1 Destinataire inconnu"));
}

TEST(MethodeSmtpAsync, ServeurInjoignableEtLotVide) {
  // With nothing expected to listen on port 1, no message can leave and both count as failures.
  const TEnvoi injoignable = EnvoyerParMethode(
      Config(1, false),
      {Courrier(u"m1", u"paul@lycee.test"), Courrier(u"m2", u"marie@lycee.test")});
  ASSERT_TRUE(injoignable.Lot);
  EXPECT_EQ(injoignable.Lot->GetNombreEnvoyes(), 0);
  EXPECT_EQ(injoignable.Lot->GetNombreEchecs(), 2);
  EXPECT_THAT(TousLesMessages(*injoignable.Resultat), HasSubstr("Erreur de connexion"));

  TServeurSmtpEssai serveur(Json("aiosmtpd"));
  ASSERT_NE(serveur.Port(), 0);
  // An empty batch still connects and logs in: the server notes the authentication while both
  // counts stay at 0.
  const TEnvoi vide = EnvoyerParMethode(Config(serveur.Port()), {});
  const std::vector<std::string> evenements = serveur.Evenements();
  EXPECT_EQ(vide.Lot->GetNombreEnvoyes(), 0);
  EXPECT_EQ(vide.Lot->GetNombreEchecs(), 0);
  EXPECT_THAT(evenements, Contains("AUTH PLAIN OK"));
}

// The application stops while the server holds DATA back: the sending is interrupted with the
// stop's reason and the call returns once the thread has ended.
TEST(MethodeSmtpAsync, ArretDeLApplicationPendantLEnvoi) {
  TServeurSmtpEssai serveur(Json("fake", ",\"attendre_data\":true"));
  ASSERT_NE(serveur.Port(), 0);
  const auto attente = CreerReference<TAttenteEssai>();
  const TEnvoi envoi =
      EnvoyerParMethode(Config(serveur.Port(), false),
                        {Courrier(u"m1", u"paul@lycee.test"), Courrier(u"m2", u"marie@lycee.test")},
                        attente, [&](IMethodeEnvoiEMail&) {
                          // Waiting for DATA first makes the stop fall inside a message's
                          // transaction and not before the connection.
                          EXPECT_TRUE(serveur.AttendreEvenement("LIGNE \"DATA\""));
                          attente->Arreter();
                          // The waiting thread checks its condition every few milliseconds.
                          std::this_thread::sleep_for(std::chrono::milliseconds(300));
                          // Lets the held server go on. Without the pause before it, DATA could be
                          // answered before the stop is noticed.
                          serveur.Ecrire("\n");
                        });
  const std::vector<std::string> lignes = Filtrer(serveur.Evenements(), "LIGNE ");
  ASSERT_TRUE(envoi.Lot);
  // The message under way and the one waiting behind it both count as failures.
  EXPECT_EQ(envoi.Lot->GetNombreEchecs(), 2);
  EXPECT_THAT(TousLesMessages(*envoi.Resultat),
              HasSubstr("L'envoi de courriers électroniques a été interrompu (Arrêt de "
                        "l'application en cours...)"));
  // Even an interrupted session is closed with QUIT.
  EXPECT_THAT(lignes, Contains("\"QUIT\""));
}
