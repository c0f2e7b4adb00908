// The messages a real relay pushes, as the console shows them: the relay's reports of its main
// server's notices, and its HTML message about a main server of another version, which the
// stand-in declares once started again. The console's time is the manual clock: the boxes' 10 s
// and the messages' ages are moved, never waited for.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"
#include "CommunProduits/Affichage/Widgets/OngletsGraphiques.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConfCommunication.h"
#include "console/application/MessagesServeur.h"
#include "console/coquille/GestionMessageSimpleSkin.h"
#include "console/coquille/GestionSkin.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/DebogueurAttacheEssai.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/console/application/RelaisLogueEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace MessagesServeurRelaisEssai {

// One box as the console showed it: its text, title, HTML flag and how it ended.
struct TBoiteVue {
  std::string Texte;
  std::string Titre;
  bool Html = false;
  // Still open 1 ms before its 10 s, closed by itself with Ok at them.
  bool FermeeAuDelai = false;
};

// The console's skinned boxes, each looked at from inside its own loop: checked, grabbed when
// asked, then closed by its countdown on the manual clock.
class TBoitesAvecDelaiEssai final : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  using TDansBoite = std::function<void(std::function<void()>)>;

  // APlanifier runs its argument inside the box's modal loop; AAttendre moves the clock.
  TBoitesAvecDelaiEssai(TDansBoite APlanifier, std::function<void(int64_t)> AAttendre)
      : TImplemente(true),
        FPlanifier(std::move(APlanifier)),
        FAttendre(std::move(AAttendre)),
        FBoites(CreerReference<IGestionMessageSimple, TGestionMessageSimpleSkin>(true)) {}

  int32_t AfficherMessage(bool AAttendreFin, StringView AMessage, StringView ATitre, uint8_t AGenre,
                          uint16_t ABoutons, void* AAide, bool AOption1, bool AOption2,
                          uint8_t AOption3, uint8_t AOption4) override {
    Autres.push_back(EnUtf8(AMessage));
    return FBoites->AfficherMessage(AAttendreFin, AMessage, ATitre, AGenre, ABoutons, AAide,
                                    AOption1, AOption2, AOption3, AOption4);
  }
  int32_t AfficherMessageAvecDelai(StringView AMessage, StringView ATitre, int32_t ADelai,
                                   uint8_t AGenre, uint16_t ABoutons, uint8_t AOption1,
                                   uint8_t AOption2, uint8_t AOption3) override {
    const size_t rang = Vues.size();
    Vues.push_back({EnUtf8(AMessage), EnUtf8(ATitre), AOption3 != 0, false});
    FPlanifier([this, rang] {
      auto* boite = Ouverte();
      if (!boite) return;
      Vues[rang].Html = Supports<INCheckBoxable>(boite)->GetDisplayHTML();
      if (!Capture.empty()) {
        for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
        EXPECT_TRUE(EnregistrerCapturePng(
            *boite, String((DossierCaptures() / std::exchange(Capture, "")).u16string())));
      }
      FAttendre(kDelaiMs - 1);
      if (boite->ModalResult != mrNone) return;
      FAttendre(1);
      Vues[rang].FermeeAuDelai = boite->ModalResult == mrOk;
      // Not left open on a failure: the display would wait for ever.
      boite->ModalResult = mrOk;
    });
    return FBoites->AfficherMessageAvecDelai(AMessage, ATitre, ADelai, AGenre, ABoutons, AOption1,
                                             AOption2, AOption3);
  }
  bool GetOption() override { return FBoites->GetOption(); }

  static constexpr int64_t kDelaiMs = TAfficheurMessagesServeurAS::kDureeAffichageMs;

  std::vector<TBoiteVue> Vues;
  std::vector<std::string> Autres;
  // The next box's grab, under the captures folder.
  std::string Capture;

 private:
  static TKzInformationNCheckBoxAvecDelai* Ouverte() {
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* boite = dynamic_cast<TKzInformationNCheckBoxAvecDelai*>(Screen()->GetForms(i)))
        if (boite->GetVisible()) return boite;
    return nullptr;
  }

  const TDansBoite FPlanifier;
  const std::function<void(int64_t)> FAttendre;
  const IPtr<IGestionMessageSimple> FBoites;
};

class MessagesServeurRelais : public RelaisLogueEssai {
 protected:
  MessagesServeurRelais() {
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID,
                                                       IPtr<IGestionSkin>(FSkins.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID,
        CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, false));
    TJeuxCouleurs bleu;
    EXPECT_TRUE(FSkins->ChercherJeuCouleurs(u"Bleu", bleu));
    FSkins->SetJeuCouleursFenetre(bleu);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(FBoites)));
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(0, 0, 600, 100);
    FBarre = CreerComposant<TKzControleCollectionAffichage>(FFiche);
    FBarre->SetParent(FFiche);
  }
  ~MessagesServeurRelais() override {
    if (FServeur) FServeur->SetControleAffichage(nullptr);
    Detruire(FFiche);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  }

  TGestionASMessages& File() { return *FServeur->GetObjet<TGestionASMessages>(); }
  std::vector<std::string> Textes() {
    std::vector<std::string> textes;
    for (const TypeMessagesServeur& message : File().GetMessages())
      textes.push_back(EnUtf8(message.Message));
    return textes;
  }
  // The stand-in's command applied; with ANombre, that many messages queued within the delay.
  bool Commander(const std::string& ACommande, std::optional<size_t> ANombre = std::nullopt) {
    TProgrammeEnfantEssai& serveur = *FRelais->Processus().Serveur;
    serveur.Ecrire(ACommande + "\n");
    if (serveur.LireLigne(kDelaiMs) != nlohmann::json{{"fait", ACommande}}.dump()) return false;
    return !ANombre || AttendreQue([&] { return File().GetMessages().size() == *ANombre; });
  }
  // The entity's refresh queued and served, outside any wait: the displayer's turn.
  void Rafraichir() {
    FServeur->ForcerActualisation(false, 0, 0);
    TServicesApplication::Invoquer(dsiBouclePrincApp);
  }
  void Activer(bool AActive) { FServeur->SetControleAffichage(AActive ? FBarre : nullptr); }
  // A call on the link: what the relay sent before its answer has come.
  void AllerRetour() {
    TypeEtatActivationCommunication etat;
    TypeParametresConfCommunication parametres;
    FServeur->GetService<IServiceASConfCommunication>()->GetInfos(parametres, etat);
  }

  // The stand-in ended, then started again on its port declaring AVersion: the relay, linked to
  // it, loses it and finds the other at its next attempt.
  bool RelancerServeur(const TypeVersion& AVersion) {
    TTroisProcessusEssai& processus = FRelais->Processus();
    // Its input closed, it ends on its own: killed, it could lose what it had queued.
    processus.Serveur->FermerEntree();
    if (!processus.Serveur->AttendreFin(kDelaiMs)) return false;
    processus.Serveur = std::make_unique<TProgrammeEnfantEssai>(
        KZ_SERVEUR_PRINCIPAL,
        std::vector<std::string>{"--port", std::to_string(processus.PortServeur), "--version",
                                 EnUtf8(AVersion.EnChaine())});
    const std::optional<std::string> pret = processus.Serveur->LireLigne(kDelaiMs);
    return pret && nlohmann::json::parse(*pret)["port"] == processus.PortServeur;
  }

  IPtr<TGestionSkin> FSkins{::Creer<TGestionSkin>(nullptr)};
  const IPtr<TBoitesAvecDelaiEssai> FBoites = CreerReference<TBoitesAvecDelaiEssai>(
      [this](std::function<void()> AEtape) { Plus(std::move(AEtape)); },
      [this](int64_t AMs) { Attendre(AMs); });
  TForm* FFiche = nullptr;
  TKzControleCollectionAffichage* FBarre = nullptr;
  std::unique_ptr<TRelaisAdministreEssai> FRelais;
};

const std::string kInterrompue = "Votre connexion a été interrompue par l'administrateur système";
const std::string kSuspendu =
    "Vous avez dépassé le nombre de mauvaises identifications autorisées.\r\nVotre accès à la base "
    "est momentanément suspendu.\r\nVeuillez patienter avant de vous reconnecter.";

TEST_F(MessagesServeurRelais, PushedMessagesShowInOrderOnTheActiveEntityOnlyAndAgeOut) {
  FRelais = std::make_unique<TRelaisAdministreEssai>("messages-serveur");
  ASSERT_TRUE(ConnecterEtLoguer(*FRelais));
  ASSERT_TRUE(AttendreQue([&] {
    return FRelais->Processus().AppelsServeur("FournirCallback") > 0;
  })) << "the relay gave the stand-in no callback for its notices";

  // Three notices of the main server, each reported by the relay to its consoles.
  ASSERT_TRUE(Commander("raison-deconnexion 4", 1));
  ASSERT_TRUE(Commander("raison-deconnexion 5", 2));
  ASSERT_TRUE(Commander("raison-deconnexion 3", 3));
  const std::vector<std::string> recus = Textes();
  EXPECT_NE(recus[0].find("Vous n'êtes pas autorisé à lancer Vevezo"), std::string::npos)
      << recus[0];
  EXPECT_EQ(recus[1], kSuspendu);
  EXPECT_EQ(recus[2], kInterrompue);
  Rafraichir();
  EXPECT_TRUE(FBoites->Vues.empty()) << "not the active entity: they wait";
  Activer(true);
  Rafraichir();
  ASSERT_EQ(FBoites->Vues.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(FBoites->Vues[i].Texte, recus[i]);
    EXPECT_TRUE(FBoites->Vues[i].FermeeAuDelai) << i;
    EXPECT_FALSE(FBoites->Vues[i].Html) << i;
  }
  EXPECT_EQ(FBoites->Vues[1].Titre, "Accès à la base suspendu !");
  EXPECT_TRUE(File().GetMessages().empty());
  EXPECT_TRUE(EtapesFinies());

  // One 25 s old before one 5 s old: the first dropped unseen, the purge told to a debugger.
  Activer(false);
  FBoites->Vues.clear();
  ASSERT_TRUE(Commander("raison-deconnexion 5", 1));
  Attendre(20000);
  ASSERT_TRUE(Commander("raison-deconnexion 3", 2));
  Attendre(5000);
  Activer(true);
  std::string trace;
  {
    const TDebogueurAttacheEssai debogueur;
    testing::internal::CaptureStderr();
    Rafraichir();
    trace = testing::internal::GetCapturedStderr();
  }
  EXPECT_NE(trace.find("suppression de 1 vieux messages (reste 1)\n"), std::string::npos) << trace;
  ASSERT_EQ(FBoites->Vues.size(), 1u);
  EXPECT_EQ(FBoites->Vues[0].Texte, kInterrompue);
  EXPECT_TRUE(FBoites->Vues[0].FermeeAuDelai);
  EXPECT_TRUE(EtapesFinies());
  EXPECT_TRUE(FBoites->Autres.empty());
}

TEST_F(MessagesServeurRelais, AMainServerOfAnotherVersionIsToldInHtmlOnceAConnection) {
  FRelais = std::make_unique<TRelaisAdministreEssai>("messages-serveur-version");
  ASSERT_TRUE(ConnecterEtLoguer(*FRelais));
  TypeVersion autre = FRelais->GetVersionRelais();
  autre.Numeros.resize(4);
  ++autre.Numeros[2];
  ASSERT_TRUE(RelancerServeur(autre));
  // The relay's next attempt comes at most 15 s after its last one.
  ASSERT_TRUE(AttendreQue([&] {
    for (const TypeMessagesServeur& message : File().GetMessages())
      if (message.Titre == u"Versions incompatibles") return true;
    return false;
  })) << testing::PrintToString(Textes());
  // Its pushes end with the stand-in; a second push of the same refusal would have come first.
  FRelais->Processus().Serveur->FermerEntree();
  ASSERT_TRUE(FRelais->Processus().Serveur->AttendreFin(kDelaiMs));
  AllerRetour();
  // The stand-in's ends are no news to the consoles: the refusal alone came.
  ASSERT_EQ(File().GetMessages().size(), 1u) << testing::PrintToString(Textes());
  const TypeMessagesServeur html = File().GetMessages().front();
  EXPECT_TRUE(html.FormatHTML);
  const std::string texte = EnUtf8(html.Message);
  EXPECT_NE(texte.find(EnUtf8(autre.EnChaine())), std::string::npos) << texte;
  EXPECT_NE(texte.find("\">Télécharger la version compatible</a>"), std::string::npos) << texte;

  Activer(true);
  FBoites->Capture = "messages-serveur-html.png";
  Rafraichir();
  ASSERT_EQ(FBoites->Vues.size(), 1u);
  const TBoiteVue& vue = FBoites->Vues[0];
  EXPECT_EQ(vue.Texte, texte);
  EXPECT_EQ(vue.Titre, "Versions incompatibles");
  EXPECT_TRUE(vue.Html);
  EXPECT_TRUE(vue.FermeeAuDelai);
  EXPECT_TRUE(File().GetMessages().empty());
  EXPECT_TRUE(EtapesFinies());
}

}  // namespace MessagesServeurRelaisEssai
