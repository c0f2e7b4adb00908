/*
 * Tests the form that shows a device code and polls the token address until the user has
 * authorised the application in a browser. A local server queues or withholds the answers, and a
 * manual clock moves the polling timer. A custom wait lets a test act while a request is in
 * flight. The QR code is checked by having an external reader decode the saved images.
 */
#include "console/messagerie/FicheLancementAuthNavigateur.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "tests/Support/BureauEssai.h"
#include "tests/Support/SortieCommande.h"
#include "tests/console/messagerie/OAuthEssai.h"

namespace {

// A wait that runs the test's hook at each round while a poll is in flight.
class TAttenteAvecTours final : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  TAttenteAvecTours() : TImplemente(true) {}
  void Reveiller(TObject*) override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  // Ignores the time limit and ends only when the condition is reached, so the hook or the server
  // has to bring that about. The short sleep keeps the loop from taking a whole processor.
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition, int64_t) override {
    while (!ACondition->EstAtteinte(false, true)) {
      if (SurTour) SurTour();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool GetAttenteEnCours() override { return false; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

  std::function<void()> SurTour;
};

class FicheLancementAuthNavigateur : public TOAuthEssai {
 protected:
  TFicheLancementAuthNavigateur* Fiche(StringView AUrl, uint32_t AIntervalle = 1000) {
    return CreerComposant<TFicheLancementAuthNavigateur>(
        nullptr, u"WXYZ-1234", AUrl, FClient, IPtr<IAttente>(FAttenteTours), u"/token", false,
        u"Content-Type: application/x-www-form-urlencoded", TBytes{'a', '=', '1'}, AIntervalle,
        &FTraceur,
        u"<p>Pour autoriser l'envoi des e-mails, <b>connectez-vous</b> avec le compte de "
        u"l'établissement.</p>");
  }
  // Counts the requests the server received; in these tests the form's polls are the only ones.
  size_t Polls() const { return FServeur.Requetes().size(); }

  TClientHttp FClient{FSession, u"127.0.0.1",
                      static_cast<uint16_t>(std::stoi(EnUtf8(FServeur.Url("")).substr(17)))};
  IPtr<TAttenteAvecTours> FAttenteTours{Creer<TAttenteAvecTours>()};
};

TEST_F(FicheLancementAuthNavigateur, ShowsTheCodeTheAddressAndItsQrCode) {
  const String url = u"https://login.exemple.invalid/device?code=WXYZ-1234";
  for (const int32_t dpi : {96, 144}) {
    auto* fiche = Fiche(url);
    Capturer(*fiche, "lancement-auth-navigateur", dpi);
    // What a phone reads from the screen.
    const std::string capture =
        (DossierCaptures() / ("lancement-auth-navigateur-" + std::to_string(dpi) + ".png"))
            .string();
    // The whole window is decoded, not just the code's image, so the scaling applied at each
    // resolution is covered too.
    EXPECT_EQ(SortieCommande("ZXingReader -bytes '" + capture + "'"), EnUtf8(url));
    EXPECT_EQ(fiche->GetCaption(), u"Demande d'autorisation");
    EXPECT_EQ(fiche->edCode->GetText(), u"WXYZ-1234");
    EXPECT_EQ(fiche->edUrl->GetText(), url);
    EXPECT_FALSE(fiche->LabelErreur->GetVisible());
    EXPECT_EQ(fiche->btnCopierUrl->GetHint(), u"Copier dans le presse-paprier");
    fiche->btnCopierCode->Click();
    EXPECT_EQ(Clipboard()->GetAsText(), u"WXYZ-1234");
    fiche->btnCopierUrl->Click();
    EXPECT_EQ(Clipboard()->GetAsText(), url);
    Detruire(fiche);
  }
}

// Addresses of 40 to 400 characters come back from the QR code as they went in.
TEST_F(FicheLancementAuthNavigateur, QrCodesReadBackThroughZxing) {
  for (const size_t longueur : {40u, 120u, 250u, 400u}) {
    // The prefix already has 42 characters, so the 40 case adds nothing. The longer ones are
    // filled with letters chosen by position: the first is at 42, and 42 % 26 = 16 gives q.
    std::string adresse = "https://login.exemple.invalid/device?code=";
    while (adresse.size() < longueur) adresse += static_cast<char>('a' + adresse.size() % 26);
    auto* fiche = Fiche(DepuisUtf8(adresse));
    const std::filesystem::path png =
        DossierCaptures() / ("code-qr-" + std::to_string(longueur) + ".bmp");
    fiche->imgFlashCode->GetPicture()->SaveToFile(String(png.u16string()));
    EXPECT_EQ(SortieCommande("ZXingReader -bytes '" + png.string() + "'"), adresse);
    Detruire(fiche);
  }
}

// 428 and a pending 400 keep polling at each tick; a 200 closes with OK and its answer.
TEST_F(FicheLancementAuthNavigateur, PollsUntilADefinitiveAnswer) {
  FServeur.Ajouter("/token", 428, "text/plain", "");
  FServeur.AjouterJson("/token", 400, R"({"error":"authorization_pending"})");
  FServeur.AjouterJson("/token", 200, R"({"access_token":"jeton-secret-essai"})");
  auto* fiche = Fiche(u"https://login.exemple.invalid/");
  Plus([] {});
  Plus([&] {
    // 999 ms after the previous tick nothing new has been sent, and one more millisecond triggers
    // the poll. The first two answers leave the form open; the third, the 200, sets mrOk.
    for (size_t poll = 1; poll <= 3; ++poll) {
      Attendre(999);
      EXPECT_EQ(Polls(), poll - 1);
      Attendre(1);
      EXPECT_EQ(Polls(), poll);
      EXPECT_EQ(fiche->ModalResult, poll == 3 ? mrOk : mrNone);
    }
  });
  EXPECT_EQ(fiche->ShowModal(), mrOk);
  EXPECT_EQ(fiche->GetCodeStatut(), u"200");
  EXPECT_EQ(fiche->GetTypeContenu(), u"application/json; charset=utf-8");
  EXPECT_EQ(std::string(fiche->GetReponse().begin(), fiche->GetReponse().end()),
            R"({"access_token":"jeton-secret-essai"})");
  EXPECT_EQ(FServeur.Requetes()[0].Corps, "a=1");
  EXPECT_FALSE(fiche->tmPull->GetEnabled());
  // The trace keeps the status and the content type of the answer but not its body, which holds
  // the token.
  EXPECT_FALSE(TracesContiennent({"jeton-secret-essai"}));
  EXPECT_TRUE(TracesContiennent({"200, application/json; charset=utf-8"}));
  Detruire(fiche);
}

// A tick while a poll runs sends no second one; Cancel, or the window closed, during a poll
// interrupts it.
TEST_F(FicheLancementAuthNavigateur, TickDuringAPollAndCancelDuringAPoll) {
  for (const bool fermeture : {false, true}) {
    SCOPED_TRACE(fermeture);
    FServeur.Retenir();
    auto* fiche = Fiche(u"https://login.exemple.invalid/");
    int tours = 0;
    FAttenteTours->SurTour = [&] {
      // The hook runs at each round of the wait, but acts only on the first; otherwise the clock
      // would move and the form be closed again at every round.
      if (++tours != 1) return;
      ASSERT_TRUE(fiche->PollEnCours());
      // Waits until the request has reached the server, so the interruption hits one really in
      // flight. The server serves both passes, hence a total of 1 and then 2.
      FServeur.AttendreRequetes(fermeture ? 2 : 1);
      // A full interval passes during the poll, so the timer has its chance to start a second one.
      Attendre(1000);
      if (fermeture)
        fiche->Close();
      else
        fiche->btnAnnuler->Click();
    };
    Plus([] {});
    Plus([&] { Attendre(1000); });
    EXPECT_EQ(fiche->ShowModal(), mrCancel);
    EXPECT_FALSE(fiche->PollEnCours());
    EXPECT_FALSE(fiche->tmPull->GetEnabled());
    FServeur.Liberer();
    EXPECT_TRUE(FServeur.AttendreRequetes(fermeture ? 2 : 1));
    // The hook refers to tours and fiche, which belong to this pass, so it is removed before they
    // go.
    FAttenteTours->SurTour = nullptr;
    Detruire(fiche);
  }
}

// The browser opens the address through the desktop's opener; its failure shows in red.
TEST_F(FicheLancementAuthNavigateur, BrowserButtonOpensTheAddress) {
  const TBureauEssai bureau;
  auto* fiche = Fiche(u"https://login.exemple.invalid/device?code=WXYZ-1234");
  fiche->btnNavigateur->Click();
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(),
            std::vector<std::string>{"https://login.exemple.invalid/device?code=WXYZ-1234"});
  EXPECT_FALSE(fiche->LabelErreur->GetVisible());
  Detruire(fiche);

  // An address that isn't a web link: the launch fails, and the form grows to make room for the
  // error label. The height is noted before the click for that comparison.
  fiche = Fiche(u"javascript:alert(1)");
  const int32_t hauteur = fiche->GetClientHeight();
  fiche->btnNavigateur->Click();
  EXPECT_TRUE(fiche->LabelErreur->GetVisible());
  EXPECT_EQ(fiche->LabelErreur->GetCaption(), u"Impossible de lancer votre navigateur par défaut");
  EXPECT_GT(fiche->GetClientHeight(), hauteur);
  Detruire(fiche);
}

}  // namespace
